#include "CDrawObj.h"

#include "WbRecords.h"
#include "WireReader.h"
#include "WireWriter.h"

// Lines and arrows: the two points 0 and 1, created by a drag, packed,
// bounded and hit.

int CDrawObj::LineLButtonDown(POINT pt)
{
    if (m_pPoints)
        return 0;
    if (!AllocPoints(2))
        return -1;
    m_pPoints[0] = m_pPoints[1] = pt;
    m_bCreating = TRUE;
    return 0;
}

int CDrawObj::LineMouseMove(POINT pt)
{
    if (!m_bCreating || !m_pPoints)
        return -1;
    m_pPoints[1] = pt;
    return 0;
}

int CDrawObj::LineLButtonUp(POINT pt)
{
    if (!m_bCreating || !m_pPoints)
        return -1;
    m_pPoints[1] = pt;
    m_bCreating = FALSE;
    return 1;
}

UINT CDrawObj::PackLine(BYTE* blob, UINT length)
{
    UINT size = sizeof(WB_OUTLINE_BLOB);
    if (!blob && length == 0)
        return size;
    if (!blob || length < size || !m_pPoints || m_nPoints < 2)
        return 0;
    WireWriter out(blob, length);
    WB_OUTLINE_BLOB b = {m_crColor,
                         m_nStyle,
                         m_nWidth,
                         {m_pPoints[0].x, m_pPoints[0].y},
                         {m_pPoints[1].x, m_pPoints[1].y}};
    return out.Record(b) ? size : 0;
}

void CDrawObj::UnpackLine(const BYTE* blob, UINT length)
{
    WireReader in(blob, length);
    WB_OUTLINE_BLOB b;
    if (!blob || length != sizeof(b) || !in.Record(b) || !AllocPoints(2))
        return;
    m_crColor = b.color;
    m_nStyle = b.style;
    m_nWidth = b.width;
    m_pPoints[0] = {b.from.x, b.from.y};
    m_pPoints[1] = {b.to.x, b.to.y};
}

void CDrawObj::LineBoundRect(RECT* prc)
{
    if (!prc)
        return;
    if (!m_pPoints || m_nPoints < 2) {
        ::SetRectEmpty(prc);
        return;
    }
    CRect rc(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[1].x, m_pPoints[1].y);
    rc.NormalizeRect();
    rc.InflateRect(1, 1);
    *prc = rc;
}

BOOL CDrawObj::LineIntersectsRect(const RECT& rc)
{
    if (!m_pPoints || m_nPoints < 2)
        return FALSE;
    return LineHitsRect(rc, m_pPoints[0], m_pPoints[1], m_nWidth);
}

BOOL CDrawObj::LineContainsPoint(POINT pt)
{
    if (!m_pPoints || m_nPoints < 2)
        return FALSE;
    RECT box = {pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1};
    return LineHitsRect(box, m_pPoints[0], m_pPoints[1], m_nWidth);
}
