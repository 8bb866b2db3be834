#pragma once
#include "afxwin.h"

// A top-most window painted red on its left half and blue on its right.
class CPatternWnd : public CWnd
{
public:
    BOOL Make(int x, int y, int cx, int cy)
    {
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                         (HBRUSH)::GetStockObject(WHITE_BRUSH));
        return CreateEx(WS_EX_TOPMOST, cls, "shared pattern", WS_POPUP | WS_VISIBLE, x, y, cx, cy,
                        NULL, NULL);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            RECT left = r, right = r;
            left.right = right.left = r.right / 2;
            HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0)),
                   blue = ::CreateSolidBrush(RGB(0, 0, 255));
            ::FillRect(dc, &left, red);
            ::FillRect(dc, &right, blue);
            ::DeleteObject(red);
            ::DeleteObject(blue);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        if (message == WM_LBUTTONDOWN)
            ++clicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    int clicks = 0;
};
