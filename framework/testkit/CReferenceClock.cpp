#include "CReferenceClock.h"

CReferenceClock::CReferenceClock(DWORD periodMs) : m_periodMs(periodMs)
{
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this] {
        while (WaitForSingleObject(m_stop, m_periodMs) == WAIT_TIMEOUT)
            ++m_ticks;
    });
}

CReferenceClock::~CReferenceClock()
{
    SetEvent(m_stop);
    m_thread.join();
    CloseHandle(m_stop);
}

bool CReferenceClock::Pass(uint32_t count, DWORD limitMs) const
{
    const uint32_t until = Ticks() + count;
    for (const DWORD start = GetTickCount(); Ticks() < until; Sleep(10)) {
        if (GetTickCount() - start >= limitMs)
            return false;
    }
    return true;
}
