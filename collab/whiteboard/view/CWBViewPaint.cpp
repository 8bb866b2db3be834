#include "CWBView.h"

#include "CWBPicture.h"
#include "CWBPictureNotice.h"
#include "WbViewScale.h"

#include <algorithm>
#include <new>

// Painting the page: the background picture, the objects, the selection's
// handles and the marks of a drag, through one bitmap.

namespace {
const COLORREF kMarkColour = 0x00DD882A;
// Where the page's picture will show once its thread has drawn it.
const COLORREF kPendingColour = RGB(232, 232, 232);
} // namespace

BOOL CWBView::OnEraseBkgnd(CDC*) { return TRUE; }

void CWBView::DropBackground()
{
    m_background.DeleteObject();
    m_bBackgroundTried = FALSE;
    m_pictureNotice = noticeNone;
    m_bAnnounce = TRUE;
    // What the picture thread draws for the page or size before is no
    // longer wanted.
    m_loader.Cancel();
    m_nPictureTicket = 0;
    m_bPictureWaiting = FALSE;
    m_readyPicture.reset();
    m_bDrawHere = FALSE;
}

void CWBView::OnDestroy()
{
    m_loader.Cancel();
    m_bPictureWaiting = FALSE;
    CScrollView::OnDestroy();
}

void CWBView::AnnounceBackgrounds()
{
    if (!m_pSettings || !m_pSettings->pfnShown)
        return;
    for (int i = 0; i < m_doc.GetPageCount(); ++i) {
        CWBPage* page = m_doc.GetPage(i);
        if (page && !page->m_strBackground.IsEmpty())
            m_pSettings->pfnShown(m_pSettings->pShownContext, this, i, page->m_strBackground);
    }
}

void CWBView::AnnounceShown()
{
    CWBPage* page = m_doc.GetPage(m_nCurPage);
    if (!m_bAnnounce || !page || !m_pSettings || !m_pSettings->pfnShown)
        return;
    m_bAnnounce = FALSE;
    m_pSettings->pfnShown(m_pSettings->pShownContext, this, m_nCurPage, page->m_strBackground);
}

BOOL CWBView::StartPicture(CDC* pDC, LPCTSTR lpszFile, int cx, int cy)
{
    CWBPictureCache::Key key;
    try {
        if (m_bDrawHere || !CWBPicture::IsJpegFile(lpszFile) ||
            !CWBPictureCache::KeyOf(lpszFile, cx, cy, &key))
            return FALSE;
    } catch (const std::bad_alloc&) {
        ::OutputDebugStringA("CWBView: no memory to ask for the page picture\n");
        return FALSE;
    }
    if (CWBPictureCache::PicturePtr found = CWBPictureCache::Shared().Find(key)) {
        UsePicture(pDC, *found, cx, cy);
        return TRUE;
    }
    m_nPictureTicket = m_hWnd ? m_loader.Request(key, m_hWnd, WM_WB_PICTURE_READY) : 0;
    m_bPictureWaiting = m_nPictureTicket != 0;
    return m_bPictureWaiting;
}

void CWBView::UsePicture(CDC* pDC, const CWBPictureCache::Picture& picture, int cx, int cy)
{
    m_background.DeleteObject();
    if (!CWBPicture::MakeBitmap(pDC, picture.pixels, picture.made, m_background))
        return;
    m_backgroundMade = picture.made;
    m_backgroundSize = SIZE{cx, cy};
    if (picture.reduced)
        m_pictureNotice = noticeReduced;
    AnnounceShown();
}

LRESULT CWBView::OnPictureReady(WPARAM wParam, LPARAM)
{
    CWBPictureLoader::Result result;
    if (!m_loader.Take((UINT)wParam, &result))
        return 0;
    m_bPictureWaiting = FALSE;
    m_nPictureTicket = 0;
    switch (result.outcome) {
    case CWBPictureLoader::outcomeShown:
        m_readyPicture = result.picture;
        break;
    case CWBPictureLoader::outcomeRefused:
        m_pictureNotice = noticeRefused;
        break;
    case CWBPictureLoader::outcomeOther:
        // Drawn here at the next painting.
        m_bDrawHere = TRUE;
        m_bBackgroundTried = FALSE;
        break;
    case CWBPictureLoader::outcomeFailed:
        break;
    }
    Invalidate(FALSE);
    return 0;
}

void CWBView::DrawBackground(CDC* pDC)
{
    CWBPage* page = m_doc.GetPage(m_nCurPage);
    if (!page || page->m_strBackground.IsEmpty())
        return;
    int cx = MulDiv64(m_nPageWidth, m_nZoomNum, m_nZoomDen),
        cy = MulDiv64(m_nPageHeight, m_nZoomNum, m_nZoomDen);
    // Shown at another zoom (the window was resized, the zoom chosen): the
    // picture is drawn anew, so that it keeps lying under the shapes.
    if (m_bBackgroundTried && (m_backgroundSize.cx != cx || m_backgroundSize.cy != cy)) {
        m_background.DeleteObject();
        m_bBackgroundTried = FALSE;
        m_loader.Cancel();
        m_bPictureWaiting = FALSE;
        m_readyPicture.reset();
    }
    if (!m_bBackgroundTried) {
        m_bBackgroundTried = TRUE;
        m_pictureNotice = noticeNone;
        m_backgroundSize = SIZE{cx, cy};
        if (!StartPicture(pDC, page->m_strBackground, cx, cy)) {
            CWBPicture picture;
            if (picture.LoadFile(page->m_strBackground)) {
                m_backgroundMade = SIZE{cx, cy};
                picture.Render(pDC, cx, cy, m_background, &m_backgroundMade);
                if (picture.WasReduced())
                    m_pictureNotice = noticeReduced;
                AnnounceShown();
            } else if (picture.IsTooLarge()) {
                m_pictureNotice = noticeRefused;
            }
        }
    }
    if (m_readyPicture) {
        UsePicture(pDC, *m_readyPicture, cx, cy);
        m_readyPicture.reset();
    }
    if (m_bPictureWaiting) {
        pDC->FillSolidRect(0, 0, cx, cy, kPendingColour);
        return;
    }
    if (!m_background.GetSafeHandle())
        return;
    CWBPicture::Show(pDC, m_background, m_backgroundMade, cx, cy);
}

void CWBView::DrawPictureNotice(CDC* pDC, const CRect& rcShown)
{
    if (m_pictureNotice == noticeNone)
        return;
    const CString text = !m_pSettings                       ? CString()
                         : m_pictureNotice == noticeRefused ? m_pSettings->strPictureRefused
                                                            : m_pSettings->strPictureReduced;
    if (text.IsEmpty()) {
        ::OutputDebugStringA("CWBView: no text was given for the page picture's notice\n");
        return;
    }
    CWBPictureNotice::Paint(pDC, rcShown, text);
}

void CWBView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CPoint scroll = GetScrollPosition();
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height()))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.SetViewportOrg(-scroll.x, -scroll.y);
    mem.FillSolidRect(scroll.x, scroll.y, client.Width(), client.Height(), RGB(255, 255, 255));
    DrawBackground(&mem);

    int cx = MulDiv64(m_nPageWidth, m_nZoomNum, m_nZoomDen),
        cy = MulDiv64(m_nPageHeight, m_nZoomNum, m_nZoomDen);
    {
        CPen pen(PS_DOT, 1, kMarkColour);
        CPen* old = mem.SelectObject(&pen);
        if (m_pSettings && m_pSettings->bRuler) {
            // Only the marks that show are drawn, however long the page.
            const int firstX = scroll.x > 0 ? scroll.x - scroll.x % 20 : 0;
            const int firstY = scroll.y > 0 ? scroll.y - scroll.y % 20 : 0;
            for (int x = firstX; x < cx && x <= scroll.x + client.Width(); x += 20) {
                mem.MoveTo(x, 0);
                mem.LineTo(x, 10);
            }
            for (int y = firstY; y < cy && y <= scroll.y + client.Height(); y += 20) {
                mem.MoveTo(0, y);
                mem.LineTo(10, y);
            }
        }
        mem.SelectObject(old);
        CPen border(PS_DOT, 2, kMarkColour);
        old = mem.SelectObject(&border);
        CGdiObject* oldBrush = mem.SelectStockObject(NULL_BRUSH);
        mem.Rectangle(0, 0, cx, cy);
        mem.SelectObject(oldBrush);
        mem.SelectObject(old);
    }

    BOOL scaled = m_nZoomNum != m_nZoomDen;
    if (CWBPage* page = m_doc.GetPage(m_nCurPage)) {
        for (POSITION pos = page->GetHeadPosition(); pos;) {
            CDrawObj* obj = page->GetNext(pos);
            scaled ? obj->DrawScaled(&mem, m_nZoomNum, m_nZoomDen) : obj->Draw(&mem);
        }
    }
    if (m_pCurObj && m_nState == stateCreating)
        scaled ? m_pCurObj->DrawScaled(&mem, m_nZoomNum, m_nZoomDen) : m_pCurObj->Draw(&mem);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CDrawObj* obj = (CDrawObj*)m_selection.GetNext(pos);
        obj->DrawHandlesScaled(&mem, m_nZoomNum, m_nZoomDen);
    }
    if (m_nState == stateSelecting || m_nState == stateErasing) {
        CPen pen(PS_DOT, 1, 0x00FF0000);
        CPen* old = mem.SelectObject(&pen);
        CGdiObject* oldBrush = mem.SelectStockObject(NULL_BRUSH);
        CPoint a(MulDiv64(m_ptStart.x, m_nZoomNum, m_nZoomDen),
                 MulDiv64(m_ptStart.y, m_nZoomNum, m_nZoomDen));
        CPoint b(MulDiv64(m_ptLast.x, m_nZoomNum, m_nZoomDen),
                 MulDiv64(m_ptLast.y, m_nZoomNum, m_nZoomDen));
        mem.Rectangle(CRect(a, b));
        mem.SelectObject(oldBrush);
        mem.SelectObject(old);
    }
    DrawPictureNotice(&mem, CRect(scroll, client.Size()));
    pDC->BitBlt(scroll.x, scroll.y, client.Width(), client.Height(), &mem, scroll.x, scroll.y,
                SRCCOPY);
    mem.SelectObject(oldBitmap);
}
