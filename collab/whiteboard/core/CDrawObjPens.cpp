#include "CDrawObj.h"

// Pens and brushes: the style and fill codes of the wire form turned into
// pen styles and hatches, and the pens and brushes the kinds draw with.

int CDrawObj::ScaledPenWidth(int num, int den) const
{
    // The widest pen is the widest width at the largest zoom offered.
    const LONGLONG kWidest = 255 * 4;
    LONGLONG w = den > 0 ? (LONGLONG)m_nWidth * num / den : 1;
    return w < 1 ? 1 : w > kWidest ? (int)kWidest : (int)w;
}

int CDrawObj::PenStyleFromCode(BYTE code)
{
    switch (code) {
    case 0:
        return PS_SOLID;
    case 1:
        return PS_DASH;
    case 2:
        return PS_DOT;
    case 3:
        return PS_DASHDOT;
    case 4:
        return PS_DASHDOTDOT;
    default:
        return -1;
    }
}

int CDrawObj::FillCodeToHatchStyle(BYTE code)
{
    switch (code) {
    case 0:
        return -1;
    case 1:
        return HS_BDIAGONAL;
    case 2:
        return HS_CROSS;
    case 3:
        return HS_DIAGCROSS;
    case 4:
        return HS_FDIAGONAL;
    case 5:
        return HS_HORIZONTAL;
    case 6:
        return HS_VERTICAL;
    default:
        return -2;
    }
}

HPEN CDrawObj::MakeOutlinePen(int num, int den) const
{
    int style = PenStyleFromCode(m_nStyle);
    if (style < 0)
        return NULL;
    return ::CreatePen(style, ScaledPenWidth(num, den), m_crColor);
}

HBRUSH CDrawObj::MakeFillBrush() const
{
    int hatch = FillCodeToHatchStyle(m_nFill);
    if (hatch == -2)
        return NULL;
    return hatch == -1 ? ::CreateSolidBrush(m_crColor) : ::CreateHatchBrush(hatch, m_crColor);
}

void CDrawObj::AlignFillBrush(CDC* pDC, const CRect& rc) const
{
    CPoint org = pDC->GetViewportOrg();
    ::SetBrushOrgEx(pDC->GetSafeHdc(), (int)(((LONGLONG)org.x + rc.left) % 8),
                    (int)(((LONGLONG)org.y + rc.top) % 8), NULL);
}
