#include "CNetsurfScheduler.h"

#include "CNetsurfGuard.h"

namespace {
const UINT_PTR TIMER_ID = 1;
const UINT WM_RUN_DUE = WM_APP + 0x2E2;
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
    if (msg == WM_RUN_DUE) {
        Get().m_posted = false;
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
        m_entries.push_back({callback, p, ::GetTickCount() + static_cast<DWORD>(ms)});
    Rearm();
}

void CNetsurfScheduler::RunDue()
{
    if (m_running)
        return;
    m_running = true;
    ++m_turns;
    // Callbacks schedule and remove others: take one due entry at a time,
    // the earliest first; what they schedule for now runs in this turn
    // while its time lasts.
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD now = ::GetTickCount();
        if (now - start >= BUDGET_MS)
            break;
        size_t next = m_entries.size();
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (DueBy(m_entries[i].due, now) &&
                (next == m_entries.size() || DueBy(m_entries[next].due, m_entries[i].due) == false))
                next = i;
        if (next == m_entries.size())
            break;
        const ENTRY e = m_entries[next];
        m_entries.erase(m_entries.begin() + next);
        if (!CNetsurfGuard::Run("running the engine's timed work", e.callback, e.p)) {
            // the core faulted: none of its work runs any more
            m_entries.clear();
            break;
        }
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
    if (wait == 0) {
        // Due now: at once when the thread has nothing else waiting (a
        // posted message comes before input and painting), else after them.
        const bool waiting = (HIWORD(::GetQueueStatus(QS_INPUT | QS_PAINT)) != 0);
        if (!waiting) {
            ::KillTimer(m_hwnd, TIMER_ID);
            if (!m_posted)
                m_posted = ::PostMessageA(m_hwnd, WM_RUN_DUE, 0, 0) != FALSE;
            return;
        }
    }
    ::SetTimer(m_hwnd, TIMER_ID, wait ? wait : USER_TIMER_MINIMUM, NULL);
}
