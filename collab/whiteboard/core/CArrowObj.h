#pragma once
#include "CDrawObj.h"

// A line with a filled arrow head at its end (point 1).
class CArrowObj : public CDrawObj
{
    DECLARE_SERIAL(CArrowObj)
public:
    explicit CArrowObj(DWORD id = 0xFFFFFFFF);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual BOOL IntersectsRect(const RECT& rc);
    virtual BOOL ContainsPoint(POINT pt);
    virtual int OnLButtonUp(POINT pt);
    virtual int OnMouseMove(POINT pt);
    virtual int OnLButtonDown(POINT pt);
    virtual void Unpack(const BYTE* blob, UINT length);
    virtual UINT Pack(BYTE* blob, UINT length);
    virtual void GetBoundRect(RECT* prc);

private:
    // The arrow from (sx, sy) to (ex, ey), head length len, cut to the area.
    static void DrawClipped(CDC* pDC, const CWBClipper& clip, double sx, double sy, double ex,
                            double ey, double len);
};
