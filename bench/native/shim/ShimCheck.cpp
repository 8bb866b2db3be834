// Checks, when the host-native benchmarks are built, that the Windows shim
// behaves as the code it stands under expects: semaphore counts and their
// ceiling, a wait on several objects taking the first signalled one, manual
// and automatic events, a blocked waiter woken from another thread, the
// re-entrant lock, the string move, the thread's processor time and the
// aligned blocks. The build fails when a check does.
#include <windows.h>
#include <intrin.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int g_failed = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "shim check failed: %s\n", what);
        ++g_failed;
    }
}

void Semaphores()
{
    HANDLE s = CreateSemaphoreA(nullptr, 2, 2, nullptr);
    Check(WaitForSingleObject(s, 0) == WAIT_OBJECT_0, "a semaphore of 2 gives a first count");
    Check(WaitForSingleObject(s, 0) == WAIT_OBJECT_0, "a semaphore of 2 gives a second count");
    Check(WaitForSingleObject(s, 0) == WAIT_TIMEOUT, "an empty semaphore gives nothing");
    Check(WaitForSingleObject(s, 1) == WAIT_TIMEOUT, "an empty semaphore times out");
    Check(ReleaseSemaphore(s, 2, nullptr) == TRUE, "a semaphore takes back its counts");
    LONG previous = -1;
    Check(ReleaseSemaphore(s, 1, &previous) == FALSE,
          "a semaphore refuses counts above its ceiling");
    Check(previous == 2, "a refused release tells the count");
    CloseHandle(s);
}

void Events()
{
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE once = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE s = CreateSemaphoreA(nullptr, 1, 4, nullptr);
    HANDLE both[2] = {stop, s};
    Check(WaitForMultipleObjects(2, both, FALSE, 0) == WAIT_OBJECT_0 + 1,
          "a wait on several takes the signalled one");
    Check(WaitForMultipleObjects(2, both, FALSE, 0) == WAIT_TIMEOUT,
          "a wait on several with none signalled times out");
    SetEvent(stop);
    ReleaseSemaphore(s, 1, nullptr);
    Check(WaitForMultipleObjects(2, both, FALSE, 0) == WAIT_OBJECT_0,
          "a wait on several takes the first signalled one");
    Check(WaitForSingleObject(stop, 0) == WAIT_OBJECT_0, "a manual event stays set");
    ResetEvent(stop);
    Check(WaitForSingleObject(stop, 0) == WAIT_TIMEOUT, "a reset event is clear");
    SetEvent(once);
    Check(WaitForSingleObject(once, 0) == WAIT_OBJECT_0, "an automatic event lets one wait pass");
    Check(WaitForSingleObject(once, 0) == WAIT_TIMEOUT, "an automatic event clears itself");
    Check(WaitForSingleObject(s, 0) == WAIT_OBJECT_0, "the semaphore kept its count");
    CloseHandle(stop);
    CloseHandle(once);
    CloseHandle(s);
}

void WokenWaiter()
{
    HANDLE s = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    DWORD result = WAIT_FAILED;
    std::thread waiter([&] { result = WaitForSingleObject(s, 10000); });
    Sleep(50); // most often the waiter is blocked by now
    const DWORD released = GetTickCount();
    ReleaseSemaphore(s, 1, nullptr);
    waiter.join();
    Check(result == WAIT_OBJECT_0, "a blocked waiter is woken by a release");
    // Woken by the release, not at the end of its wait (a lost wake-up).
    Check(GetTickCount() - released < 5000, "a blocked waiter is woken at once");
    Check(WaitForSingleObject(s, 0) == WAIT_TIMEOUT, "the woken waiter took the count");
    CloseHandle(s);
}

void Lock()
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    bool taken = false;
    std::thread other([&] {
        taken = pthread_mutex_trylock(&section.mutex) == 0;
        if (taken)
            pthread_mutex_unlock(&section.mutex);
    });
    other.join();
    Check(taken, "a lock entered twice and left twice is free");
    DeleteCriticalSection(&section);
}

void StringMove()
{
    unsigned int from[8] = {1, 2, 3, 4, 5, 6, 7, 8}, to[8] = {};
    __movsd(reinterpret_cast<unsigned long*>(to), reinterpret_cast<const unsigned long*>(from), 7);
    bool same = true;
    for (int i = 0; i < 7; ++i)
        same = same && to[i] == from[i];
    Check(same, "the string move copies whole 32-bit words");
    Check(to[7] == 0, "the string move stops at its count");
}

void ThreadTime()
{
    FILETIME c, e, k, before, after;
    GetThreadTimes(GetCurrentThread(), &c, &e, &k, &before);
    volatile double sink = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20)
        sink = sink + 1.0;
    GetThreadTimes(GetCurrentThread(), &c, &e, &k, &after);
    const ULONGLONG b =
        (static_cast<ULONGLONG>(before.dwHighDateTime) << 32) | before.dwLowDateTime;
    const ULONGLONG a = (static_cast<ULONGLONG>(after.dwHighDateTime) << 32) | after.dwLowDateTime;
    Check(a > b, "the thread's processor time grows while it works");
}

// The lattice's band vectors: aligned as asked (checked at an alignment the
// plain allocator does not give by chance), usable to their last byte, and
// nothing for an alignment that is not a power of two, as on Windows.
void AlignedBlocks()
{
    const size_t alignments[] = {4, 16, 64, 4096};
    for (size_t alignment : alignments) {
        void* blocks[8];
        bool aligned = true;
        for (int i = 0; i < 8; ++i) {
            const size_t size = 1 + 100 * static_cast<size_t>(i);
            blocks[i] = _aligned_malloc(size, alignment);
            aligned =
                aligned && blocks[i] && reinterpret_cast<uintptr_t>(blocks[i]) % alignment == 0;
            if (blocks[i])
                memset(blocks[i], 0x5a, size);
        }
        char what[64];
        snprintf(what, sizeof what, "aligned blocks start on %zu bytes", alignment);
        Check(aligned, what);
        for (void* block : blocks)
            _aligned_free(block);
    }
    Check(_aligned_malloc(64, 24) == nullptr, "an alignment of 24 bytes gives no block");
    Check(_aligned_malloc(64, 0) == nullptr, "an alignment of 0 gives no block");
}

} // namespace

int main()
{
    Semaphores();
    Events();
    WokenWaiter();
    Lock();
    StringMove();
    ThreadTime();
    AlignedBlocks();
    if (g_failed == 0)
        printf("Windows shim: every check held\n");
    return g_failed == 0 ? 0 : 1;
}
