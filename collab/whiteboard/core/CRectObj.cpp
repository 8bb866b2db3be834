#include "CRectObj.h"
#include "CWBDrawTools.h"

IMPLEMENT_SERIAL(CRectObj, CDrawObj, 0)

CRectObj::CRectObj(DWORD id) : CDrawObj(id, WB_RECT) {}

void CRectObj::Draw(CDC* pDC) { DrawScaled(pDC, 1, 1); }

void CRectObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!pDC || den <= 0 || !m_pPoints || m_nPoints < 8)
        return;
    CWBDrawTools tools(pDC, MakeOutlinePen(num, den), NULL);
    if (!tools.Ok())
        return;
    CWBClipper clip(pDC, ScaledPenWidth(num, den));
    double l, t, r, b;
    ScaledBounds(l, t, r, b, num, den);
    if (!clip.Touches(l, t, r, b))
        return;
    if (!clip.FitsDirect(l, t, r, b)) {
        const double k = (double)num / den;
        const double ax = m_pPoints[0].x * k, ay = m_pPoints[0].y * k;
        const double bx = m_pPoints[4].x * k, by = m_pPoints[4].y * k;
        std::vector<CWBClipper::Pt> sides = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
        clip.DrawLines(pDC, sides, TRUE);
        return;
    }
    POINT a = ScalePoint(m_pPoints[0], num, den), b4 = ScalePoint(m_pPoints[4], num, den);
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b4.x, a.y);
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(a.x, b4.y);
    pDC->MoveTo(b4.x, a.y);
    pDC->LineTo(b4.x, b4.y);
    pDC->MoveTo(a.x, b4.y);
    pDC->LineTo(b4.x, b4.y);
}
