#include "CRestartAfterClose.h"

#include "CCommandLine.h"
#include "CWin32ProcessLauncher.h"
#include "ClientLog.h"

CRestartAfterClose::CRestartAfterClose(IProcessLauncher* launcher)
    : m_launcher(launcher), m_sleep([](DWORD ms) { ::Sleep(ms); })
{}

void CRestartAfterClose::Arm(const std::string& commandLine) { m_line = commandLine; }

bool CRestartAfterClose::Run()
{
    if (m_line.empty())
        return false;
    const std::string line = m_line;
    m_line.clear();
    m_sleep(DELAY_MS);
    CWin32ProcessLauncher windows;
    IProcessLauncher* launcher = m_launcher ? m_launcher : &windows;
    if (!launcher->Start(nullptr, line)) {
        g_Log.Write(0, "<CRestartAfterClose::Run> the new instance did not start: %s\n",
                    CCommandLine::ForLog(line).c_str());
        return false;
    }
    return true;
}
