#pragma once
#include "CBoxShapeObj.h"

// A hollow rounded rectangle: four edges and four quarter arcs.
class CRoundrectObj : public CBoxShapeObj
{
    DECLARE_SERIAL(CRoundrectObj)
public:
    explicit CRoundrectObj(DWORD id = 0xFFFFFFFF);

protected:
    CRoundrectObj(DWORD id, int type, BOOL filled);
    virtual void OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                             double t, double r, double b, int num, int den) const;
    virtual void DrawWhole(CDC* pDC, const CRect& rc, int num, int den);
};
