#pragma once
#include "CDrawObj.h"

#include <vector>

// A shape drawn within the rectangle of corners 0 and 4 (rectangle, rounded
// rectangle, ellipse), hollow with the outline pen or filled with the fill
// brush and a solid pen of width 1. The drawing is the same for every kind:
// a kind gives its outline as a loop for the clipper and draws itself whole.
class CBoxShapeObj : public CDrawObj
{
    DECLARE_DYNAMIC(CBoxShapeObj)
public:
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    BOOL IsFilled() const { return m_bFilled; }

protected:
    CBoxShapeObj(DWORD id, int type, BOOL filled);

    // The outline as a closed loop within l, t, r, b (the scaled bounds),
    // for a shape the clipper cuts to what shows.
    virtual void OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                             double t, double r, double b, int num, int den) const = 0;
    // The shape drawn whole with the pen and brush selected; rc is the
    // scaled, normalised rectangle.
    virtual void DrawWhole(CDC* pDC, const CRect& rc, int num, int den) = 0;

private:
    const BOOL m_bFilled;
};
