// Files for the host-native benchmarks, on POSIX descriptors: created,
// opened, read, written, cut and flushed as the recorder does it, with the
// Windows error codes its callers test. Paths are the host's ("\" is taken as
// a separator too); a path that names a drive cannot be followed and says so.
// What the shim cannot do (an open flag it does not know, a module other
// than the system library) is named on the standard error stream and fails.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "KernelObject.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

BOOL Fail(DWORD code)
{
    t_lastError = code;
    return FALSE;
}

// The Windows code of a POSIX error; one that has none here is named.
DWORD CodeOf(int error, const char* call)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EIO:
        return ERROR_IO_DEVICE;
    default:
        fprintf(stderr, "%s: system error %d (%s) has no Windows code in this build\n", call, error,
                strerror(error));
        return ERROR_GEN_FAILURE;
    }
}

BOOL FailErrno(const char* call) { return Fail(CodeOf(errno, call)); }

// The host path of a Windows-style one; false (and said) for a drive.
bool HostPath(LPCSTR path, const char* call, std::string& host)
{
    if (!path || !*path) {
        Fail(path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return false;
    }
    if ((path[0] && path[1] == ':') || (path[0] == '\\' && path[1] == '\\')) {
        fprintf(stderr, "%s: %s names a drive; this build has the host's paths only\n", call, path);
        Fail(ERROR_PATH_NOT_FOUND);
        return false;
    }
    host = path;
    for (char& c : host)
        if (c == '\\')
            c = '/';
    return true;
}

// A missing file is ERROR_FILE_NOT_FOUND when its folder is there and
// ERROR_PATH_NOT_FOUND when a folder on the way is not.
DWORD MissingCode(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ERROR_FILE_NOT_FOUND;
    struct stat folder;
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    return stat(parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_PATH_NOT_FOUND;
}

BOOL FailPath(const std::string& path, const char* call)
{
    return errno == ENOENT ? Fail(MissingCode(path)) : FailErrno(call);
}

struct FileObject : KernelObject
{
    FileObject(int descriptor, const struct stat& st, DWORD accessMode, DWORD shareMode)
        : KernelObject(false, true, 0, 1), fd(descriptor), device(st.st_dev), inode(st.st_ino),
          access(accessMode), share(shareMode)
    {}
    ~FileObject() override;

    const int fd;
    const dev_t device;
    const ino_t inode;
    const DWORD access;
    const DWORD share;
};

// The files open in this process, for their sharing modes.
std::mutex g_filesLock;
std::vector<const FileObject*> g_openFiles;

FileObject::~FileObject()
{
    {
        std::lock_guard<std::mutex> guard(g_filesLock);
        for (size_t i = 0; i < g_openFiles.size(); ++i)
            if (g_openFiles[i] == this) {
                g_openFiles.erase(g_openFiles.begin() + static_cast<long>(i));
                break;
            }
    }
    if (close(fd) != 0)
        fprintf(stderr, "CloseHandle: closing a file failed: %s\n", strerror(errno));
}

// Whether a handle of (access, share) may be opened beside one of the other
// pair: each must share what the other one does.
bool SharesWith(DWORD access, DWORD share, DWORD otherAccess, DWORD otherShare)
{
    const bool readsOk = !(access & GENERIC_READ) || (otherShare & FILE_SHARE_READ);
    const bool writesOk = !(access & GENERIC_WRITE) || (otherShare & FILE_SHARE_WRITE);
    const bool otherReadsOk = !(otherAccess & GENERIC_READ) || (share & FILE_SHARE_READ);
    const bool otherWritesOk = !(otherAccess & GENERIC_WRITE) || (share & FILE_SHARE_WRITE);
    return readsOk && writesOk && otherReadsOk && otherWritesOk;
}

FileObject* FileOf(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return dynamic_cast<FileObject*>(static_cast<KernelObject*>(handle));
}

// The file of a handle that may do what access asks, or null (the error set).
FileObject* UsableFile(HANDLE handle, DWORD access)
{
    FileObject* file = FileOf(handle);
    if (!file)
        Fail(ERROR_INVALID_HANDLE);
    else if ((file->access & access) != access) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// Moves the file's position; the new one, or -1 (the error set).
off_t Seek(const FileObject& file, LONGLONG distance, DWORD method)
{
    off_t base = 0;
    if (method == FILE_CURRENT) {
        base = lseek(file.fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st;
        base = fstat(file.fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        Fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (base < 0) {
        FailErrno("SetFilePointerEx");
        return -1;
    }
    const LONGLONG target = static_cast<LONGLONG>(base) + distance;
    if (target < 0) {
        Fail(ERROR_NEGATIVE_SEEK);
        return -1;
    }
    if (lseek(file.fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        FailErrno("SetFilePointerEx");
        return -1;
    }
    return static_cast<off_t>(target);
}

// Moves bytes between memory and the file, at the offset that at names or at
// the file's position, until length are moved or a read finds the end of the
// file: the bytes moved in done; 0, or the failing call's errno (ENOSPC for a
// write that moves nothing). With an offset the file's position follows the
// bytes moved, as for a handle opened for synchronous use.
int Transfer(const FileObject& file, bool writing, void* data, DWORD length, const OVERLAPPED* at,
             DWORD& done)
{
    const off_t offset =
        at ? static_cast<off_t>((static_cast<uint64_t>(at->OffsetHigh) << 32) | at->Offset) : -1;
    char* p = static_cast<char*>(data);
    done = 0;
    while (done < length) {
        ssize_t n;
        if (writing)
            n = at ? pwrite(file.fd, p + done, length - done, offset + done)
                   : write(file.fd, p + done, length - done);
        else
            n = at ? pread(file.fd, p + done, length - done, offset + done)
                   : read(file.fd, p + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return writing ? ENOSPC : 0;
        done += static_cast<DWORD>(n);
    }
    if (at && lseek(file.fd, offset + done, SEEK_SET) < 0)
        return errno;
    return 0;
}

// Windows times: 100 ns units since 1601.
FILETIME FileTimeOf(int64_t seconds, uint32_t nanoseconds)
{
    const uint64_t units =
        static_cast<uint64_t>(seconds + 11644473600LL) * 10000000u + nanoseconds / 100u;
    return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

// The system library's volume query, for the size figures of the volume an
// open file lies on (the one information class the recorder asks for).
const LONG kStatusSuccess = 0;
const LONG kStatusInvalidInfoClass = static_cast<LONG>(0xC0000003u);
const LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004u);
const LONG kStatusInvalidHandle = static_cast<LONG>(0xC0000008u);
const int kVolumeFullSizeClass = 7;

struct IoStatusBlock
{
    union
    {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};

struct VolumeFullSizeInformation
{
    LARGE_INTEGER totalUnits;
    LARGE_INTEGER callerAvailableUnits;
    LARGE_INTEGER actualAvailableUnits;
    ULONG sectorsPerUnit;
    ULONG bytesPerSector;
};

LONG WINAPI QueryVolumeInformationFile(HANDLE handle, IoStatusBlock* status, void* information,
                                       ULONG length, int informationClass)
{
    LONG result = kStatusSuccess;
    struct statvfs volume;
    const FileObject* file = FileOf(handle);
    if (informationClass != kVolumeFullSizeClass) {
        fprintf(stderr, "NtQueryVolumeInformationFile: information class %d is not in this build\n",
                informationClass);
        result = kStatusInvalidInfoClass;
    } else if (length < sizeof(VolumeFullSizeInformation)) {
        result = kStatusInfoLengthMismatch;
    } else if (!file || fstatvfs(file->fd, &volume) != 0) {
        result = kStatusInvalidHandle;
    } else {
        VolumeFullSizeInformation size = {};
        // Units of the file system's fragment, in sectors of 512 bytes where
        // they divide it.
        const ULONG unit = static_cast<ULONG>(volume.f_frsize);
        size.bytesPerSector = unit % 512 == 0 ? 512 : unit;
        size.sectorsPerUnit = unit / size.bytesPerSector;
        size.totalUnits.QuadPart = static_cast<LONGLONG>(volume.f_blocks);
        size.callerAvailableUnits.QuadPart = static_cast<LONGLONG>(volume.f_bavail);
        size.actualAvailableUnits.QuadPart = static_cast<LONGLONG>(volume.f_bfree);
        memcpy(information, &size, sizeof size);
    }
    status->status = result;
    status->information = result == kStatusSuccess ? sizeof(VolumeFullSizeInformation) : 0;
    return result;
}

char g_systemLibrary; // what the system library's module handle points at

} // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile)
{
    std::string host;
    if (!HostPath(path, "CreateFileA", host))
        return INVALID_HANDLE_VALUE;
    const DWORD knownAccess = GENERIC_READ | GENERIC_WRITE;
    const DWORD knownShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    if ((access & ~knownAccess) || (shareMode & ~knownShare) || (flags & ~FILE_ATTRIBUTE_NORMAL) ||
        security || templateFile) {
        fprintf(stderr,
                "CreateFileA: access 0x%x, sharing 0x%x, flags 0x%x%s%s: only reads, writes, "
                "sharing modes and normal files are in this build\n",
                access, shareMode, flags, security ? ", security attributes" : "",
                templateFile ? ", a template file" : "");
        Fail(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    int mode = O_RDONLY;
    if (access & GENERIC_WRITE)
        mode = (access & GENERIC_READ) ? O_RDWR : O_WRONLY;
    mode |= O_CLOEXEC;
    // A file that is there is opened without being cut: sharing is checked
    // first, as Windows does, so that a refused open leaves the file as it was.
    int fd = -1;
    bool existed = false;
    switch (disposition) {
    case CREATE_ALWAYS:
        fd = open(host.c_str(), mode | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST) {
            existed = true;
            fd = open(host.c_str(), mode);
        }
        break;
    case OPEN_EXISTING:
        fd = open(host.c_str(), mode);
        break;
    default:
        fprintf(stderr, "CreateFileA: disposition %u is not in this build\n", disposition);
        Fail(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    if (fd < 0) {
        FailPath(host, "CreateFileA");
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        FailErrno("CreateFileA");
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    if (S_ISDIR(st.st_mode)) {
        // A folder is not opened as a file.
        close(fd);
        Fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> guard(g_filesLock);
    for (const FileObject* other : g_openFiles) {
        if (other->device == st.st_dev && other->inode == st.st_ino &&
            !SharesWith(access, shareMode, other->access, other->share)) {
            close(fd);
            Fail(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    if (existed && ftruncate(fd, 0) != 0) {
        FailErrno("CreateFileA");
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    FileObject* file = new FileObject(fd, st, access, shareMode);
    g_openFiles.push_back(file);
    // Creating "always" tells whether the file was there.
    t_lastError = existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    return file;
}

BOOL WriteFile(HANDLE handle, LPCVOID data, DWORD length, LPDWORD written, OVERLAPPED* at)
{
    if (written)
        *written = 0;
    const FileObject* file = UsableFile(handle, GENERIC_WRITE);
    if (!file)
        return FALSE;
    DWORD done = 0;
    const int error = Transfer(*file, true, const_cast<void*>(data), length, at, done);
    if (written)
        *written = done;
    return error ? Fail(CodeOf(error, "WriteFile")) : TRUE;
}

BOOL ReadFile(HANDLE handle, void* data, DWORD length, LPDWORD got, OVERLAPPED* at)
{
    if (got)
        *got = 0;
    const FileObject* file = UsableFile(handle, GENERIC_READ);
    if (!file)
        return FALSE;
    DWORD done = 0;
    const int error = Transfer(*file, false, data, length, at, done);
    if (got)
        *got = done;
    if (error)
        return Fail(CodeOf(error, "ReadFile"));
    // A read at a given offset that finds the end at once fails, as on
    // Windows; a read at the file's position then reads nothing and succeeds.
    if (at && done == 0 && length > 0)
        return Fail(ERROR_HANDLE_EOF);
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method)
{
    const FileObject* file = UsableFile(handle, 0);
    if (!file)
        return FALSE;
    const off_t now = Seek(*file, distance.QuadPart, method);
    if (now < 0)
        return FALSE;
    if (position)
        position->QuadPart = now;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle)
{
    const FileObject* file = UsableFile(handle, GENERIC_WRITE);
    if (!file)
        return FALSE;
    const off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0)
        return FailErrno("SetEndOfFile");
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size)
{
    const FileObject* file = UsableFile(handle, 0);
    if (!file)
        return FALSE;
    struct stat st;
    if (fstat(file->fd, &st) != 0)
        return FailErrno("GetFileSizeEx");
    size->QuadPart = st.st_size;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    const FileObject* file = UsableFile(handle, GENERIC_WRITE);
    if (!file)
        return FALSE;
    // The data and the size that reads it back; the file's times may follow
    // later (nothing reads them back from a recording).
    while (fdatasync(file->fd) != 0)
        if (errno != EINTR)
            return FailErrno("FlushFileBuffers");
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path)
{
    std::string host;
    if (!HostPath(path, "DeleteFileA", host))
        return FALSE;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return FailPath(host, "DeleteFileA");
    if (S_ISDIR(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> guard(g_filesLock);
    for (const FileObject* open : g_openFiles)
        if (open->device == st.st_dev && open->inode == st.st_ino &&
            !(open->share & FILE_SHARE_DELETE))
            return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(host.c_str()) != 0)
        return FailPath(host, "DeleteFileA");
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* security)
{
    std::string host;
    if (!HostPath(path, "CreateDirectoryA", host))
        return FALSE;
    if (security) {
        fprintf(stderr, "CreateDirectoryA: security attributes are not in this build\n");
        return Fail(ERROR_NOT_SUPPORTED);
    }
    if (mkdir(host.c_str(), 0777) == 0)
        return TRUE;
    if (errno == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS);
    return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailErrno("CreateDirectoryA");
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string host;
    if (!HostPath(path, "RemoveDirectoryA", host))
        return FALSE;
    if (rmdir(host.c_str()) == 0)
        return TRUE;
    if (errno == ENOTDIR)
        return Fail(ERROR_DIRECTORY);
    if (errno == EEXIST)
        return Fail(ERROR_DIR_NOT_EMPTY);
    return FailPath(host, "RemoveDirectoryA");
}

BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, void* data)
{
    std::string host;
    if (!HostPath(path, "GetFileAttributesExA", host))
        return FALSE;
    if (level != GetFileExInfoStandard || !data)
        return Fail(ERROR_INVALID_PARAMETER);
    struct statx st;
    if (statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return FailPath(host, "GetFileAttributesExA");
    WIN32_FILE_ATTRIBUTE_DATA out = {};
    if (S_ISDIR(st.stx_mode))
        out.dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.stx_mode & 0222))
        out.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (!out.dwFileAttributes)
        out.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (st.stx_mask & STATX_BTIME) {
        out.ftCreationTime = FileTimeOf(st.stx_btime.tv_sec, st.stx_btime.tv_nsec);
    } else {
        static bool told = false;
        if (!told)
            fprintf(stderr, "GetFileAttributesExA: the file system keeps no creation times: "
                            "they are given as 0\n");
        told = true;
    }
    out.ftLastAccessTime = FileTimeOf(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    out.ftLastWriteTime = FileTimeOf(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    out.nFileSizeHigh = static_cast<DWORD>(st.stx_size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(st.stx_size);
    memcpy(data, &out, sizeof out);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR path, PULARGE_INTEGER callerFree, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree)
{
    std::string host = ".";
    if (path && !HostPath(path, "GetDiskFreeSpaceExA", host))
        return FALSE;
    struct statvfs volume;
    if (statvfs(host.c_str(), &volume) != 0)
        return FailPath(host, "GetDiskFreeSpaceExA");
    if (callerFree)
        callerFree->QuadPart = static_cast<ULONGLONG>(volume.f_bavail) * volume.f_frsize;
    if (total)
        total->QuadPart = static_cast<ULONGLONG>(volume.f_blocks) * volume.f_frsize;
    if (totalFree)
        totalFree->QuadPart = static_cast<ULONGLONG>(volume.f_bfree) * volume.f_frsize;
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    std::string host;
    if (!HostPath(path, "GetFullPathNameA", host))
        return 0;
    std::string full;
    if (host[0] != '/') {
        char here[4096];
        if (!getcwd(here, sizeof here)) {
            FailErrno("GetFullPathNameA");
            return 0;
        }
        full = here;
    }
    // Each name in turn; "." stays where it is and ".." goes up one.
    size_t from = 0;
    while (from <= host.size()) {
        size_t to = host.find('/', from);
        if (to == std::string::npos)
            to = host.size();
        const std::string name = host.substr(from, to - from);
        if (name == "..") {
            const size_t slash = full.find_last_of('/');
            full.erase(slash == std::string::npos ? 0 : slash);
        } else if (!name.empty() && name != ".") {
            full += '/';
            full += name;
        }
        from = to + 1;
    }
    if (full.empty() || host.back() == '/')
        full += '/';
    if (full.size() + 1 > size)
        return static_cast<DWORD>(full.size() + 1); // the room it needs
    memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        char* last = strrchr(buffer, '/');
        *filePart = last && last[1] ? last + 1 : nullptr;
    }
    return static_cast<DWORD>(full.size());
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name && (strcasecmp(name, "ntdll.dll") == 0 || strcasecmp(name, "ntdll") == 0))
        return reinterpret_cast<HMODULE>(&g_systemLibrary);
    fprintf(stderr, "GetModuleHandleA: %s is not in this build\n", name ? name : "the program");
    Fail(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    const bool byName = reinterpret_cast<uintptr_t>(name) >= 0x10000;
    if (module == reinterpret_cast<HMODULE>(&g_systemLibrary) && byName &&
        strcmp(name, "NtQueryVolumeInformationFile") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&QueryVolumeInformationFile));
    if (byName)
        fprintf(stderr, "GetProcAddress: %s is not in this build\n", name);
    else
        fprintf(stderr, "GetProcAddress: ordinal %u is not in this build\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    Fail(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
