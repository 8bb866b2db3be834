#include "CEllipseObj.h"

IMPLEMENT_SERIAL(CEllipseObj, CBoxShapeObj, 0)

CEllipseObj::CEllipseObj(DWORD id) : CBoxShapeObj(id, WB_ELLIPSE, FALSE) {}

CEllipseObj::CEllipseObj(DWORD id, int type, BOOL filled) : CBoxShapeObj(id, type, filled) {}

void CEllipseObj::OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                              double t, double r, double b, int, int) const
{
    EllipseLoop(clip, out, l, t, r, b);
}

void CEllipseObj::DrawWhole(CDC* pDC, const CRect& rc, int, int)
{
    if (IsFilled()) {
        pDC->Ellipse(rc);
        return;
    }
    CPoint c = rc.CenterPoint();
    pDC->Arc(rc.left, rc.top, rc.right, rc.bottom, c.x, c.y, c.x, c.y);
}
