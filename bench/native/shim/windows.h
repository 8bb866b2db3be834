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

// ---------------------------------------------------------------------------
// Files, threads and the last error, as the recorder and its benchmark use
// them (Win32Files.cpp, Win32Threads.cpp), on POSIX files and threads. A
// thread's or a file's handle is closed by CloseHandle like any other; a
// thread's handle is signalled once the thread has ended.
// ---------------------------------------------------------------------------
typedef uintptr_t ULONG_PTR;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef LARGE_INTEGER* PLARGE_INTEGER;
typedef ULARGE_INTEGER* PULARGE_INTEGER;
struct HINSTANCE__;
typedef HINSTANCE__* HMODULE;
typedef intptr_t (*FARPROC)();

#define MAX_PATH 260

// The system error codes the shim gives, numbered as on Windows.
#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_TOO_MANY_OPEN_FILES 4u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_WRITE_PROTECT 19u
#define ERROR_GEN_FAILURE 31u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_LOCK_VIOLATION 33u
#define ERROR_HANDLE_EOF 38u
#define ERROR_HANDLE_DISK_FULL 39u
#define ERROR_NOT_SUPPORTED 50u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_DISK_FULL 112u
#define ERROR_INVALID_NAME 123u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u
#define ERROR_NEGATIVE_SEEK 131u
#define ERROR_DIR_NOT_EMPTY 145u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_FILENAME_EXCED_RANGE 206u
#define ERROR_FILE_TOO_LARGE 223u
#define ERROR_DIRECTORY 267u
#define ERROR_IO_DEVICE 1117u

// The lock taken only when it is free, as the recorder's sweep of its
// streams takes it.
inline BOOL TryEnterCriticalSection(CRITICAL_SECTION* section)
{
    return pthread_mutex_trylock(&section->mutex) == 0 ? TRUE : FALSE;
}

// The calling thread's last error, as each failing call below leaves it.
DWORD GetLastError();
void SetLastError(DWORD error);

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

struct SECURITY_ATTRIBUTES;

// A read or write at the offset it names; no asynchronous I/O here (no
// handle is opened overlapped), so hEvent is not used.
struct OVERLAPPED
{
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union
    {
        struct
        {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        void* Pointer;
    };
    HANDLE hEvent;
};

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

struct WIN32_FILE_ATTRIBUTE_DATA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

// Sharing modes hold among the handles of this process (the only ones a
// benchmark opens); another process is not kept out.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WriteFile(HANDLE file, LPCVOID data, DWORD length, LPDWORD written, OVERLAPPED* at);
BOOL ReadFile(HANDLE file, void* data, DWORD length, LPDWORD got, OVERLAPPED* at);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
BOOL SetEndOfFile(HANDLE file);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// The file's data, and what is needed to read it back (its size), reach the
// disk before it returns.
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileA(LPCSTR path);
BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* security);
BOOL RemoveDirectoryA(LPCSTR path);
BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, void* data);
BOOL GetDiskFreeSpaceExA(LPCSTR path, PULARGE_INTEGER callerFree, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);
// The path made absolute against the current folder, "." and ".." taken out.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentProcessId();

// Only the system library's query of a volume's size by an open file's handle
// is there to be found (answered from the file system's figures); asking for
// anything else names it on the standard error stream and finds nothing.
HMODULE GetModuleHandleA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// Threads as the C runtime starts them (see process.h), suspended or not.
// A thread cannot be suspended once it runs, nor given a priority: those
// calls name themselves on the standard error stream and fail.
#define CREATE_SUSPENDED 0x4u
#define STILL_ACTIVE 259u
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code);
