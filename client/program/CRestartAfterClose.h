#pragma once
#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>

class IProcessLauncher;

// A new instance of the client to start once this one has closed its
// meeting: the room list's room change arms it and closes the main window;
// the application runs it at its exit, after the connection is gone.
class CRestartAfterClose
{
public:
    enum { DELAY_MS = 5000 };

    // The launcher and the wait (Windows and Sleep unless set).
    explicit CRestartAfterClose(IProcessLauncher* launcher = nullptr);
    void SetLauncher(IProcessLauncher* launcher) { m_launcher = launcher; }
    void SetSleep(std::function<void(DWORD)> sleep) { m_sleep = std::move(sleep); }

    // The command line to start; a later one replaces it.
    void Arm(const std::string& commandLine);
    bool IsArmed() const { return !m_line.empty(); }
    const std::string& CommandLine() const { return m_line; }

    // Waits DELAY_MS, then starts the armed command line once; false when
    // none is armed or it did not start (logged).
    bool Run();

private:
    IProcessLauncher* m_launcher;
    std::function<void(DWORD)> m_sleep;
    std::string m_line;
};
