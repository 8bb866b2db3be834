// Semaphores and events for the host-native benchmarks: each is a count
// under one lock shared by all of them, so that a wait on several at once
// needs no more than one condition variable. CloseHandle closes every handle
// of the shim, a file's and a thread's too (KernelObject.h).
#include <windows.h>

#include "KernelObject.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
std::condition_variable g_changed;

KernelObject* ObjectOf(HANDLE handle) { return static_cast<KernelObject*>(handle); }

// Takes one count of the first signalled object; its index, or -1.
int TakeAny(DWORD count, const HANDLE* objects)
{
    for (DWORD i = 0; i < count; ++i) {
        KernelObject* object = ObjectOf(objects[i]);
        if (object->count > 0) {
            if (object->semaphore || !object->manualReset)
                --object->count;
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

HANDLE CreateSemaphoreA(void*, LONG initial, LONG maximum, LPCSTR)
{
    return new KernelObject(true, false, initial, maximum);
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR)
{
    return new KernelObject(false, manualReset != FALSE, initialState ? 1 : 0, 1);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous)
{
    std::lock_guard<std::mutex> guard(g_lock);
    KernelObject* object = ObjectOf(semaphore);
    if (previous)
        *previous = object->count;
    if (count <= 0 || object->count + count > object->maximum)
        return FALSE;
    object->count += count;
    g_changed.notify_all();
    return TRUE;
}

BOOL SetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> guard(g_lock);
    ObjectOf(event)->count = 1;
    g_changed.notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> guard(g_lock);
    ObjectOf(event)->count = 0;
    return TRUE;
}

BOOL CloseHandle(HANDLE object)
{
    if (!object || object == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--ObjectOf(object)->references == 0)
        delete ObjectOf(object);
    return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL all, DWORD milliseconds)
{
    if (all) {
        fprintf(stderr, "WaitForMultipleObjects: waiting for all objects is not in this build\n");
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> guard(g_lock);
    int taken = TakeAny(count, objects);
    if (taken < 0 && milliseconds != 0) {
        auto ready = [&] { return (taken = TakeAny(count, objects)) >= 0; };
        if (milliseconds == INFINITE)
            g_changed.wait(guard, ready);
        else
            g_changed.wait_for(guard, std::chrono::milliseconds(milliseconds), ready);
    }
    return taken < 0 ? WAIT_TIMEOUT : WAIT_OBJECT_0 + static_cast<DWORD>(taken);
}
