#include "CWBView.h"

#include "CWBChange.h"
#include "WbViewScale.h"

IMPLEMENT_DYNCREATE(CWBView, CScrollView)

BEGIN_MESSAGE_MAP(CWBView, CScrollView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_WB_TEXT_DONE, OnTextDone)
    ON_MESSAGE(WM_WB_PICTURE_READY, OnPictureReady)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const int kMaxFitZoom = 400;
} // namespace

CWBView::CWBView()
    : m_dwStoredId((DWORD)-1), m_dwDocId(0), m_bOpenedHere(FALSE), m_pSettings(NULL), m_nCurPage(0),
      m_nPageWidth(600), m_nPageHeight(800), m_nState(stateNone), m_pCurObj(NULL), m_nHandle(-1),
      m_bBackgroundTried(FALSE), m_bEditRight(TRUE), m_nZoomNum(100), m_nZoomDen(100)
{}

CWBView::~CWBView()
{
    delete m_pCurObj;
    m_pCurObj = NULL;
    m_selection.RemoveAll();
    m_doc.Clear();
}

BOOL CWBView::CreateView(CWnd* pParent, UINT nID, WB_SETTINGS* pSettings)
{
    m_pSettings = pSettings;
    SIZE size;
    m_doc.GetPageSize(&size);
    m_nPageWidth = size.cx;
    m_nPageHeight = size.cy;
    CRect rc;
    if (pParent)
        pParent->GetClientRect(&rc);
    if (!Create(NULL, NULL, WS_CHILD | WS_VSCROLL, rc, pParent, nID))
        return FALSE;
    UpdateZoom();
    ResetForTool(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- coordinates

void CWBView::UpdateZoom()
{
    SIZE page;
    m_doc.GetPageSize(&page);
    m_nPageWidth = page.cx;
    m_nPageHeight = page.cy;
    m_nZoomDen = m_pSettings && m_pSettings->zoomDen > 0 ? m_pSettings->zoomDen : 100;
    int num = m_pSettings ? m_pSettings->zoomNum : 100;
    if (num <= 0) {
        CRect rc;
        if (m_hWnd)
            GetClientRect(&rc);
        num = m_nPageWidth > 0 ? (int)((double)rc.Width() * 100 / m_nPageWidth) : 100;
        if (num < 1)
            num = 1;
        // A narrow page is not blown up beyond the largest zoom offered.
        if (num > kMaxFitZoom)
            num = kMaxFitZoom;
    }
    m_nZoomNum = num;
    if (m_hWnd) {
        CSize total(MulDiv64(m_nPageWidth, m_nZoomNum, m_nZoomDen),
                    MulDiv64(m_nPageHeight, m_nZoomNum, m_nZoomDen));
        SetScrollSizes(MM_TEXT, total, CSize(50, 50), CSize(10, 10));
    }
}

void CWBView::Rescale()
{
    UpdateZoom();
    DropBackground();
    if (m_hWnd)
        Invalidate(FALSE);
}

CPoint CWBView::ClientToDoc(CPoint pt) const
{
    CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
    return CPoint(MulDiv64(pt.x + scroll.x, m_nZoomDen, m_nZoomNum),
                  MulDiv64(pt.y + scroll.y, m_nZoomDen, m_nZoomNum));
}

CPoint CWBView::DocToClient(CPoint pt) const
{
    CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
    return CPoint(MulDiv64(pt.x, m_nZoomNum, m_nZoomDen) - scroll.x,
                  MulDiv64(pt.y, m_nZoomNum, m_nZoomDen) - scroll.y);
}

CRect CWBView::DocToClient(const RECT& rc) const
{
    return CRect(DocToClient(CPoint(rc.left, rc.top)), DocToClient(CPoint(rc.right, rc.bottom)));
}

void CWBView::InvalidateDoc(const RECT& rcDoc, BOOL bErase)
{
    if (!m_hWnd || ::IsRectEmpty(&rcDoc))
        return;
    CRect rc = DocToClient(rcDoc);
    rc.NormalizeRect();
    rc.InflateRect(1, 1);
    InvalidateRect(&rc, bErase);
}

void CWBView::InvalidateObject(CDrawObj* pObj)
{
    if (!pObj)
        return;
    CRect rc;
    pObj->GetUpdateRect(&rc);
    InvalidateDoc(rc);
}

// ---------------------------------------------------------------- state

void CWBView::ResetForTool(BOOL bClearSelection)
{
    if (m_nState == stateCreating)
        Commit();
    if (bClearSelection && (!m_pSettings || m_pSettings->tool != 2))
        ClearSelection();
    int tool = m_pSettings ? m_pSettings->tool : 0;
    if (tool == 1) {
        DeleteSelection();
        m_nState = stateEraseIdle;
    } else if (tool == 2) {
        m_nState = stateSelectIdle;
    } else {
        m_nState = stateDrawIdle;
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CWBView::SetEditRight(BOOL bRight)
{
    if (bRight == m_bEditRight)
        return;
    if (!bRight) {
        // What the user was doing ends as his release would have ended it.
        CPoint pt = m_ptLast;
        switch (m_nState) {
        case stateCreating:
            Commit();
            break;
        case stateDragHandle:
            EndResize(pt);
            break;
        case stateMoving:
            EndMove(pt);
            break;
        case stateSelecting:
        case stateErasing:
            if (GetCapture() == this)
                ReleaseCapture();
            Invalidate(FALSE);
            break;
        default:
            break;
        }
        m_bEditRight = FALSE;
        m_nState = stateNone;
        return;
    }
    m_bEditRight = TRUE;
    ResetForTool(FALSE);
}

BOOL CWBView::SetCurrentPage(int nPage)
{
    if (nPage < 0 || nPage >= m_doc.GetPageCount() || nPage == m_nCurPage)
        return FALSE;
    if (m_nState == stateCreating)
        CancelCreation();
    m_pCurObj = NULL;
    if (m_nState == stateDragHandle || m_nState == stateMoving)
        m_nState = stateSelectIdle;
    m_nCurPage = nPage;
    DropBackground();
    m_selection.RemoveAll();
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

int CWBView::ApplyChange(const BYTE* pRecord, UINT nLength)
{
    CWBChange::Result result;
    auto onRemove = [this](CDrawObj* obj) {
        POSITION at = m_selection.Find(obj);
        if (at)
            m_selection.RemoveAt(at);
        // A peer deleted what is being dragged here: the drag ends.
        if (obj == m_pCurObj && m_nState == stateDragHandle) {
            m_pCurObj = NULL;
            if (GetCapture() == this)
                ReleaseCapture();
            m_nState = stateSelectIdle;
        }
    };
    if (!CWBChange::Apply(m_doc, pRecord, nLength, m_nCurPage, result, onRemove))
        return 0;
    if (result.touchedCurrent)
        InvalidateDoc(result.redraw, result.action == CWBChange::actionMove);
    return result.refused;
}

BOOL CWBView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    sizeScroll.cx = 0;
    int before = GetScrollPosition().y;
    BOOL moved = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    int after = GetScrollPosition().y;
    if (bDoScroll && after != before && GetParent()) {
        if (m_pSettings)
            m_pSettings->nScrollPos = after / 10;
        GetParent()->PostMessage(WM_WB_SCROLLED, (WPARAM)(after / 10));
    }
    return moved;
}

void CWBView::ApplyScrollPos(int nPos)
{
    if (m_hWnd)
        ScrollToPosition(CPoint(0, nPos * 10));
}

void CWBView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    if (m_pSettings && m_pSettings->zoomNum <= 0)
        UpdateZoom();
}
