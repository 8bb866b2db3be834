#include "CBoxShapeObj.h"
#include "CWBDrawTools.h"

IMPLEMENT_DYNAMIC(CBoxShapeObj, CDrawObj)

CBoxShapeObj::CBoxShapeObj(DWORD id, int type, BOOL filled) : CDrawObj(id, type), m_bFilled(filled)
{}

void CBoxShapeObj::Draw(CDC* pDC) { DrawScaled(pDC, 1, 1); }

void CBoxShapeObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!pDC || den <= 0 || !m_pPoints || m_nPoints < 8)
        return;
    HBRUSH brush = NULL;
    if (m_bFilled && (brush = MakeFillBrush()) == NULL)
        return;
    CWBDrawTools tools(
        pDC, m_bFilled ? ::CreatePen(PS_SOLID, 1, m_crColor) : MakeOutlinePen(num, den), brush);
    if (!tools.Ok())
        return;
    CWBClipper clip(pDC, m_bFilled ? 1 : ScaledPenWidth(num, den));
    double l, t, r, b;
    ScaledBounds(l, t, r, b, num, den);
    if (!clip.Touches(l, t, r, b))
        return;
    CRect rc;
    ScaledRect(rc, num, den);
    if (m_bFilled)
        AlignFillBrush(pDC, rc);
    if (!clip.FitsDirect(l, t, r, b)) {
        std::vector<CWBClipper::Pt> loop;
        OutlineLoop(clip, loop, l, t, r, b, num, den);
        if (m_bFilled)
            clip.DrawConvex(pDC, loop);
        else
            clip.DrawLines(pDC, loop, TRUE);
        return;
    }
    DrawWhole(pDC, rc, num, den);
}
