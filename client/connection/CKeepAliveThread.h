#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "CNamedThread.h"

// Keeps a logged-in connection alive: calls its send function once per
// period from a thread of its own, whatever the UI thread is doing (building
// the main window, showing a modal box), until stopped.
class CKeepAliveThread : public CNamedThread
{
public:
    explicit CKeepAliveThread(std::function<bool()> send);
    ~CKeepAliveThread() override;

    // The period of the next Begin; INFINITE sends nothing (a connection
    // whose keep-alives the caller sends itself).
    void SetPeriod(uint32_t ms) { m_periodMs = ms; }
    uint32_t GetPeriod() const { return m_periodMs; }

    // Starts sending, the first message one period from now; false when the
    // thread could not be started.
    bool Begin();
    // Stops sending and joins the thread; no send starts once this returns.
    void End();

    uint32_t Run() override;

private:
    std::function<bool()> m_send;
    uint32_t m_periodMs;
    HANDLE m_stop;
};
