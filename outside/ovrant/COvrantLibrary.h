#pragma once
#include "afxwin.h"

#include <cstdint>
#include <string>
#include <vector>

// The recorder library's player, bound by name as the player program binds
// it: all thirteen player names, conversion included.
class COvrantLibrary
{
public:
    COvrantLibrary() = default;
    ~COvrantLibrary();

    COvrantLibrary(const COvrantLibrary&) = delete;
    COvrantLibrary& operator=(const COvrantLibrary&) = delete;

    // Loads the library from path, or (path null) from beside the program
    // and then from the common-files folder + "Tessaly\" where the client's
    // installer puts it, and binds every name; false when it or a name is
    // missing (Error says which and where it was looked for).
    bool Load(const char* path = nullptr);
    bool IsLoaded() const { return m_module != nullptr; }
    const std::string& Error() const { return m_error; }
    // The files the last Load looked at, in order.
    const std::vector<std::string>& Tried() const { return m_tried; }
    // The file the library was loaded from.
    const std::string& LoadedFrom() const { return m_file; }

    int (*StartPlay)(CWnd* owner, const char* path) = nullptr;
    CString (*GetMeetingName)() = nullptr;
    CString (*GetMeetingDate)() = nullptr;
    uint32_t (*GetTotalTime)() = nullptr;
    uint32_t (*GetCurTime)() = nullptr;
    int (*SetCurTime)(uint32_t ms) = nullptr;
    int (*Pause)() = nullptr;
    int (*Resume)() = nullptr;
    int (*StopPlay)() = nullptr;
    int (*SetWindowRect)(int left, int top, int right, int bottom) = nullptr;
    uint32_t (*GetFileTotalTime)(const char* path) = nullptr;
    int (*StartConvert)(CWnd* owner, const char* path, uint32_t unused) = nullptr;
    void (*StopConvert)() = nullptr;

private:
    bool Bind(HMODULE module);

    HMODULE m_module = nullptr;
    std::string m_error;
    std::string m_file;
    std::vector<std::string> m_tried;
};
