// Checks, when the host-native benchmarks are built, that the Windows shim
// behaves as the code it stands under expects: semaphore counts and their
// ceiling, a wait on several objects taking the first signalled one, manual
// and automatic events, a blocked waiter woken from another thread, the
// re-entrant lock, the thread's processor time and the aligned blocks;
// files written, patched, cut, flushed and read back, their
// sharing, the error codes the recorder tells apart, the volume's free space;
// threads started suspended, resumed, joined and let go. The build fails when
// a check does.
#include <windows.h>
#include <malloc.h>
#include <process.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// Dirty pages of a file in the page cache (Linux 6.5 on), or -1 where the
// kernel cannot tell.
long DirtyPages(const std::string& path)
{
#if defined(__linux__)
    struct Range
    {
        uint64_t offset, length;
    } range = {0, 0};
    struct Counts
    {
        uint64_t cached, dirty, writeback, evicted, recentlyEvicted;
    } counts = {};
    const long kCachestat = 451;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const long r = syscall(kCachestat, fd, &range, &counts, 0);
    close(fd);
    return r == 0 ? static_cast<long>(counts.dirty + counts.writeback) : -1;
#else
    return -1;
#endif
}

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

LONGLONG SizeOf(HANDLE file)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

LONGLONG SizeByName(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) |
                                 data.nFileSizeLow);
}

bool SeekTo(HANDLE file, LONGLONG to, DWORD method, LONGLONG* now = nullptr)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = to;
    const BOOL ok = SetFilePointerEx(file, distance, &position, method);
    if (now)
        *now = position.QuadPart;
    return ok == TRUE;
}

// The error codes of what is not there, told apart as the recorder's callers
// tell them apart.
void MissingFiles(const std::string& folder)
{
    const std::string missing = folder + "/missing.bin";
    Check(Open(missing, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING) == INVALID_HANDLE_VALUE &&
              GetLastError() == ERROR_FILE_NOT_FOUND,
          "opening a missing file fails with ERROR_FILE_NOT_FOUND");
    Check(Open(folder + "/nowhere/file.bin", GENERIC_WRITE, 0, CREATE_ALWAYS) ==
                  INVALID_HANDLE_VALUE &&
              GetLastError() == ERROR_PATH_NOT_FOUND,
          "creating a file in a missing folder fails with ERROR_PATH_NOT_FOUND");
    Check(!DeleteFileA(missing.c_str()) && GetLastError() == ERROR_FILE_NOT_FOUND,
          "deleting a missing file fails with ERROR_FILE_NOT_FOUND");
    Check(SizeByName(missing) < 0 && GetLastError() == ERROR_FILE_NOT_FOUND,
          "the attributes of a missing file fail with ERROR_FILE_NOT_FOUND");
    Check(Open(folder, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING) == INVALID_HANDLE_VALUE &&
              GetLastError() == ERROR_ACCESS_DENIED,
          "a folder is not opened as a file");
    Check(!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS,
          "a folder that is there is not made again");
}

// A file written as the recorder writes one: appended, a word patched in
// place, flushed, cut back, appended again, then read back.
void WrittenFile(const std::string& path)
{
    std::vector<unsigned char> data(1 << 20);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 251);
    HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    Check(file != INVALID_HANDLE_VALUE && GetLastError() == ERROR_SUCCESS, "a new file is created");
    DWORD written = 0, total = 0;
    for (DWORD piece : {1000u, 300000u, 747576u}) {
        Check(WriteFile(file, &data[total], piece, &written, nullptr) && written == piece,
              "a write takes every byte");
        total += piece;
    }
    Check(SizeOf(file) == static_cast<LONGLONG>(data.size()), "the file holds what was written");

    // Sharing: the writer shares nothing.
    Check(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING) ==
                  INVALID_HANDLE_VALUE &&
              GetLastError() == ERROR_SHARING_VIOLATION,
          "a file its writer shares with nobody is not opened again");
    Check(!DeleteFileA(path.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION,
          "a file open without delete sharing is not deleted");
    DWORD got = 0;
    unsigned char probe[4];
    Check(!ReadFile(file, probe, sizeof probe, &got, nullptr) &&
              GetLastError() == ERROR_ACCESS_DENIED,
          "a file opened for writing only is not read");

    // Flushed: nothing of it is left waiting in memory.
    const long before = DirtyPages(path);
    Check(FlushFileBuffers(file) == TRUE, "a flush succeeds");
    const long after = DirtyPages(path);
    if (before > 0)
        Check(after == 0, "a flush leaves no page of the file unwritten");
    else
        printf("Windows shim: the kernel does not tell a file's unwritten pages; the flush "
               "is not checked to reach the disk\n");

    // A word patched in place, the next write still at the end.
    const unsigned char word[4] = {'A', 'B', 'C', 'D'};
    LONGLONG now = 0;
    Check(SeekTo(file, 10, FILE_BEGIN, &now) && now == 10, "the position moves to an offset");
    Check(WriteFile(file, word, 4, &written, nullptr) && written == 4, "a word is patched");
    memcpy(&data[10], word, 4);
    Check(SeekTo(file, 0, FILE_END, &now) && now == static_cast<LONGLONG>(data.size()),
          "a patch does not lengthen the file");
    Check(SeekTo(file, 5, FILE_BEGIN) && !SeekTo(file, -6, FILE_CURRENT) &&
              GetLastError() == ERROR_NEGATIVE_SEEK,
          "no position lies before the file");

    // Cut back, and appended at the cut.
    const DWORD cut = 4000;
    Check(SeekTo(file, cut, FILE_BEGIN) && SetEndOfFile(file), "the file is cut");
    Check(SizeOf(file) == cut, "a cut file ends at the cut");
    Check(SizeByName(path) == cut, "a cut file's size is told by name");
    Check(WriteFile(file, &data[cut], 96, &written, nullptr) && written == 96,
          "a write after the cut");
    const DWORD length = cut + 96;
    Check(SizeOf(file) == length, "a write after the cut goes at the cut");
    Check(CloseHandle(file) == TRUE, "a file is closed");

    // Read back by two readers at once.
    HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    HANDLE second = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    Check(reader != INVALID_HANDLE_VALUE && second != INVALID_HANDLE_VALUE,
          "readers that share reading open a file together");
    std::vector<unsigned char> back(length + 10);
    Check(ReadFile(reader, back.data(), static_cast<DWORD>(back.size()), &got, nullptr) &&
              got == length,
          "a read stops at the end of the file");
    Check(memcmp(back.data(), data.data(), length) == 0, "a file reads back as it was written");
    Check(ReadFile(reader, back.data(), 10, &got, nullptr) && got == 0,
          "a read at the end reads nothing and succeeds");
    OVERLAPPED at = {};
    at.Offset = 10;
    Check(ReadFile(second, probe, sizeof probe, &got, &at) && got == 4 &&
              memcmp(probe, word, 4) == 0,
          "a read at an offset reads there");
    at.Offset = length;
    Check(!ReadFile(second, probe, sizeof probe, &got, &at) && GetLastError() == ERROR_HANDLE_EOF,
          "a read at an offset past the end fails with ERROR_HANDLE_EOF");
    Check(!WriteFile(reader, word, 4, &written, nullptr) && GetLastError() == ERROR_ACCESS_DENIED,
          "a file opened for reading only is not written");
    CloseHandle(reader);
    CloseHandle(second);

    file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    Check(file != INVALID_HANDLE_VALUE && GetLastError() == ERROR_ALREADY_EXISTS,
          "creating over a file tells that it was there");
    Check(SizeOf(file) == 0, "creating over a file empties it");
    CloseHandle(file);
    Check(!CloseHandle(INVALID_HANDLE_VALUE) && GetLastError() == ERROR_INVALID_HANDLE,
          "closing an invalid handle fails with ERROR_INVALID_HANDLE");
}

// The free space of the volume by an open file's handle, as the recorder asks
// before each block, against the one told by name.
void FreeSpace(const std::string& folder, const std::string& path)
{
    struct IoStatus
    {
        union
        {
            LONG status;
            void* pointer;
        };
        ULONG_PTR information;
    };
    struct FullSize
    {
        LARGE_INTEGER total, callerAvailable, actualAvailable;
        ULONG sectorsPerUnit, bytesPerSector;
    };
    typedef LONG(WINAPI * QueryFn)(HANDLE, IoStatus*, void*, ULONG, int);
    QueryFn query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryVolumeInformationFile")));
    Check(query != nullptr, "the volume query is found");
    HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    FullSize size = {};
    IoStatus status = {};
    ULARGE_INTEGER byName = {};
    const bool asked = query && query(file, &status, &size, sizeof size, 7) == 0;
    Check(asked && size.sectorsPerUnit && size.bytesPerSector, "the volume query answers");
    Check(GetDiskFreeSpaceExA(folder.c_str(), &byName, nullptr, nullptr) == TRUE,
          "the free space is told by name");
    const ULONGLONG byHandle = static_cast<ULONGLONG>(size.callerAvailable.QuadPart) *
                               size.sectorsPerUnit * size.bytesPerSector;
    const ULONGLONG apart =
        byHandle > byName.QuadPart ? byHandle - byName.QuadPart : byName.QuadPart - byHandle;
    Check(asked && byHandle > 0 && apart < (64u << 20),
          "the free space by handle is the one by name");
    CloseHandle(file);
    DeleteFileA(path.c_str());
}

void Files()
{
    char here[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(".", sizeof here, here, nullptr);
    Check(n > 0 && n < sizeof here && here[0] == '/', "the current folder's full path");
    const std::string folder =
        std::string(here) + "/shim_check." + std::to_string(GetCurrentProcessId());
    char full[MAX_PATH * 4];
    GetFullPathNameA((folder + "/a/./b/../c.bin").c_str(), sizeof full, full, nullptr);
    Check(folder + "/a/c.bin" == full, "a full path leaves out . and ..");
    if (!CreateDirectoryA(folder.c_str(), nullptr)) {
        Check(false, "a folder is made");
        return;
    }
    const std::string path = folder + "/file.bin";
    MissingFiles(folder);
    WrittenFile(path);
    FreeSpace(folder, folder + "/volume.bin");
    Check(!RemoveDirectoryA(folder.c_str()) && GetLastError() == ERROR_DIR_NOT_EMPTY,
          "a folder with a file is not removed");
    Check(DeleteFileA(path.c_str()) == TRUE, "a closed file is deleted");
    Check(RemoveDirectoryA(folder.c_str()) == TRUE, "an empty folder is removed");
    Check(SizeByName(folder) < 0 && GetLastError() == ERROR_FILE_NOT_FOUND,
          "a removed folder is gone");
}

std::atomic<int> g_runs{0};

unsigned __stdcall CountRun(void* result)
{
    ++g_runs;
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(result));
}

unsigned __stdcall WaitThenCount(void* event)
{
    WaitForSingleObject(static_cast<HANDLE>(event), 10000);
    ++g_runs;
    return 0;
}

// Threads as the worker threads start them: suspended until their handle and
// id are stored, then resumed and joined by a wait on the handle.
void Threads()
{
    unsigned id = 0;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0, &CountRun, reinterpret_cast<void*>(uintptr_t{7}), CREATE_SUSPENDED, &id));
    Check(thread != nullptr && id != 0, "a thread is made suspended, with an id");
    if (!thread)
        return;
    Sleep(30);
    DWORD code = 0;
    Check(g_runs == 0, "a suspended thread does not run");
    Check(GetExitCodeThread(thread, &code) && code == STILL_ACTIVE,
          "a thread that has not ended is still active");
    Check(WaitForSingleObject(thread, 0) == WAIT_TIMEOUT, "a thread's handle waits for its end");
    Check(ResumeThread(thread) == 1, "a resumed thread was suspended once");
    Check(WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0, "a resumed thread runs and ends");
    Check(g_runs == 1, "a thread runs its routine once");
    Check(GetExitCodeThread(thread, &code) && code == 7, "a thread's exit code is its result");
    Check(WaitForSingleObject(thread, 0) == WAIT_OBJECT_0, "an ended thread stays signalled");
    CloseHandle(thread);

    // Waited on beside an event, as the writer's start waits for its
    // thread; and its handle closed while it still runs.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &WaitThenCount, go, 0, nullptr));
    HANDLE both[2] = {never, thread};
    Check(WaitForMultipleObjects(2, both, FALSE, 20) == WAIT_TIMEOUT,
          "a running thread's handle is not signalled");
    SetEvent(go);
    Check(WaitForMultipleObjects(2, both, FALSE, 10000) == WAIT_OBJECT_0 + 1,
          "a wait beside an event sees the thread end");
    CloseHandle(thread);
    thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &WaitThenCount, never, 0, nullptr));
    Check(CloseHandle(thread) == TRUE, "a running thread's handle is closed");
    SetEvent(never);
    const DWORD start = GetTickCount();
    while (g_runs < 3 && GetTickCount() - start < 10000)
        Sleep(1);
    Check(g_runs == 3, "a thread whose handle was closed runs to its end");
    Sleep(10); // it lets go of its object after its routine
    CloseHandle(go);
    CloseHandle(never);
    Check(ResumeThread(nullptr) == 0xFFFFFFFFu && GetLastError() == ERROR_INVALID_HANDLE,
          "no thread is resumed by a null handle");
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
    ThreadTime();
    Files();
    Threads();
    AlignedBlocks();
    if (g_failed == 0)
        printf("Windows shim: every check held\n");
    return g_failed == 0 ? 0 : 1;
}
