#pragma once
#include "CBoxShapeObj.h"

// A hollow ellipse: one whole arc, the inside left as it is.
class CEllipseObj : public CBoxShapeObj
{
    DECLARE_SERIAL(CEllipseObj)
public:
    explicit CEllipseObj(DWORD id = 0xFFFFFFFF);

protected:
    CEllipseObj(DWORD id, int type, BOOL filled);
    virtual void OutlineLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                             double t, double r, double b, int num, int den) const;
    virtual void DrawWhole(CDC* pDC, const CRect& rc, int num, int den);
};
