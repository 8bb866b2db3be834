#include "CDrawObj.h"

// The geometry the kinds share: the handles of the rectangle kinds, scaling to
// the zoom without overflow, the outlines of the round kinds for the clipper,
// the page's coordinate range and whether a thick segment touches a rectangle.

BOOL CDrawObj::IsRectKind() const
{
    return (m_nType >= WB_RECT && m_nType <= WB_ELLIPSEFILL) || m_nType == WB_TEXT ||
           m_nType == WB_ICON;
}

void CDrawObj::DeriveHandles()
{
    if (!m_pPoints || m_nPoints < 8)
        return;
    LONG left = m_pPoints[0].x, top = m_pPoints[0].y;
    LONG right = m_pPoints[4].x, bottom = m_pPoints[4].y;
    LONG w = (LONG)(((LONGLONG)right - left) / 2), h = (LONG)(((LONGLONG)bottom - top) / 2);
    m_pPoints[1] = {left + w, top};
    m_pPoints[2] = {right, top};
    m_pPoints[3] = {right, top + h};
    m_pPoints[5] = {left + w, bottom};
    m_pPoints[6] = {left, bottom};
    m_pPoints[7] = {left, top + h};
}

void CDrawObj::NormalisedRect(CRect& rc) const
{
    rc.SetRect(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[4].x, m_pPoints[4].y);
    rc.NormalizeRect();
}

LONG CDrawObj::Scale(LONG v, int num, int den)
{
    // In 64 bits: coordinates from a peer can be anything.
    LONGLONG r = (LONGLONG)v * num / den;
    if (r > 0x3FFFFFFF)
        r = 0x3FFFFFFF;
    if (r < -0x3FFFFFFF)
        r = -0x3FFFFFFF;
    return (LONG)r;
}

POINT CDrawObj::ScalePoint(POINT p, int num, int den)
{
    POINT r = {Scale(p.x, num, den), Scale(p.y, num, den)};
    return r;
}

void CDrawObj::ScaledRect(CRect& rc, int num, int den) const
{
    NormalisedRect(rc);
    rc.SetRect(Scale(rc.left, num, den), Scale(rc.top, num, den), Scale(rc.right, num, den),
               Scale(rc.bottom, num, den));
}

void CDrawObj::ScaledBounds(double& l, double& t, double& r, double& b, int num, int den) const
{
    const double k = (double)num / den;
    l = m_pPoints[0].x * k;
    t = m_pPoints[0].y * k;
    r = m_pPoints[4].x * k;
    b = m_pPoints[4].y * k;
    if (l > r) {
        double x = l;
        l = r;
        r = x;
    }
    if (t > b) {
        double y = t;
        t = b;
        b = y;
    }
}

void CDrawObj::EllipseLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                           double t, double r, double b)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    clip.AppendHalfEllipse(out, cx, cy, rx, ry, l, r, TRUE);
    clip.AppendHalfEllipse(out, cx, cy, rx, ry, r, l, FALSE);
}

void CDrawObj::RoundRectLoop(const CWBClipper& clip, std::vector<CWBClipper::Pt>& out, double l,
                             double t, double r, double b, double rx, double ry)
{
    // Corner by corner, clockwise from the top left; the straight sides are
    // the joins between them.
    clip.AppendHalfEllipse(out, l + rx, t + ry, rx, ry, l, l + rx, TRUE);
    clip.AppendHalfEllipse(out, r - rx, t + ry, rx, ry, r - rx, r, TRUE);
    clip.AppendHalfEllipse(out, r - rx, b - ry, rx, ry, r, r - rx, FALSE);
    clip.AppendHalfEllipse(out, l + rx, b - ry, rx, ry, l + rx, l, FALSE);
}

BOOL CDrawObj::IsWithinPageRange() const
{
    if (!m_pPoints)
        return TRUE;
    // The filled kinds draw their edge with a pen of width 1.
    const BOOL filled =
        m_nType == WB_RECTFILL || m_nType == WB_ROUNDRECTFILL || m_nType == WB_ELLIPSEFILL;
    const LONGLONG reach = WB_MAX_COORD - (filled ? 1 : (LONGLONG)m_nWidth);
    for (UINT i = 0; i < m_nPoints; ++i) {
        const POINT& p = m_pPoints[i];
        if (p.x < -reach || p.x > reach || p.y < -reach || p.y > reach)
            return FALSE;
    }
    if (m_nType == WB_TEXT &&
        (m_logFont.lfHeight < -WB_MAX_COORD || m_logFont.lfHeight > WB_MAX_COORD ||
         m_logFont.lfWidth < -WB_MAX_COORD || m_logFont.lfWidth > WB_MAX_COORD))
        return FALSE;
    return TRUE;
}

BOOL CDrawObj::LineHitsRect(const RECT& rc, POINT a, POINT b, int width)
{
    CRect r(rc);
    r.NormalizeRect();
    CRect s(a.x, a.y, b.x, b.y);
    s.NormalizeRect();
    int grow = width / 2 + 1;
    s.InflateRect(grow, grow);
    CRect u;
    u.UnionRect(&r, &s);
    if (u == r)
        return TRUE;
    CRect i;
    if (!i.IntersectRect(&r, &s))
        return FALSE;
    if (a.x == b.x || a.y == b.y)
        return TRUE;
    double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    int h = width / 2;
    CRect box;
    if ((dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx)) {
        double k = dx / dy, c = b.x - b.y * k;
        for (LONGLONG y = r.top; y <= r.bottom; ++y) {
            LONG x = (LONG)(y * k + c);
            CRect t((int)(x - h - 1), (int)(y - h - 1), (int)(x + h + 1), (int)(y + h + 1));
            if (box.IntersectRect(&t, &r))
                return TRUE;
        }
    } else {
        double k = dy / dx, c = b.y - b.x * k;
        for (LONGLONG x = r.left; x <= r.right; ++x) {
            LONG y = (LONG)(x * k + c);
            CRect t((int)(x - h - 1), (int)(y - h - 1), (int)(x + h + 1), (int)(y + h + 1));
            if (box.IntersectRect(&t, &r))
                return TRUE;
        }
    }
    return FALSE;
}
