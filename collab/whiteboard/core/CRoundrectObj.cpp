#include "CRoundrectObj.h"

IMPLEMENT_SERIAL(CRoundrectObj, CBoxShapeObj, 0)

CRoundrectObj::CRoundrectObj(DWORD id) : CBoxShapeObj(id, WB_ROUNDRECT, FALSE) {}

CRoundrectObj::CRoundrectObj(DWORD id, int type, BOOL filled) : CBoxShapeObj(id, type, filled) {}

void CRoundrectObj::OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                                double t, double r, double b, int, int) const
{
    RoundRectLoop(clip, out, l, t, r, b, (r - l) / 10, (b - t) / 10);
}

void CRoundrectObj::DrawWhole(CDC* pDC, const CRect& rc, int, int)
{
    if (IsFilled()) {
        pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 2 * rc.Width() / 10,
                       2 * rc.Height() / 10);
        return;
    }
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    int rx = (r - l) / 10, ry = (b - t) / 10;
    pDC->MoveTo(l + rx, t);
    pDC->LineTo(r - rx, t);
    pDC->MoveTo(l + rx, b);
    pDC->LineTo(r - rx, b);
    pDC->MoveTo(l, t + ry);
    pDC->LineTo(l, b - ry);
    pDC->MoveTo(r, t + ry);
    pDC->LineTo(r, b - ry);
    pDC->Arc(l, t, l + 2 * rx, t + 2 * ry, l + rx + 1, t, l, t + ry + 1);
    pDC->Arc(r - 2 * rx, t, r, t + 2 * ry, r, t + ry + 1, r - rx - 1, t);
    pDC->Arc(r - 2 * rx, b - 2 * ry, r, b, r - rx - 1, b, r, b - ry - 1);
    pDC->Arc(l, b - 2 * ry, l + 2 * rx, b, l, b - ry - 1, l + rx + 1, b);
}
