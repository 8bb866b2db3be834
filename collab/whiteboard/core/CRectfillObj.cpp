#include "CRectfillObj.h"
#include "CWBDrawTools.h"

IMPLEMENT_SERIAL(CRectfillObj, CDrawObj, 0)

CRectfillObj::CRectfillObj(DWORD id) : CDrawObj(id, WB_RECTFILL) {}

void CRectfillObj::Draw(CDC* pDC) { DrawScaled(pDC, 1, 1); }

void CRectfillObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!pDC || den <= 0 || !m_pPoints || m_nPoints < 8)
        return;
    HBRUSH brush = MakeFillBrush();
    if (!brush)
        return;
    CWBDrawTools tools(pDC, ::CreatePen(PS_SOLID, 1, m_crColor), brush);
    if (!tools.Ok())
        return;
    CWBClipper clip(pDC, 1);
    double l, t, r, b;
    ScaledBounds(l, t, r, b, num, den);
    if (!clip.Touches(l, t, r, b))
        return;
    CRect rc;
    ScaledRect(rc, num, den);
    AlignFillBrush(pDC, rc);
    if (!clip.FitsDirect(l, t, r, b)) {
        std::vector<CWBClipper::Pt> corners = {{l, t}, {r, t}, {r, b}, {l, b}};
        clip.DrawConvex(pDC, corners);
        return;
    }
    pDC->Rectangle(rc);
}
