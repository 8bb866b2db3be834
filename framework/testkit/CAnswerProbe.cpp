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
}

void CAnswerProbe::Send()
{
    while (!m_stop) {
        const DWORD start = GetTickCount();
        m_sending = start ? start : 1;
        DWORD_PTR result = 0;
        const bool answered =
            SendMessageTimeoutA(m_hwnd, WM_PROBE, 0, 0, SMTO_NORMAL, 600000, &result) != 0;
        const DWORD waited = GetTickCount() - start;
        m_sending = 0;
        if (!answered)
            break;
        ++m_answered;
        DWORD longest = m_longestGap;
        while (waited > longest && !m_longestGap.compare_exchange_weak(longest, waited)) {}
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
