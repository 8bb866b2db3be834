#include "CRectObj.h"

IMPLEMENT_SERIAL(CRectObj, CBoxShapeObj, 0)

CRectObj::CRectObj(DWORD id) : CBoxShapeObj(id, WB_RECT, FALSE) {}

CRectObj::CRectObj(DWORD id, int type, BOOL filled) : CBoxShapeObj(id, type, filled) {}

void CRectObj::OutlineLoop(const CWBClipper&, std::vector<CWBClipper::Pt>& out, double l, double t,
                           double r, double b, int num, int den) const
{
    if (IsFilled()) {
        out = {{l, t}, {r, t}, {r, b}, {l, b}};
        return;
    }
    // The sides run from corner 0 as it was drawn.
    const double k = (double)num / den;
    const double ax = m_pPoints[0].x * k, ay = m_pPoints[0].y * k;
    const double bx = m_pPoints[4].x * k, by = m_pPoints[4].y * k;
    out = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
}

void CRectObj::DrawWhole(CDC* pDC, const CRect& rc, int num, int den)
{
    if (IsFilled()) {
        pDC->Rectangle(rc);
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
