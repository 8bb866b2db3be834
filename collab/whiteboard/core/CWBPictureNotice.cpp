#include "CWBPictureNotice.h"

#include <algorithm>

void CWBPictureNotice::Paint(CDC* pDC, const CRect& shown, const CString& text)
{
    CRect band(shown.left, shown.top, shown.right, shown.top);
    CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
    CFont* oldFont = pDC->SelectObject(font);
    CRect measured(0, 0, std::max(1, shown.Width() - 12), 0);
    pDC->DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    band.bottom = band.top + measured.Height() + 8;
    pDC->FillSolidRect(&band, kBandColour);
    CRect inner = band;
    inner.DeflateRect(6, 4);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(text, &inner, DT_WORDBREAK | DT_NOPREFIX);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}
