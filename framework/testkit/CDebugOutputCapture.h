#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The lines the process writes to the debugger (OutputDebugString, from any
// thread) while the object lives, for tests that judge a log line: the
// system raises each line as an exception for a debugger, which a vectored
// handler sees first and lets pass. One capture at a time.
class CDebugOutputCapture
{
public:
    CDebugOutputCapture();
    ~CDebugOutputCapture();
    CDebugOutputCapture(const CDebugOutputCapture&) = delete;
    CDebugOutputCapture& operator=(const CDebugOutputCapture&) = delete;

    // False when the handler could not be installed (the test cannot judge).
    bool Active() const { return m_handler != NULL; }
    std::vector<std::string> Lines() const;
    // Lines holding text.
    int Count(const char* text) const;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info);

    void* m_handler = NULL;
    mutable CRITICAL_SECTION m_lock;
    std::vector<std::string> m_lines;
};
