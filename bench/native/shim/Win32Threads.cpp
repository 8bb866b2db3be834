// Threads for the host-native benchmarks, started as the C runtime starts
// them: a POSIX thread that waits, while it is suspended, before it runs its
// start routine, then keeps its exit code and signals its handle. A thread
// that already runs cannot be suspended here, nor given a priority (the
// host's threads have none to give without privileges): those calls name
// themselves on the standard error stream and fail.
#include <windows.h>
#include <process.h>

#include <errno.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "KernelObject.h"

namespace {

std::atomic<DWORD> g_nextThreadId{4};

struct ThreadObject : KernelObject
{
    ThreadObject(unsigned(__stdcall* routine)(void*), void* argument, bool suspended)
        : KernelObject(false, true, 0, 1), start(routine), arg(argument),
          suspendCount(suspended ? 1 : 0)
    {
        references = 2; // the handle's and the running thread's
    }

    unsigned(__stdcall* const start)(void*);
    void* const arg;
    const DWORD id = g_nextThreadId += 4;
    std::mutex gate;
    std::condition_variable resumed;
    DWORD suspendCount;
    bool running = false;
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

ThreadObject* ThreadOf(HANDLE handle)
{
    ThreadObject* thread = nullptr;
    if (handle && handle != INVALID_HANDLE_VALUE)
        thread = dynamic_cast<ThreadObject*>(static_cast<KernelObject*>(handle));
    if (!thread)
        SetLastError(ERROR_INVALID_HANDLE);
    return thread;
}

void* ThreadBody(void* argument)
{
    ThreadObject* thread = static_cast<ThreadObject*>(argument);
    {
        std::unique_lock<std::mutex> lock(thread->gate);
        thread->resumed.wait(lock, [thread] { return thread->suspendCount == 0; });
        thread->running = true;
    }
    thread->exitCode = thread->start(thread->arg);
    // Its end is what a wait on its handle sees; then it lets go of the
    // object, which the handle may still hold.
    SetEvent(thread);
    CloseHandle(thread);
    return nullptr;
}

} // namespace

uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*),
                         void* arg, unsigned flags, unsigned* threadId)
{
    if (security || (flags & ~CREATE_SUSPENDED) || !start) {
        fprintf(stderr, "_beginthreadex: %s are not in this build\n",
                start ? "security attributes and flags other than CREATE_SUSPENDED"
                      : "threads without a start routine");
        errno = EINVAL;
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    ThreadObject* thread = new ThreadObject(start, arg, (flags & CREATE_SUSPENDED) != 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int error = stackSize ? pthread_attr_setstacksize(&attributes, stackSize) : 0;
    pthread_t posix;
    if (!error)
        error = pthread_create(&posix, &attributes, &ThreadBody, thread);
    pthread_attr_destroy(&attributes);
    if (error) {
        fprintf(stderr, "_beginthreadex: no thread: %s\n", strerror(error));
        delete thread;
        errno = error;
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (threadId)
        *threadId = thread->id;
    return reinterpret_cast<uintptr_t>(static_cast<HANDLE>(thread));
}

DWORD ResumeThread(HANDLE handle)
{
    ThreadObject* thread = ThreadOf(handle);
    if (!thread)
        return 0xFFFFFFFFu;
    std::lock_guard<std::mutex> lock(thread->gate);
    const DWORD previous = thread->suspendCount;
    if (previous && --thread->suspendCount == 0)
        thread->resumed.notify_all();
    return previous;
}

DWORD SuspendThread(HANDLE handle)
{
    ThreadObject* thread = ThreadOf(handle);
    if (!thread)
        return 0xFFFFFFFFu;
    std::lock_guard<std::mutex> lock(thread->gate);
    if (thread->running) {
        fprintf(stderr, "SuspendThread: a running thread cannot be suspended in this build\n");
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0xFFFFFFFFu;
    }
    return thread->suspendCount++;
}

BOOL SetThreadPriority(HANDLE handle, int priority)
{
    if (!ThreadOf(handle))
        return FALSE;
    fprintf(stderr, "SetThreadPriority: thread priorities (%d asked) are not in this build\n",
            priority);
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD code)
{
    ThreadObject* thread = ThreadOf(handle);
    if (!thread)
        return FALSE;
    *code = thread->exitCode.load();
    return TRUE;
}
