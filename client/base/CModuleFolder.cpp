#include "CModuleFolder.h"

#include <windows.h>

std::string CModuleFolder::Of(const void* addressInModule)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(addressInModule), &module))
        return std::string();
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string CModuleFolder::File(const void* addressInModule, const char* name)
{
    if (!name || !*name)
        return std::string();
    const bool full = name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':');
    if (full)
        return name;
    const std::string folder = Of(addressInModule);
    return folder.empty() ? std::string() : folder + name;
}
