#include "CWin32ProcessLauncher.h"

#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

bool CWin32ProcessLauncher::Start(const char* program, const std::string& commandLine)
{
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        // The caller reads why; freeing the line must not change it.
        const DWORD error = GetLastError();
        std::vector<char>().swap(line);
        SetLastError(error);
        return false;
    }
    m_lastProcess = process.dwProcessId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool CWin32ProcessLauncher::ShellOpen(const char* target)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string CWin32ProcessLauncher::SystemProgram(const char* file)
{
    char folder[MAX_PATH] = {};
    const bool windows = file && _stricmp(file, "explorer.exe") == 0;
    const UINT n =
        windows ? GetWindowsDirectoryA(folder, MAX_PATH) : GetSystemDirectoryA(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || !file)
        return std::string();
    std::string path(folder, n);
    if (path.back() != '\\')
        path += '\\';
    return path + file;
}

bool CWin32ProcessLauncher::OpenFolder(const std::string& folder)
{
    const std::string explorer = SystemProgram("explorer.exe");
    if (explorer.empty() || folder.empty())
        return false;
    // Without a trailing backslash, which would escape the closing quote.
    std::string shown = folder;
    while (shown.size() > 3 && shown.back() == '\\')
        shown.pop_back();
    return Start(explorer.c_str(), "explorer.exe \"" + shown + "\"");
}
