#include "TextFit.h"

#include <algorithm>

int TextWidthOf(CWnd* control)
{
    if (!control || !control->GetSafeHwnd())
        return 0;
    CString text;
    control->GetWindowText(text);
    CClientDC dc(control);
    HFONT font = (HFONT)control->SendMessage(WM_GETFONT);
    HGDIOBJ old = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &size);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    return size.cx;
}

int WidthForText(CWnd* control, int least, int margin)
{
    return std::max(least, TextWidthOf(control) + margin);
}
