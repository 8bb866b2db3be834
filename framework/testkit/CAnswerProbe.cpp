#include "CAnswerProbe.h"

#include <algorithm>

namespace {
const char* const CLASS_NAME = "HalvernAnswerProbe";
const UINT WM_PROBE = WM_APP + 0x3A1;
} // namespace

CAnswerProbe::CAnswerProbe()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = CLASS_NAME;
    RegisterClassA(&wc);
    m_hwnd = CreateWindowA(CLASS_NAME, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    if (m_hwnd)
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_lastAnswer = GetTickCount();
}

CAnswerProbe::~CAnswerProbe()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void CAnswerProbe::Poke()
{
    if (m_hwnd && m_answered == m_sent && PostMessageA(m_hwnd, WM_PROBE, 0, 0))
        ++m_sent;
}

DWORD CAnswerProbe::LongestGap() const
{
    return std::max(m_longestGap, GetTickCount() - m_lastAnswer);
}

LRESULT CALLBACK CAnswerProbe::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PROBE) {
        auto* probe = reinterpret_cast<CAnswerProbe*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (probe) {
            const DWORD now = GetTickCount();
            probe->m_longestGap = std::max(probe->m_longestGap, now - probe->m_lastAnswer);
            probe->m_lastAnswer = now;
            ++probe->m_answered;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
