#pragma once
#include "IProcessLauncher.h"

#include <string>

class CWin32ProcessLauncher : public IProcessLauncher
{
public:
    bool Start(const char* program, const std::string& commandLine) override;
    bool ShellOpen(const char* target) override;
    bool OpenFolder(const std::string& folder) override;

    // A program of the system by its full path: in the Windows folder
    // (explorer.exe), or in the system folder (anything else).
    static std::string SystemProgram(const char* file);
    // The id of the process Start or OpenFolder started last; 0 for none.
    unsigned long LastProcessId() const { return m_lastProcess; }

private:
    unsigned long m_lastProcess = 0;
};
