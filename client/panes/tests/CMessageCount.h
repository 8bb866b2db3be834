#pragma once
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "CWnd.h"

namespace panetest {

// Counts the messages of one kind that reach a window while the counter lives
// (those sent to it and those dispatched to it alike).
class CMessageCount
{
public:
    CMessageCount(CWnd& wnd, UINT message) : m_hwnd(wnd.GetSafeHwnd()), m_message(message)
    {
        EXPECT_TRUE(SetWindowSubclass(m_hwnd, &Proc, 1, reinterpret_cast<DWORD_PTR>(this)));
    }
    ~CMessageCount() { RemoveWindowSubclass(m_hwnd, &Proc, 1); }

    CMessageCount(const CMessageCount&) = delete;
    CMessageCount& operator=(const CMessageCount&) = delete;

    int count = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self)
    {
        CMessageCount* counter = reinterpret_cast<CMessageCount*>(self);
        if (message == counter->m_message)
            ++counter->count;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd;
    UINT m_message;
};

} // namespace panetest
