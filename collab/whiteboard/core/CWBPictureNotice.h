#pragma once
#include "afxwin.h"

// The band a page view shows along the top of what is in sight when the
// page's picture was refused or shown with fewer pixels: text on a pale
// yellow band, above the page and its shapes.
class CWBPictureNotice
{
public:
    static const COLORREF kBandColour = RGB(255, 244, 200);
    // Paints the band over the top of shown (in pDC's coordinates).
    static void Paint(CDC* pDC, const CRect& shown, const CString& text);
};
