#include "COvrantLibrary.h"

#include "ProcAddress.h"

#include <shlobj.h>

#include <string>
#include <vector>

namespace {

const char kLibrary[] = "Caskel.dll";

template <typename F>
bool BindName(HMODULE module, const char* name, F& out, std::string* missing)
{
    out = ProcAddress<F>(module, name);
    if (!out && missing->empty()) {
        *missing = name;
    }
    return out != nullptr;
}

std::string ProgramFolder()
{
    char self[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string file(self, n < MAX_PATH ? n : 0);
    const size_t slash = file.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string CommonFilesFolder()
{
    char path[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, path)) ||
        !path[0])
        return std::string();
    std::string folder = path;
    if (folder.back() != '\\')
        folder += '\\';
    return folder + "Tessaly\\";
}

} // namespace

COvrantLibrary::~COvrantLibrary()
{
    if (m_module) {
        StopPlay();
        ::FreeLibrary(m_module);
    }
}

bool COvrantLibrary::Load(const char* path)
{
    if (m_module)
        return true;
    std::vector<std::string> candidates;
    if (path) {
        candidates.push_back(path);
    } else {
        candidates.push_back(ProgramFolder() + kLibrary);
        const std::string common = CommonFilesFolder();
        if (!common.empty())
            candidates.push_back(common + kLibrary);
    }
    m_error.clear();
    m_tried = candidates;
    for (const std::string& file : candidates) {
        if (::GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // Its own libraries lie beside it.
        HMODULE module = ::LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) {
            m_error =
                "cannot load " + file + " (system error " + std::to_string(::GetLastError()) + ")";
            return false;
        }
        if (!Bind(module)) {
            ::FreeLibrary(module);
            m_error = file + ": " + m_error;
            return false;
        }
        m_module = module;
        m_file = file;
        return true;
    }
    m_error = std::string(kLibrary) + " is neither";
    for (size_t i = 0; i < candidates.size(); ++i)
        m_error += (i ? " nor " : " ") + candidates[i];
    return false;
}

bool COvrantLibrary::Bind(HMODULE module)
{
    std::string missing;
    const bool ok = BindName(module, "PV_StartPlay", StartPlay, &missing) &
                    BindName(module, "PV_GetMeetingName", GetMeetingName, &missing) &
                    BindName(module, "PV_GetMeetingDate", GetMeetingDate, &missing) &
                    BindName(module, "PV_GetTotalTime", GetTotalTime, &missing) &
                    BindName(module, "PV_GetCurTime", GetCurTime, &missing) &
                    BindName(module, "PV_SetCurTime", SetCurTime, &missing) &
                    BindName(module, "PV_Pause", Pause, &missing) &
                    BindName(module, "PV_Resume", Resume, &missing) &
                    BindName(module, "PV_StopPlay", StopPlay, &missing) &
                    BindName(module, "PV_SetWindowRect", SetWindowRect, &missing) &
                    BindName(module, "PV_GetFileTotalTime", GetFileTotalTime, &missing) &
                    BindName(module, "PV_StartConvert", StartConvert, &missing) &
                    BindName(module, "PV_StopConvert", StopConvert, &missing);
    if (!ok)
        m_error = "the name " + missing + " is missing";
    return ok;
}
