#pragma once
// The few Windows types and calls that the processing code measured by the
// host-native benchmarks uses, on the host's own C library: fixed-size types
// as the 32-bit build has them, a recursive lock, the millisecond and
// performance counters and the thread's processor time. Nothing here is
// linked into what ships; those programs use the real Windows headers.
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int BOOL;
typedef void* HANDLE;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

// The handles and pointer-sized integers that the echo canceller's front end
// names through its volume controls and their mixer (see mmsystem.h); types
// only, nothing here opens a window or a mixer.
struct HWND__;
typedef HWND__* HWND;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t UINT_PTR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define WINAPI
#define __cdecl
#define __stdcall

union LARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

union ULARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// A critical section is a recursive mutex, as on Windows.
struct CRITICAL_SECTION
{
    pthread_mutex_t mutex;
};

inline void InitializeCriticalSection(CRITICAL_SECTION* section)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}
inline void EnterCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_lock(&section->mutex); }
inline void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    pthread_mutex_unlock(&section->mutex);
}
inline void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    pthread_mutex_destroy(&section->mutex);
}

inline uint64_t HostClockNs(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

inline DWORD GetTickCount() { return static_cast<DWORD>(HostClockNs(CLOCK_MONOTONIC) / 1000000u); }
inline DWORD timeGetTime() { return GetTickCount(); }

inline BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000000;
    return TRUE;
}
inline BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    counter->QuadPart = static_cast<LONGLONG>(HostClockNs(CLOCK_MONOTONIC));
    return TRUE;
}

// The calling thread only (the benchmarks ask for no other): its whole
// processor time is given as user time, in 100 ns units.
inline HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }
inline BOOL GetThreadTimes(HANDLE, FILETIME* creation, FILETIME* exit, FILETIME* kernel,
                           FILETIME* user)
{
    const uint64_t units = HostClockNs(CLOCK_THREAD_CPUTIME_ID) / 100u;
    *creation = *exit = *kernel = FILETIME{0, 0};
    user->dwLowDateTime = static_cast<DWORD>(units);
    user->dwHighDateTime = static_cast<DWORD>(units >> 32);
    return TRUE;
}

inline void Sleep(DWORD milliseconds) { usleep(static_cast<useconds_t>(milliseconds) * 1000u); }
// No debugger listens to the benchmarks (as under Wine, where the 32-bit run
// discards it): debugger output goes nowhere, and costs no terminal output
// in the timed loops.
inline void OutputDebugStringA(LPCSTR) {}

// Semaphores and events, waited on alone or several at once (any of them),
// as the sequenced packet pool uses them. Defined in Win32Shim.cpp.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

HANDLE CreateSemaphoreA(void* attributes, LONG initial, LONG maximum, LPCSTR name);
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE object);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL all, DWORD milliseconds);
inline DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}
