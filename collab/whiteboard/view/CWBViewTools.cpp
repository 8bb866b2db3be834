#include "CWBView.h"

#include "CIconObj.h"
#include "CWBChange.h"
#include "WbViewScale.h"

// The tools at work: creating an object by the mouse, resizing, moving,
// choosing and erasing, the keys of the page and its cursors.

namespace {
const UINT kStampIcon = 136;
// The program's cursors of the page: drawing, and choosing or erasing; the
// system's cross and arrow where a program carries none.
const UINT kDrawCursor = 518;
const UINT kPointCursor = 520;

HCURSOR PageCursor(UINT id, LPCSTR fallback)
{
    HCURSOR cursor = NULL;
    if (HINSTANCE module = AfxGetResourceHandle())
        cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(id));
    if (!cursor)
        cursor = ::LoadCursorA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(id));
    return cursor ? cursor : ::LoadCursor(NULL, fallback);
}

// The object type each drawing tool makes.
int TypeOfTool(int tool)
{
    static const int types[16] = {0,
                                  0,
                                  0,
                                  WB_ICON,
                                  WB_LINE,
                                  WB_ARROW,
                                  WB_RECT,
                                  WB_RECTFILL,
                                  WB_ROUNDRECT,
                                  WB_ROUNDRECTFILL,
                                  WB_ELLIPSE,
                                  WB_ELLIPSEFILL,
                                  WB_TEXT,
                                  WB_POLY,
                                  WB_PEN,
                                  WB_PENCIL};
    return tool >= 0 && tool < 16 ? types[tool] : 0;
}
} // namespace

CDrawObj* CWBView::CreateToolObject(CPoint ptDoc)
{
    int tool = m_pSettings ? m_pSettings->tool : 0;
    CDrawObj* obj = CDrawObj::CreateByType(TypeOfTool(tool), CWBDocument::NewObjectId());
    if (!obj)
        return NULL;
    obj->SetColor(m_pSettings->color);
    obj->SetWidth(m_pSettings->width);
    obj->SetStyle(m_pSettings->style);
    obj->SetFill(m_pSettings->fill);
    if (obj->GetType() == WB_ICON)
        static_cast<CIconObj*>(obj)->SetIcon(kStampIcon, ptDoc);
    if (obj->GetType() == WB_TEXT) {
        LOGFONTA lf = m_pSettings->font;
        if (m_nZoomNum != m_nZoomDen)
            lf.lfHeight = MulDiv64(lf.lfHeight, m_nZoomNum, m_nZoomDen);
        m_textEdit.Open(this, DocToClient(ptDoc), lf, m_pSettings->color);
    }
    return obj;
}

void CWBView::Commit()
{
    if (GetCapture() == this)
        ReleaseCapture();
    CDrawObj* obj = m_pCurObj;
    m_pCurObj = NULL;
    m_nState = stateDrawIdle;
    if (!obj)
        return;
    if (obj->GetType() == WB_TEXT) {
        CString text = m_textEdit.GetTextNow();
        CRect rc;
        if (m_textEdit.m_hWnd) {
            m_textEdit.GetWindowRect(&rc);
            ScreenToClient(&rc);
        }
        m_textEdit.Close();
        if (text.IsEmpty()) {
            delete obj;
            return;
        }
        obj->SetFont(m_pSettings->font);
        obj->SetText(text);
        obj->SetRect(CRect(ClientToDoc(rc.TopLeft()), ClientToDoc(rc.BottomRight())));
    }
    if (!m_doc.AddObject(m_nCurPage, obj)) {
        delete obj;
        return;
    }
    std::vector<BYTE> rec;
    if (CWBChange::BuildAdd(rec, m_nCurPage, obj))
        SendRecord(rec);
    InvalidateObject(obj);
}

void CWBView::CancelCreation()
{
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_pCurObj) {
        InvalidateObject(m_pCurObj);
        delete m_pCurObj;
        m_pCurObj = NULL;
    }
    m_textEdit.Close();
    m_nState = stateDrawIdle;
}

void CWBView::HandleResult(int nResult)
{
    if (nResult == 1)
        Commit();
    else if (nResult == -1)
        CancelCreation();
    else if (m_pCurObj)
        InvalidateObject(m_pCurObj);
}

void CWBView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bEditRight || !m_pSettings)
        return;
    CPoint pt = ClientToDoc(point);
    int tool = m_pSettings->tool;
    if (tool == 1) {
        SetCapture();
        m_ptStart = m_ptLast = pt;
        m_nState = stateErasing;
    } else if (tool == 2) {
        SetCapture();
        m_ptStart = m_ptLast = pt;
        BOOL ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (nFlags & MK_CONTROL);
        m_nState = stateSelecting;
        if (!ctrl) {
            for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
                CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
                int h = obj->HitHandle(pt);
                if (h >= 0) {
                    m_pCurObj = obj;
                    m_nHandle = h;
                    m_nState = stateDragHandle;
                    return;
                }
            }
            for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
                CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
                if (obj->ContainsPoint(pt)) {
                    m_nState = stateMoving;
                    return;
                }
            }
        }
    } else if (tool >= 3 && tool <= 15) {
        if (!m_pCurObj || m_nState != stateCreating) {
            delete m_pCurObj;
            m_pCurObj = CreateToolObject(pt);
            if (!m_pCurObj)
                return;
            m_nState = stateCreating;
            if (tool == 12)
                return;
            int r = m_pCurObj->OnLButtonDown(pt);
            if (r == 1)
                Commit();
            else if (r == -1)
                CancelCreation();
            else
                SetCapture();
            return;
        }
        HandleResult(m_pCurObj->OnLButtonDown(pt));
    }
    Invalidate(FALSE);
}

void CWBView::OnMouseMove(UINT, CPoint point)
{
    if (!m_bEditRight || !m_pSettings)
        return;
    CPoint pt = ClientToDoc(point);
    switch (m_nState) {
    case stateDragHandle:
        if (m_pCurObj) {
            m_pCurObj->MoveHandle(m_nHandle, pt - m_ptLast);
            m_ptLast = pt;
            InvalidateObject(m_pCurObj);
        }
        break;
    case stateMoving:
        for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
            CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
            obj->Offset(pt - m_ptLast);
            InvalidateObject(obj);
        }
        m_ptLast = pt;
        break;
    case stateSelecting:
    case stateErasing:
        m_ptLast = pt;
        Invalidate(FALSE);
        break;
    case stateCreating:
        if (m_pCurObj)
            HandleResult(m_pCurObj->OnMouseMove(pt));
        break;
    default:
        break;
    }
}

void CWBView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bEditRight || !m_pSettings)
        return;
    CPoint pt = ClientToDoc(point);
    switch (m_nState) {
    case stateErasing: {
        ReleaseCapture();
        CRect rc(m_ptStart, pt);
        rc.NormalizeRect();
        rc.InflateRect(1, 1);
        EraseInRect(rc);
        m_nState = stateEraseIdle;
        Invalidate(FALSE);
        break;
    }
    case stateDragHandle:
        EndResize(pt);
        m_nState = stateSelectIdle;
        break;
    case stateMoving:
        EndMove(pt);
        m_nState = stateSelectIdle;
        break;
    case stateSelecting: {
        ReleaseCapture();
        CRect rc(m_ptStart, pt);
        rc.NormalizeRect();
        rc.InflateRect(1, 1);
        BOOL ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (nFlags & MK_CONTROL);
        SelectInRect(rc, ctrl);
        m_nState = stateSelectIdle;
        Invalidate(FALSE);
        break;
    }
    case stateCreating:
        if (m_pCurObj && m_pCurObj->GetType() != WB_TEXT)
            HandleResult(m_pCurObj->OnLButtonUp(pt));
        break;
    default:
        if (m_pSettings->tool == 2)
            m_nState = stateSelectIdle;
        break;
    }
}

void CWBView::OnRButtonDown(UINT, CPoint point)
{
    if (!m_bEditRight || m_nState != stateCreating || !m_pCurObj || m_pCurObj->GetType() == WB_TEXT)
        return;
    HandleResult(m_pCurObj->OnRButtonDown(ClientToDoc(point)));
}

void CWBView::OnRButtonUp(UINT, CPoint point)
{
    if (!m_bEditRight || m_nState != stateCreating || !m_pCurObj || m_pCurObj->GetType() == WB_TEXT)
        return;
    HandleResult(m_pCurObj->OnRButtonUp(ClientToDoc(point)));
}

LRESULT CWBView::OnTextDone(WPARAM, LPARAM)
{
    if (m_nState == stateCreating && m_pCurObj && m_pCurObj->GetType() == WB_TEXT)
        Commit();
    return 0;
}

void CWBView::EndResize(CPoint ptDoc)
{
    if (GetCapture() == this)
        ReleaseCapture();
    CDrawObj* obj = m_pCurObj;
    m_pCurObj = NULL;
    if (!obj)
        return;
    obj->MoveHandle(m_nHandle, ptDoc - m_ptLast);
    m_ptLast = ptDoc;
    InvalidateObject(obj);
    std::vector<BYTE> rec;
    if (CWBChange::BuildResize(rec, m_nCurPage, obj->GetId(), m_nHandle, ptDoc - m_ptStart))
        SendRecord(rec);
}

void CWBView::EndMove(CPoint ptDoc)
{
    if (GetCapture() == this)
        ReleaseCapture();
    std::vector<DWORD> ids;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        ids.push_back(((CDrawObj*)m_selection.GetNext(pos))->GetId());
    std::vector<BYTE> rec;
    if (!ids.empty() &&
        CWBChange::BuildMove(rec, m_nCurPage, ptDoc - m_ptStart, ids.data(), (int)ids.size()))
        SendRecord(rec);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
        obj->Offset(ptDoc - m_ptLast);
        InvalidateObject(obj);
    }
    m_ptLast = ptDoc;
}

BOOL CWBView::IsSelected(CDrawObj* pObj) const { return m_selection.Find(pObj) != NULL; }

void CWBView::ClearSelection()
{
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        InvalidateObject((CDrawObj*)m_selection.GetNext(pos));
    m_selection.RemoveAll();
}

void CWBView::SelectInRect(CRect rc, BOOL bCtrl)
{
    CWBPage* page = m_doc.GetPage(m_nCurPage);
    if (!page)
        return;
    BOOL click = rc.Width() < 3 + 2 && rc.Height() < 3 + 2;
    if (bCtrl) {
        for (POSITION pos = page->GetHeadPosition(); pos;) {
            CDrawObj* obj = page->GetNext(pos);
            if (!obj->IntersectsRect(rc))
                continue;
            POSITION at = m_selection.Find(obj);
            if (at)
                m_selection.RemoveAt(at);
            else
                m_selection.AddTail(obj);
            InvalidateObject(obj);
        }
        return;
    }
    ClearSelection();
    for (POSITION pos = page->GetHeadPosition(); pos;) {
        CDrawObj* obj = page->GetNext(pos);
        if (obj->IntersectsRect(rc)) {
            m_selection.AddTail(obj);
            InvalidateObject(obj);
            if (click)
                break;
        }
    }
}

void CWBView::EraseInRect(CRect rc)
{
    ClearSelection();
    SelectInRect(rc, FALSE);
    DeleteSelection();
}

void CWBView::DeleteSelection()
{
    if (m_selection.IsEmpty())
        return;
    std::vector<DWORD> ids;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        ids.push_back(((CDrawObj*)m_selection.GetNext(pos))->GetId());
    std::vector<BYTE> rec;
    if (CWBChange::BuildDelete(rec, m_nCurPage, ids.data(), (int)ids.size()))
        SendRecord(rec);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
        if (!obj)
            continue;
        InvalidateObject(obj);
        CDrawObj* removed = m_doc.RemoveObject(m_nCurPage, obj->GetId());
        // Two objects may share an id: the one taken off is deleted.
        if (removed && removed != obj) {
            POSITION other = m_selection.Find(removed);
            if (other)
                m_selection.SetAt(other, NULL);
        }
        delete removed;
    }
    m_selection.RemoveAll();
}

BOOL CWBView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_bEditRight) {
        if (pMsg->wParam == VK_ESCAPE && m_nState == stateCreating) {
            CancelCreation();
            return TRUE;
        }
        if (pMsg->wParam == VK_DELETE && m_nState != stateCreating && !m_selection.IsEmpty()) {
            DeleteSelection();
            return TRUE;
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

BOOL CWBView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CScrollView::OnSetCursor(pWnd, nHitTest, message);
    LPCSTR cursor = IDC_ARROW;
    UINT own = 0; // a cursor of the program's, in place of cursor
    static const LPCSTR handleCursors[6] = {IDC_ARROW,  IDC_ARROW,    IDC_SIZENS,
                                            IDC_SIZEWE, IDC_SIZENWSE, IDC_SIZENESW};
    switch (m_nState) {
    case stateNone:
        break;
    case stateDrawIdle:
    case stateCreating:
        own = kDrawCursor;
        cursor = IDC_CROSS;
        break;
    case stateDragHandle:
        if (m_pCurObj)
            cursor = handleCursors[m_pCurObj->GetHandleCursor(m_nHandle) % 6];
        break;
    case stateMoving:
        cursor = IDC_SIZEALL;
        break;
    default: {
        own = kPointCursor;
        cursor = IDC_UPARROW;
        if (m_nState == stateSelectIdle && !(GetKeyState(VK_CONTROL) & 0x8000)) {
            CPoint pt;
            GetCursorPos(&pt);
            ScreenToClient(&pt);
            pt = ClientToDoc(pt);
            for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
                CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
                int h = obj->HitHandle(pt);
                if (h >= 0) {
                    own = 0;
                    cursor = handleCursors[obj->GetHandleCursor(h) % 6];
                    break;
                }
                if (obj->ContainsPoint(pt)) {
                    own = 0;
                    cursor = IDC_SIZEALL;
                    break;
                }
            }
        }
        break;
    }
    }
    ::SetCursor(own ? PageCursor(own, cursor) : ::LoadCursor(NULL, cursor));
    return TRUE;
}
