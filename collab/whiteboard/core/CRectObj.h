#pragma once
#include "CBoxShapeObj.h"

// A hollow rectangle: four segments between corners 0 and 4.
class CRectObj : public CBoxShapeObj
{
    DECLARE_SERIAL(CRectObj)
public:
    explicit CRectObj(DWORD id = 0xFFFFFFFF);

protected:
    CRectObj(DWORD id, int type, BOOL filled);
    virtual void OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                             double t, double r, double b, int num, int den) const;
    virtual void DrawWhole(CDC* pDC, const CRect& rc, int num, int den);
};
