#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>

#include "CWin32ProcessLauncher.h"

// System programs are started by their full path: a program of the same
// name in the current folder (a peer's document saved there under that
// name) never runs.
namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The full path of a running process's program; empty when it cannot be had.
std::string ImageOf(HANDLE process)
{
    typedef BOOL(WINAPI * Query)(HANDLE, DWORD, LPSTR, PDWORD);
    Query query = reinterpret_cast<Query>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA"));
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    return query && query(process, 0, path, &size) ? std::string(path, size) : std::string();
}

} // namespace

TEST(ProcessLauncher, TheFileBrowserIsTheSystemsNeverOneInTheCurrentFolder)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "planted_" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string planted = folder + "Explorer.exe", marker = planted + ".ran";
    ASSERT_TRUE(
        CopyFileA((ProgramFolder() + "planted_program.exe").c_str(), planted.c_str(), FALSE));
    DeleteFileA(marker.c_str());
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

    // The plant works: a program named without a path is taken from here.
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        char line[] = "Explorer .";
        ASSERT_TRUE(
            CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(pi.hProcess, 20000));
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        ASSERT_TRUE(Exists(marker)) << "the planted program did not run from the current folder";
        DeleteFileA(marker.c_str());
    }

    // The receive and recordings folders open in the system's file browser.
    CWin32ProcessLauncher launcher;
    ASSERT_TRUE(launcher.OpenFolder(folder));
    const unsigned long id = launcher.LastProcessId();
    ASSERT_NE(0u, id);
    HANDLE browser =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (browser) {
        // The system's own (which may hand over to its twin in the system
        // folder), never the one planted here.
        const std::string image = Lower(ImageOf(browser));
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        if (!image.empty()) {
            EXPECT_EQ(0u, image.find(Lower(windows) + "\\")) << image;
            EXPECT_EQ(image.size() - strlen("explorer.exe"), image.rfind("explorer.exe")) << image;
        }
        // The browser this test started goes again.
        if (WaitForSingleObject(browser, 0) == WAIT_TIMEOUT)
            TerminateProcess(browser, 0);
        WaitForSingleObject(browser, 10000);
        CloseHandle(browser);
    }
    EXPECT_FALSE(Exists(marker)) << "the planted program ran";

    SetCurrentDirectoryA(saved);
    DeleteFileA(planted.c_str());
    DeleteFileA(marker.c_str());
    RemoveDirectoryA(folder.c_str());
}
