#include "CNetsurfScheduler.h"

namespace {
const UINT_PTR TIMER_ID = 1;
const char* const CLASS_NAME = "HalvernHtmlScheduler";

bool DueBy(DWORD due, DWORD now) { return static_cast<LONG>(now - due) >= 0; }
} // namespace

CNetsurfScheduler& CNetsurfScheduler::Get()
{
    static CNetsurfScheduler scheduler;
    return scheduler;
}

CNetsurfScheduler::CNetsurfScheduler()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = CLASS_NAME;
    ::RegisterClassA(&wc);
    m_hwnd = ::CreateWindowA(CLASS_NAME, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
}

LRESULT CALLBACK CNetsurfScheduler::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_TIMER && wp == TIMER_ID) {
        ::KillTimer(hwnd, TIMER_ID);
        Get().RunDue();
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

void CNetsurfScheduler::Schedule(int ms, CALLBACK_FN callback, void* p)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].callback == callback && m_entries[i].p == p) {
            m_entries.erase(m_entries.begin() + i);
            break;
        }
    }
    if (ms >= 0)
        m_entries.push_back({callback, p, ::GetTickCount() + static_cast<DWORD>(ms), m_round});
    Rearm();
}

void CNetsurfScheduler::RunDue()
{
    if (m_running)
        return;
    m_running = true;
    // Callbacks schedule and remove others: take one due entry at a time;
    // what they schedule now waits for the next run.
    const unsigned round = ++m_round;
    const DWORD now = ::GetTickCount();
    for (;;) {
        size_t i = 0;
        while (i < m_entries.size() &&
               (m_entries[i].round == round || !DueBy(m_entries[i].due, now)))
            ++i;
        if (i == m_entries.size())
            break;
        ENTRY e = m_entries[i];
        m_entries.erase(m_entries.begin() + i);
        e.callback(e.p);
    }
    m_running = false;
    Rearm();
}

void CNetsurfScheduler::Rearm()
{
    if (!m_hwnd || m_running)
        return;
    if (m_entries.empty()) {
        ::KillTimer(m_hwnd, TIMER_ID);
        return;
    }
    const DWORD now = ::GetTickCount();
    DWORD wait = 0x7FFFFFFF;
    for (const ENTRY& e : m_entries) {
        const DWORD left = DueBy(e.due, now) ? 0 : e.due - now;
        if (left < wait)
            wait = left;
    }
    ::SetTimer(m_hwnd, TIMER_ID, wait ? wait : USER_TIMER_MINIMUM, NULL);
}
