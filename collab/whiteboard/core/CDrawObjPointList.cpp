#include "CDrawObj.h"

#include "CScaledPointBuffer.h"
#include "CWBDrawTools.h"
#include "WbRecords.h"
#include "WireReader.h"
#include "WireWriter.h"

#include <new>
#include <string.h>

// The point lists of the polygon, pen and pencil: growing, packing and
// unpacking, hit tests, drawing, and creation by clicks.

BOOL CDrawObj::GrowPoints(UINT& capacity, UINT need)
{
    if (need <= capacity && m_pPoints)
        return TRUE;
    UINT slots = capacity;
    while (slots < need)
        slots += 10;
    POINT* p = new (std::nothrow) POINT[slots];
    if (!p)
        return FALSE;
    if (m_pPoints && m_nPoints)
        memcpy(p, m_pPoints, sizeof(POINT) * m_nPoints);
    delete[] m_pPoints;
    m_pPoints = p;
    capacity = slots;
    return TRUE;
}

UINT CDrawObj::PackPointList(BYTE* blob, UINT length)
{
    UINT size = sizeof(WB_POINTS_HEAD) + sizeof(WB_POINT) * m_nPoints;
    if (!blob && length == 0)
        return size;
    if (!blob || length < size || !m_pPoints || !m_nPoints)
        return 0;
    WireWriter out(blob, length);
    WB_POINTS_HEAD h = {m_crColor, m_nStyle, m_nWidth, m_nPoints};
    out.Record(h);
    for (UINT i = 0; i < m_nPoints; ++i) {
        out.I32(m_pPoints[i].x);
        out.I32(m_pPoints[i].y);
    }
    return out.Ok() ? size : 0;
}

void CDrawObj::UnpackPointList(const BYTE* blob, UINT length, UINT& capacity, UINT spare)
{
    WireReader in(blob, length);
    WB_POINTS_HEAD h;
    if (!blob || !in.Record(h))
        return;
    m_crColor = h.color;
    m_nStyle = h.style;
    m_nWidth = h.width;
    // The count is checked against the bytes there are before anything is
    // multiplied by it.
    UINT room = (length - sizeof(h)) / sizeof(WB_POINT);
    if (h.count > room || length != sizeof(h) + sizeof(WB_POINT) * h.count)
        return;
    POINT* p = new (std::nothrow) POINT[h.count + spare];
    if (!p)
        return;
    for (UINT i = 0; i < h.count; ++i) {
        int32_t x = 0, y = 0;
        in.I32(x);
        in.I32(y);
        p[i].x = x;
        p[i].y = y;
    }
    for (UINT i = h.count; i < h.count + spare; ++i)
        p[i] = h.count ? p[0] : POINT{0, 0};
    delete[] m_pPoints;
    m_pPoints = p;
    m_nPoints = h.count;
    capacity = h.count + spare;
}

BOOL CDrawObj::PointListIntersectsRect(const RECT& rc)
{
    if (!m_pPoints || !m_nPoints)
        return FALSE;
    CRect r(rc);
    r.NormalizeRect();
    CRect bound, u;
    GetBoundRect(&bound);
    u.UnionRect(&r, &bound);
    if (u == r)
        return TRUE;
    if (m_nPoints == 2)
        return LineHitsRect(r, m_pPoints[0], m_pPoints[1], m_nWidth);
    CRect quick;
    if (!quick.IntersectRect(&r, &bound))
        return FALSE;
    // The enclosed area, and the drawn line itself, which a stroke along a
    // straight path has without enclosing anything.
    if (m_nPoints >= 3) {
        HRGN rgn = ::CreatePolygonRgn(m_pPoints, (int)m_nPoints, ALTERNATE);
        if (rgn) {
            BOOL in = ::RectInRegion(rgn, &r);
            ::DeleteObject(rgn);
            if (in)
                return TRUE;
        }
    }
    for (UINT i = 0; i + 1 < m_nPoints; ++i)
        if (LineHitsRect(r, m_pPoints[i], m_pPoints[i + 1], m_nWidth))
            return TRUE;
    return FALSE;
}

void CDrawObj::DrawPolyline(CDC* pDC, int num, int den, BOOL closed)
{
    if (!pDC || den <= 0 || !m_pPoints || !m_nPoints)
        return;
    CWBDrawTools tools(pDC, MakeOutlinePen(num, den), NULL);
    if (!tools.Ok())
        return;
    CWBClipper clip(pDC, ScaledPenWidth(num, den));
    const double k = (double)num / den;
    double l = m_pPoints[0].x * k, t = m_pPoints[0].y * k, r = l, b = t;
    for (UINT i = 1; i < m_nPoints; ++i) {
        const double x = m_pPoints[i].x * k, y = m_pPoints[i].y * k;
        l = x < l ? x : l;
        r = x > r ? x : r;
        t = y < t ? y : t;
        b = y > b ? y : b;
    }
    if (!clip.Touches(l, t, r, b))
        return;
    if (!clip.FitsDirect(l, t, r, b)) {
        std::vector<CWBClipper::Pt> pts(m_nPoints);
        for (UINT i = 0; i < m_nPoints; ++i)
            pts[i] = CWBClipper::Pt{m_pPoints[i].x * k, m_pPoints[i].y * k};
        clip.DrawLines(pDC, pts, closed && m_nPoints > 2);
        return;
    }
    if (closed && m_nPoints == 2) {
        pDC->MoveTo(ScalePoint(m_pPoints[0], num, den));
        pDC->LineTo(ScalePoint(m_pPoints[1], num, den));
        return;
    }
    UINT n = m_nPoints + (closed ? 1 : 0);
    CScaledPointBuffer& buffer = CScaledPointBuffer::Instance();
    POINT* p = buffer.Lock(n);
    if (!p)
        return;
    for (UINT i = 0; i < m_nPoints; ++i)
        p[i] = ScalePoint(m_pPoints[i], num, den);
    if (closed)
        p[m_nPoints] = p[0];
    pDC->Polyline(p, (int)n);
    buffer.Unlock();
}

int CDrawObj::ClickedLButtonDown(POINT pt, UINT& capacity, UINT spare)
{
    if (!m_pPoints) {
        capacity = 0;
        if (!GrowPoints(capacity, 10))
            return -1;
        m_pPoints[0] = m_pPoints[1] = pt;
        m_nPoints = 2;
        m_bCreating = TRUE;
        return 0;
    }
    if (!m_bCreating)
        return 0;
    // At the longest a record can carry the click ends the line.
    if (m_nPoints >= WB_MAX_POINTS) {
        m_pPoints[m_nPoints - 1] = pt;
        return 1;
    }
    if (!GrowPoints(capacity, m_nPoints + 1 + spare))
        return 0;
    m_pPoints[m_nPoints - 1] = pt;
    m_pPoints[m_nPoints] = pt;
    ++m_nPoints;
    return 0;
}

int CDrawObj::ClickedMouseMove(POINT pt)
{
    if (m_bCreating && m_pPoints && m_nPoints)
        m_pPoints[m_nPoints - 1] = pt;
    return 0;
}

int CDrawObj::ClickedRButtonDown()
{
    if (!m_bCreating)
        return 1;
    if (m_nPoints)
        --m_nPoints;
    return m_nPoints >= 2 ? 1 : -1;
}

void CDrawObj::PointListBoundRect(RECT* prc)
{
    if (!prc)
        return;
    if (!m_pPoints || !m_nPoints) {
        ::SetRectEmpty(prc);
        return;
    }
    CRect rc(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].x, m_pPoints[0].y);
    for (UINT i = 1; i < m_nPoints; ++i) {
        const POINT& p = m_pPoints[i];
        if (p.x < rc.left)
            rc.left = p.x;
        if (p.x > rc.right)
            rc.right = p.x;
        if (p.y < rc.top)
            rc.top = p.y;
        if (p.y > rc.bottom)
            rc.bottom = p.y;
    }
    rc.InflateRect(1, 1);
    *prc = rc;
}
