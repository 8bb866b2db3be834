#include "CSkinFile.h"

#include <mutex>
#include <set>

#include "ClientLog.h"

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool IsFullPath(LPCSTR name)
{
    return (name[0] == '\\' || name[0] == '/') ||
           (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
            name[1] == ':');
}

} // namespace

std::string CSkinFile::Path(LPCSTR name)
{
    if (!name || !*name)
        return std::string();
    if (IsFullPath(name))
        return name;
    return ProgramFolder() + name;
}

HBITMAP CSkinFile::Load(LPCSTR name, UINT extraFlags)
{
    const std::string path = Path(name);
    if (path.empty())
        return NULL;
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | extraFlags));
    if (bitmap)
        return bitmap;
    const DWORD error = ::GetLastError();
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> guard(lock);
    if (told.insert(path).second)
        g_Log.Write(0, "skin file %s could not be loaded (error %lu): drawn without it\n",
                    path.c_str(), error);
    return NULL;
}
