#include "CAnswerProbe.h"

#include <algorithm>

namespace {
const char* const CLASS_NAME = "HalvernAnswerProbe";
const UINT WM_PROBE = WM_APP + 0x3A1;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PROBE)
        return 1;
    return DefWindowProcA(hwnd, msg, wp, lp);
}
} // namespace

CAnswerProbe::CAnswerProbe()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = CLASS_NAME;
    RegisterClassA(&wc);
    m_thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId());
    m_hwnd = CreateWindowA(CLASS_NAME, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    if (m_hwnd)
        m_sender = std::thread([this] { Send(); });
}

CAnswerProbe::~CAnswerProbe()
{
    m_stop = true;
    // the message being sent is answered here at the latest
    while (m_sender.joinable() && !m_done) {
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
        Sleep(1);
    }
    if (m_sender.joinable())
        m_sender.join();
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    if (m_thread)
        CloseHandle(m_thread);
}

unsigned long long CAnswerProbe::ThreadMs() const
{
    FILETIME created, exited, kernel, user;
    if (!m_thread || !GetThreadTimes(m_thread, &created, &exited, &kernel, &user))
        return 0;
    const auto ms = [](const FILETIME& t) {
        return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               10000;
    };
    return ms(kernel) + ms(user);
}

void CAnswerProbe::Send()
{
    while (!m_stop) {
        const unsigned long long busyFrom = ThreadMs();
        const DWORD start = GetTickCount();
        m_sending = start ? start : 1;
        DWORD_PTR result = 0;
        const bool answered =
            SendMessageTimeoutA(m_hwnd, WM_PROBE, 0, 0, SMTO_NORMAL, 600000, &result) != 0;
        const DWORD waited = GetTickCount() - start;
        m_sending = 0;
        if (!answered)
            break;
        const DWORD busy = static_cast<DWORD>(ThreadMs() - busyFrom);
        ++m_answered;
        DWORD longest = m_longestGap;
        while (waited > longest && !m_longestGap.compare_exchange_weak(longest, waited)) {}
        DWORD busiest = m_longestBusy;
        while (busy > busiest && !m_longestBusy.compare_exchange_weak(busiest, busy)) {}
        Sleep(2);
    }
    m_done = true;
}

DWORD CAnswerProbe::LongestGap() const
{
    const DWORD sending = m_sending;
    const DWORD now = sending ? GetTickCount() - sending : 0;
    return std::max<DWORD>(m_longestGap, now);
}
