#pragma once
// What every handle of the shim points at, for the shim's own sources: a
// count that waits take (a semaphore's, an event's, a thread's end), and
// whatever a file or a thread adds to it in a class of its own. Closing a
// handle drops one reference and the last one deletes the object; a running
// thread holds one of its own, so that its handle may be closed before it
// ends.
#include <windows.h>

#include <atomic>

struct KernelObject
{
    KernelObject(bool isSemaphore, bool isManualReset, LONG initial, LONG ceiling)
        : semaphore(isSemaphore), manualReset(isManualReset), count(initial), maximum(ceiling)
    {}
    virtual ~KernelObject() = default;

    bool semaphore;
    bool manualReset;
    LONG count; // a semaphore's count; an event's 1 (set) or 0
    LONG maximum;
    std::atomic<int> references{1};
};
