#include "CKeepAliveThread.h"

#include <utility>

#include "ServerWire.h"

CKeepAliveThread::CKeepAliveThread(std::function<bool()> send)
    : CNamedThread("Keep Alive Thread"), m_send(std::move(send)), m_periodMs(KEEP_ALIVE_MS),
      m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{}

CKeepAliveThread::~CKeepAliveThread()
{
    End();
    if (m_stop)
        CloseHandle(m_stop);
}

bool CKeepAliveThread::Begin()
{
    End();
    if (!m_stop)
        return false;
    ResetEvent(m_stop);
    return Start();
}

void CKeepAliveThread::End()
{
    if (!GetHandle())
        return;
    SetEvent(m_stop);
    Stop();
}

uint32_t CKeepAliveThread::Run()
{
    // A failed send (the connection is gone) is not retried sooner: the
    // receive thread reports the loss, and the owner ends this thread.
    while (WaitForSingleObject(m_stop, m_periodMs) == WAIT_TIMEOUT)
        m_send();
    return 0;
}
