#include "CDrawObj.h"

#include "CArrowObj.h"
#include "CEllipseObj.h"
#include "CEllipsefillObj.h"
#include "CIconObj.h"
#include "CLineObj.h"
#include "CPenObj.h"
#include "CPencilObj.h"
#include "CPolyObj.h"
#include "CRectObj.h"
#include "CRectfillObj.h"
#include "CRoundrectObj.h"
#include "CRoundrectfillObj.h"
#include "CTextObj.h"
#include "WbRecords.h"
#include "WireReader.h"
#include "WireWriter.h"

#include <new>
#include <string.h>
#include <vector>

IMPLEMENT_DYNAMIC(CDrawObj, CObject)

CDrawObj::CDrawObj(DWORD id, int type)
    : m_dwId(id), m_nType(type), m_crColor(0), m_nWidth(1), m_nStyle(0), m_nFill(0), m_nPoints(0),
      m_pPoints(NULL), m_bCreating(FALSE)
{
    // The font is given by SetFont or a blob before a text is drawn; it
    // starts zeroed so that nothing undefined ever reaches a file.
    memset(&m_logFont, 0, sizeof(m_logFont));
}

CDrawObj::~CDrawObj() { FreePoints(); }

CDrawObj* CDrawObj::CreateByType(int type, DWORD id)
{
    switch (type) {
    case WB_LINE:
        return new (std::nothrow) CLineObj(id);
    case WB_ARROW:
        return new (std::nothrow) CArrowObj(id);
    case WB_RECT:
        return new (std::nothrow) CRectObj(id);
    case WB_RECTFILL:
        return new (std::nothrow) CRectfillObj(id);
    case WB_ROUNDRECT:
        return new (std::nothrow) CRoundrectObj(id);
    case WB_ROUNDRECTFILL:
        return new (std::nothrow) CRoundrectfillObj(id);
    case WB_ELLIPSE:
        return new (std::nothrow) CEllipseObj(id);
    case WB_ELLIPSEFILL:
        return new (std::nothrow) CEllipsefillObj(id);
    case WB_POLY:
        return new (std::nothrow) CPolyObj(id);
    case WB_TEXT:
        return new (std::nothrow) CTextObj(id);
    case WB_PEN:
        return new (std::nothrow) CPenObj(id);
    case WB_PENCIL:
        return new (std::nothrow) CPencilObj(id);
    case WB_ICON:
        return new (std::nothrow) CIconObj(id);
    default:
        return NULL;
    }
}

// ---------------------------------------------------------------- point storage

BOOL CDrawObj::AllocPoints(UINT count)
{
    FreePoints();
    POINT* p = new (std::nothrow) POINT[count ? count : 1];
    if (!p)
        return FALSE;
    memset(p, 0, sizeof(POINT) * (count ? count : 1));
    m_pPoints = p;
    m_nPoints = count;
    return TRUE;
}

void CDrawObj::FreePoints()
{
    delete[] m_pPoints;
    m_pPoints = NULL;
    m_nPoints = 0;
}

// ---------------------------------------------------------------- virtuals

void CDrawObj::CopyFrom(const CDrawObj& src)
{
    m_nType = src.m_nType;
    m_crColor = src.m_crColor;
    m_nFill = src.m_nFill;
    m_nStyle = src.m_nStyle;
    m_nWidth = src.m_nWidth;
    m_logFont = src.m_logFont;
    m_strText = src.m_strText;
    if (src.m_nPoints && src.m_pPoints && AllocPoints(src.m_nPoints))
        memcpy(m_pPoints, src.m_pPoints, sizeof(POINT) * src.m_nPoints);
}

int CDrawObj::HitHandle(POINT pt)
{
    for (UINT i = 0; m_pPoints && i < m_nPoints; ++i) {
        const POINT& p = m_pPoints[i];
        if ((LONGLONG)pt.x >= (LONGLONG)p.x - 5 && (LONGLONG)pt.x < (LONGLONG)p.x + 5 &&
            (LONGLONG)pt.y >= (LONGLONG)p.y - 5 && (LONGLONG)pt.y < (LONGLONG)p.y + 5)
            return (int)i;
    }
    return -1;
}

BOOL CDrawObj::IntersectsRect(const RECT& rc)
{
    if (!m_pPoints)
        return FALSE;
    CRect bound, out;
    GetBoundRect(&bound);
    return out.IntersectRect(&bound, &rc);
}

BOOL CDrawObj::ContainsPoint(POINT pt)
{
    if (!m_pPoints)
        return FALSE;
    CRect bound;
    GetBoundRect(&bound);
    return bound.PtInRect(pt);
}

void CDrawObj::MoveHandle(int index, SIZE offset)
{
    if (!m_pPoints || index < 0 || (UINT)index >= m_nPoints)
        return;
    POINT& p = m_pPoints[index];
    p.x = (LONG)((DWORD)p.x + (DWORD)offset.cx);
    p.y = (LONG)((DWORD)p.y + (DWORD)offset.cy);
    if (!IsRectKind() || m_nPoints < 8)
        return;
    switch (index) {
    case 1:
        m_pPoints[0].y = p.y;
        break;
    case 2:
        m_pPoints[0].y = p.y;
        m_pPoints[4].x = p.x;
        break;
    case 3:
        m_pPoints[4].x = p.x;
        break;
    case 5:
        m_pPoints[4].y = p.y;
        break;
    case 6:
        m_pPoints[0].x = p.x;
        m_pPoints[4].y = p.y;
        break;
    case 7:
        m_pPoints[0].x = p.x;
        break;
    default:
        break;
    }
    DeriveHandles();
    if (m_nType == WB_TEXT) {
        LONG h = m_pPoints[4].y - m_pPoints[0].y;
        m_logFont.lfHeight = h < 0 ? -h : h;
    }
}

void CDrawObj::Offset(SIZE offset)
{
    for (UINT i = 0; m_pPoints && i < m_nPoints; ++i) {
        m_pPoints[i].x = (LONG)((DWORD)m_pPoints[i].x + (DWORD)offset.cx);
        m_pPoints[i].y = (LONG)((DWORD)m_pPoints[i].y + (DWORD)offset.cy);
    }
}

void CDrawObj::DrawScaled(CDC*, int, int) {}

void CDrawObj::Draw(CDC*) {}

void CDrawObj::DrawHandlesScaled(CDC* pDC, int num, int den)
{
    if (!pDC || den <= 0 || !m_pPoints)
        return;
    int s = (int)((10LL * num) / (2LL * den));
    for (UINT i = 0; i < m_nPoints; ++i) {
        POINT p = ScalePoint(m_pPoints[i], num, den);
        pDC->PatBlt(p.x - s, p.y - s, 2 * s, 2 * s, DSTINVERT);
    }
}

void CDrawObj::DrawHandles(CDC* pDC)
{
    if (!pDC || !m_pPoints)
        return;
    for (UINT i = 0; i < m_nPoints; ++i)
        pDC->PatBlt(m_pPoints[i].x - 5, m_pPoints[i].y - 5, 10, 10, DSTINVERT);
}

int CDrawObj::OnRButtonUp(POINT) { return -1; }

int CDrawObj::OnRButtonDown(POINT) { return -1; }

// The rectangle kinds: a drag from one corner to the other.
int CDrawObj::OnLButtonDown(POINT pt)
{
    if (m_pPoints)
        return 0;
    if (!AllocPoints(8))
        return -1;
    m_pPoints[0] = m_pPoints[4] = pt;
    DeriveHandles();
    m_bCreating = TRUE;
    return 0;
}

int CDrawObj::OnMouseMove(POINT pt)
{
    if (!m_bCreating || !m_pPoints)
        return -1;
    m_pPoints[4] = pt;
    DeriveHandles();
    return 0;
}

int CDrawObj::OnLButtonUp(POINT pt)
{
    if (!m_bCreating || !m_pPoints)
        return -1;
    POINT a = m_pPoints[0];
    m_pPoints[0] = {a.x < pt.x ? a.x : pt.x, a.y < pt.y ? a.y : pt.y};
    m_pPoints[4] = {a.x > pt.x ? a.x : pt.x, a.y > pt.y ? a.y : pt.y};
    DeriveHandles();
    m_bCreating = FALSE;
    return 1;
}

void CDrawObj::SetRect(const RECT& rc)
{
    if (!AllocPoints(8))
        return;
    m_pPoints[0] = {rc.left, rc.top};
    m_pPoints[4] = {rc.right, rc.bottom};
    DeriveHandles();
}

void CDrawObj::SetText(LPCTSTR lpszText)
{
    // Longer texts would not survive the trip to a peer: keep the bytes
    // that fit, never half of a double-byte character.
    const char* s = lpszText ? lpszText : "";
    int n = 0;
    while (s[n]) {
        int step = (IsDBCSLeadByte((BYTE)s[n]) && s[n + 1]) ? 2 : 1;
        if (n + step > WB_MAX_TEXT_BYTES)
            break;
        n += step;
    }
    m_strText = CString(s, n);
}

void CDrawObj::SetFont(const LOGFONT& lf)
{
    m_logFont = lf;
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}

void CDrawObj::SetColor(const COLORREF& cr) { m_crColor = cr; }
void CDrawObj::SetWidth(BYTE width) { m_nWidth = width; }
void CDrawObj::SetStyle(BYTE style) { m_nStyle = style; }
void CDrawObj::SetFill(BYTE fill) { m_nFill = fill; }
DWORD CDrawObj::GetId() const { return m_dwId; }
int CDrawObj::GetType() const { return m_nType; }
LPCTSTR CDrawObj::GetText() const { return m_strText; }

void CDrawObj::GetFont(LOGFONT* plf) const
{
    if (plf)
        *plf = m_logFont;
}

COLORREF CDrawObj::GetColor() const { return m_crColor; }

static BOOL IsFilledKind(int type)
{
    return type == WB_RECTFILL || type == WB_ROUNDRECTFILL || type == WB_ELLIPSEFILL;
}

void CDrawObj::Unpack(const BYTE* blob, UINT length)
{
    if (m_nType < WB_RECT || m_nType > WB_ELLIPSEFILL || !blob)
        return;
    WireReader in(blob, length);
    RECT rc;
    if (IsFilledKind(m_nType)) {
        WB_FILL_BLOB b;
        if (length != sizeof(b) || !in.Record(b))
            return;
        m_crColor = b.color;
        m_nFill = b.fill;
        rc = {b.topLeft.x, b.topLeft.y, b.bottomRight.x, b.bottomRight.y};
    } else {
        WB_OUTLINE_BLOB b;
        if (length != sizeof(b) || !in.Record(b))
            return;
        m_crColor = b.color;
        m_nStyle = b.style;
        m_nWidth = b.width;
        rc = {b.from.x, b.from.y, b.to.x, b.to.y};
    }
    CRect n(rc);
    n.NormalizeRect();
    SetRect(n);
}

UINT CDrawObj::Pack(BYTE* blob, UINT length)
{
    if (m_nType < WB_RECT || m_nType > WB_ELLIPSEFILL)
        return 0;
    UINT size = IsFilledKind(m_nType) ? sizeof(WB_FILL_BLOB) : sizeof(WB_OUTLINE_BLOB);
    if (!blob && length == 0)
        return size;
    if (!blob || length < size || !m_pPoints || m_nPoints < 8)
        return 0;
    WireWriter out(blob, length);
    if (IsFilledKind(m_nType)) {
        WB_FILL_BLOB b = {
            m_crColor, m_nFill, {m_pPoints[0].x, m_pPoints[0].y}, {m_pPoints[4].x, m_pPoints[4].y}};
        out.Record(b);
    } else {
        WB_OUTLINE_BLOB b = {m_crColor,
                             m_nStyle,
                             m_nWidth,
                             {m_pPoints[0].x, m_pPoints[0].y},
                             {m_pPoints[4].x, m_pPoints[4].y}};
        out.Record(b);
    }
    return out.Ok() ? size : 0;
}

int CDrawObj::GetHandleCursor(int index)
{
    if (!m_pPoints || index < 0 || (UINT)index >= m_nPoints)
        return 0;
    if (m_nType == WB_ICON)
        return 0;
    if (!IsRectKind() || m_nPoints < 8)
        return 4;
    switch (index) {
    case 1:
    case 5:
        return 2;
    case 3:
    case 7:
        return 3;
    default:
        break;
    }
    LONGLONG d =
        ((LONGLONG)m_pPoints[0].y - m_pPoints[4].y) * ((LONGLONG)m_pPoints[0].x - m_pPoints[4].x);
    if (index == 0 || index == 4)
        return d >= 0 ? 4 : 5;
    return d >= 0 ? 5 : 4;
}

void CDrawObj::GetUpdateRect(RECT* prc)
{
    CRect bound;
    GetBoundRect(&bound);
    bound.NormalizeRect();
    CRect out;
    out.UnionRect(&bound, &m_rcUpdate);
    out.InflateRect(10, 10);
    if (prc)
        *prc = out;
    GetBoundRect(&m_rcUpdate);
}

void CDrawObj::GetBoundRect(RECT* prc)
{
    if (!prc)
        return;
    if (!m_pPoints || m_nPoints < 5) {
        ::SetRectEmpty(prc);
        return;
    }
    CRect rc;
    NormalisedRect(rc);
    rc.InflateRect(1, 1);
    *prc = rc;
}

void CDrawObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (BYTE)m_nType << (DWORD)m_dwId;
        UINT size = Pack(NULL, 0);
        std::vector<BYTE> blob;
        UINT length = 0;
        if (size) {
            try {
                blob.resize(size);
                length = Pack(blob.data(), size);
            } catch (const std::bad_alloc&) {
                length = 0;
            }
        }
        ar << (DWORD)length;
        if (length)
            ar.Write(blob.data(), length);
        return;
    }
    BYTE type;
    DWORD id, length;
    ar >> type >> id >> length;
    // A class carries its own kind: a record that claims another is not
    // one of ours.
    if (type != (BYTE)m_nType)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    m_dwId = id;
    if (length == 0)
        return;
    if (length > ar.GetRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    std::vector<BYTE> blob(length);
    if (ar.Read(blob.data(), length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    Unpack(blob.data(), length);
}
