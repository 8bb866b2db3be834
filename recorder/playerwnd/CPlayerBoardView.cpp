#include "CPlayerBoardView.h"

#include "CWBChange.h"
#include "CWBPicture.h"
#include "CWBPictureNotice.h"
#include "IBoardBackgrounds.h"
#include "PlayerMessages.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace caskel {

namespace {
// Where the page's picture will show once its thread has drawn it.
const COLORREF kPendingColour = RGB(232, 232, 232);
// The player has no language files: its texts are its own.
const char kPictureRefused[] = "此页的图片声称的像素过多（或多于它的文件所含），不予显示";
const char kPictureReduced[] = "此页的图片过大，以较少的像素显示";
// The cache's name for a picture the recording holds; its bytes tell
// one from another.
const char kCacheName[] = "recorded page picture";
} // namespace

WBViewSettings::WBViewSettings() : zoomNum(100), zoomDen(100), frame(nullptr), backgrounds(nullptr)
{
    std::memset(&font, 0, sizeof font);
    font.lfHeight = -15;
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "宋体");
}

IMPLEMENT_DYNCREATE(CWBView, CScrollView)

BEGIN_MESSAGE_MAP(CWBView, CScrollView)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PLAY_BOARDPICTURE, OnPictureReady)
END_MESSAGE_MAP()

CWBView::CWBView()
    : m_settings(nullptr), m_viewId(0), m_currentPage(0), m_pageSize{0, 0}, m_pageBitmapTried(false)
{}

CWBView::~CWBView() {}

BOOL CWBView::Open(CWnd* parent, WBViewSettings* settings, uint32_t viewId, const std::string& name,
                   SIZE pageSize, int pageCount)
{
    if (!parent || !settings || pageCount <= 0 || pageSize.cx <= 0 || pageSize.cy <= 0)
        return FALSE;
    if (!m_document.CreateBlank(pageCount, 0))
        return FALSE;
    m_document.SetPageSize(pageSize);
    m_settings = settings;
    m_viewId = viewId;
    m_name = name;
    m_pageSize = pageSize;
    CRect rc;
    parent->GetClientRect(&rc);
    if (!Create(NULL, NULL, WS_CHILD | WS_HSCROLL | WS_VSCROLL, rc, parent, 0))
        return FALSE;
    Rescale();
    return TRUE;
}

void CWBView::Rescale()
{
    DropPageBitmap();
    if (!m_hWnd || !m_settings)
        return;
    CSize total(::MulDiv(m_pageSize.cx, m_settings->zoomNum, m_settings->zoomDen),
                ::MulDiv(m_pageSize.cy, m_settings->zoomNum, m_settings->zoomDen));
    SetScrollSizes(MM_TEXT, total, CSize(50, 50), CSize(10, 10));
    Invalidate(TRUE);
}

CRect CWBView::DocToClient(const RECT& rc) const
{
    const int num = m_settings ? m_settings->zoomNum : 100;
    const int den = m_settings ? m_settings->zoomDen : 100;
    CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
    return CRect(::MulDiv(rc.left, num, den) - scroll.x, ::MulDiv(rc.top, num, den) - scroll.y,
                 ::MulDiv(rc.right, num, den) - scroll.x, ::MulDiv(rc.bottom, num, den) - scroll.y);
}

BOOL CWBView::ApplyChange(const BYTE* record, UINT length)
{
    if (!record || length == 0)
        return FALSE;
    CWBChange::Result result;
    CRect removed;
    bool erase = true;
    BOOL ok =
        CWBChange::Apply(m_document, record, length, m_currentPage, result, [&](CDrawObj* obj) {
            RECT r;
            obj->GetUpdateRect(&r);
            removed.UnionRect(removed, &r);
        });
    if (!ok || !result.touchedCurrent || !m_hWnd)
        return ok;
    CRect area = result.redraw;
    if (result.action == CWBChange::actionDelete) {
        // What was taken away is drawn over without erasing first.
        area.UnionRect(area, removed);
        erase = false;
    }
    area.InflateRect(2, 2);
    CRect client = DocToClient(area);
    InvalidateRect(&client, erase);
    return ok;
}

int CWBView::SetPage(int index)
{
    if (index < 0 || index >= m_document.GetPageCount() || index == m_currentPage)
        return 0;
    m_currentPage = index;
    DropPageBitmap();
    if (m_hWnd)
        Invalidate(TRUE);
    return 1;
}

void CWBView::DropPageBitmap()
{
    m_pageBitmap.DeleteObject();
    m_pageBitmapTried = false;
    m_notice = noticeNone;
    // What the picture thread draws for the page or zoom before is no
    // longer wanted.
    m_loader.Cancel();
    m_pictureTicket = 0;
    m_pictureWaiting = false;
    m_readyPicture.reset();
    m_drawHere = false;
}

void CWBView::OnDestroy()
{
    m_loader.Cancel();
    m_pictureWaiting = false;
    CScrollView::OnDestroy();
}

LRESULT CWBView::OnPictureReady(WPARAM wParam, LPARAM)
{
    CWBPictureLoader::Result result;
    if (!m_loader.Take(static_cast<UINT>(wParam), &result))
        return 0;
    m_pictureWaiting = false;
    m_pictureTicket = 0;
    switch (result.outcome) {
    case CWBPictureLoader::outcomeShown:
        m_readyPicture = result.picture;
        break;
    case CWBPictureLoader::outcomeRefused:
        m_notice = noticeRefused;
        break;
    case CWBPictureLoader::outcomeOther:
        // Drawn here at the next painting.
        m_drawHere = true;
        m_pageBitmapTried = false;
        break;
    case CWBPictureLoader::outcomeFailed:
        ::OutputDebugStringA("CWBView: the recorded page picture could not be drawn\n");
        break;
    }
    Invalidate(FALSE);
    return 0;
}

BOOL CWBView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0x80, 0x80, 0x80));
    return TRUE;
}

void CWBView::StartPicture(CDC* pDC, int cx, int cy)
{
    std::vector<uint8_t> bytes;
    if (!m_settings || !m_settings->backgrounds ||
        !m_settings->backgrounds->ReadBackground(m_viewId, static_cast<uint32_t>(m_currentPage),
                                                 &bytes) ||
        bytes.empty())
        return;
    if (!m_drawHere && CWBPicture::Examine(bytes.data(), static_cast<DWORD>(bytes.size())) ==
                           CWBPicture::KIND_JPEG) {
        CWBPictureCache::Key key;
        try {
            key = CWBPictureCache::KeyOfBytes(kCacheName, bytes, cx, cy);
        } catch (const std::bad_alloc&) {
            ::OutputDebugStringA("CWBView: no memory to ask for the page picture\n");
            return;
        }
        if (CWBPictureCache::PicturePtr found = CWBPictureCache::Shared().Find(key)) {
            UsePicture(pDC, *found);
            return;
        }
        m_pictureTicket =
            m_hWnd ? m_loader.Request(key, std::move(bytes), m_hWnd, WM_PLAY_BOARDPICTURE) : 0;
        m_pictureWaiting = m_pictureTicket != 0;
        if (m_pictureWaiting)
            return;
        ::OutputDebugStringA("CWBView: no picture thread: the page picture is drawn here\n");
    }
    CWBPicture picture;
    if (picture.Load(bytes.data(), static_cast<DWORD>(bytes.size()))) {
        m_pageBitmapMade = SIZE{cx, cy};
        picture.Render(pDC, cx, cy, m_pageBitmap, &m_pageBitmapMade);
        if (picture.WasReduced())
            m_notice = noticeReduced;
    } else if (picture.IsTooLarge()) {
        m_notice = noticeRefused;
    }
}

void CWBView::UsePicture(CDC* pDC, const CWBPictureCache::Picture& picture)
{
    m_pageBitmap.DeleteObject();
    if (!CWBPicture::MakeBitmap(pDC, picture.pixels, picture.made, m_pageBitmap))
        return;
    m_pageBitmapMade = picture.made;
    if (picture.reduced)
        m_notice = noticeReduced;
}

void CWBView::DrawPage(CDC* pDC, int cx, int cy)
{
    if (!m_pageBitmapTried) {
        m_pageBitmapTried = true;
        m_notice = noticeNone;
        StartPicture(pDC, cx, cy);
    }
    if (m_readyPicture) {
        UsePicture(pDC, *m_readyPicture);
        m_readyPicture.reset();
    }
    if (m_pictureWaiting) {
        pDC->FillSolidRect(0, 0, cx, cy, kPendingColour);
        return;
    }
    if (!m_pageBitmap.GetSafeHandle()) {
        pDC->FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
        return;
    }
    CWBPicture::Show(pDC, m_pageBitmap, m_pageBitmapMade, cx, cy);
}

void CWBView::DrawNotice(CDC* pDC, const CRect& shown)
{
    if (m_notice == noticeNone)
        return;
    CWBPictureNotice::Paint(pDC, shown,
                            m_notice == noticeRefused ? kPictureRefused : kPictureReduced);
}

void CWBView::OnDraw(CDC* pDC)
{
    if (!m_settings)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    const int num = m_settings->zoomNum, den = m_settings->zoomDen;
    const int cx = ::MulDiv(m_pageSize.cx, num, den), cy = ::MulDiv(m_pageSize.cy, num, den);
    CPoint scroll = GetScrollPosition();
    // Everything is drawn off the screen first and copied in one step.
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height()))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.SetViewportOrg(-scroll.x, -scroll.y);
    mem.FillSolidRect(scroll.x, scroll.y, client.Width(), client.Height(), RGB(0x80, 0x80, 0x80));
    DrawPage(&mem, cx, cy);
    if (CWBPage* page = m_document.GetPage(m_currentPage)) {
        for (POSITION pos = page->GetHeadPosition(); pos;) {
            CDrawObj* obj = page->GetNext(pos);
            if (num == den)
                obj->Draw(&mem);
            else
                obj->DrawScaled(&mem, num, den);
        }
    }
    DrawNotice(&mem, CRect(scroll, client.Size()));
    mem.SetViewportOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBitmap);
}

} // namespace caskel
