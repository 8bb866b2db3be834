// The board records between the participants: the frame's changes sent, a
// peer's applied, and the state a recording opens its documents from.
#include "CWBFrame.h"

#include "CScopedLock.h"
#include "WbFrameLimits.h"
#include "WireWriter.h"

#include <algorithm>
#include <string>
#include <stdlib.h>
#include <vector>

namespace {
// The zoom a peer may set: fitting the page to the window, or a percentage
// within what the offered list and the player allow.
const int kFitZoom = 0, kMinZoom = 25, kMaxZoom = 400;
} // namespace

void CWBFrame::Emit(const BYTE* data, size_t length)
{
    if (m_pfnSend && data && length)
        m_pfnSend(data, length, m_pSendContext);
}

BOOL CWBFrame::ReservePacket(size_t length)
{
    if (length <= m_nPacketCapacity)
        return TRUE;
    free(m_pPacket);
    m_pPacket = (BYTE*)malloc(length);
    m_nPacketCapacity = m_pPacket ? length : 0;
    return m_pPacket != NULL;
}

void CWBFrame::ChangeThunk(void* pContext, CWBView* pView, const BYTE* pRecord, UINT nLength)
{
    if (pContext)
        static_cast<CWBFrame*>(pContext)->SendChange(pView, pRecord, nLength);
}

void CWBFrame::SendChange(CWBView* pView, const BYTE* pChange, UINT nLength)
{
    if (!pView || !pChange || nLength == 0 || nLength > 0xFFFF)
        return;
    CScopedLock lock(&m_packetLock);
    const size_t size = CWBPacket::ChangeSize(nLength);
    if (!ReservePacket(size))
        return;
    WireWriter w(m_pPacket, size);
    if (CWBPacket::WriteChange(w, pView->GetDocId(), pChange, nLength))
        Emit(m_pPacket, w.Offset());
}

void CWBFrame::SendDocumentOpened(CWBView* pView, BYTE openedHere, BYTE uploadFlag,
                                  LPCTSTR lpszServer, LPCTSTR lpszStored)
{
    if (!pView)
        return;
    const WB_PACKET p = OpenedPacket(pView, openedHere, uploadFlag, lpszServer, lpszStored);
    CScopedLock lock(&m_packetLock);
    const size_t length =
        CWBPacket::OpenedSize(p.title.c_str(), p.server.c_str(), p.stored.c_str());
    if (!ReservePacket(length))
        return;
    WireWriter w(m_pPacket, length);
    if (CWBPacket::WriteOpened(w, p))
        Emit(m_pPacket, w.Offset());
}

WB_PACKET CWBFrame::OpenedPacket(CWBView* pView, BYTE openedHere, BYTE uploadFlag,
                                 LPCTSTR lpszServer, LPCTSTR lpszStored)
{
    WB_PACKET p;
    p.kind = WBP_OPENED;
    p.doc = pView->GetDocId();
    CSize size = pView->GetPageSize();
    p.width = size.cx;
    p.height = size.cy;
    p.pages = pView->GetPageCount();
    p.backgrounds = std::min(pView->GetDocument().CountBackgrounds(), 255);
    p.openedHere = openedHere;
    p.uploadFlag = uploadFlag;
    p.title = (LPCTSTR)pView->GetTitle();
    p.server = lpszServer ? lpszServer : "";
    p.stored = lpszStored ? lpszStored : "";
    return p;
}

void CWBFrame::WriteBoardState(WB_SEND_CALLBACK fn, void* context)
{
    if (!fn || !m_pViews)
        return;
    // Each open document as if it opened now: its page size and pages, its
    // objects page by page and the page it shows; then the zoom and the
    // document shown. The transfer fields stay empty: nobody fetches pages
    // through this copy.
    std::vector<BYTE> rec;
    for (int i = 0; i < m_pViews->GetViewCount(); ++i) {
        CWBView* view = m_pViews->GetViewAt(i);
        if (!view)
            continue;
        const WB_PACKET opened = OpenedPacket(view, (BYTE)view->m_bOpenedHere, 0, NULL, NULL);
        rec.resize(CWBPacket::OpenedSize(opened.title.c_str(), opened.server.c_str(),
                                         opened.stored.c_str()));
        WireWriter open(rec.data(), rec.size());
        if (!CWBPacket::WriteOpened(open, opened))
            continue;
        fn(rec.data(), open.Offset(), context);
        for (const std::vector<BYTE>& change : view->AllObjectRecords()) {
            rec.resize(CWBPacket::ChangeSize((UINT)change.size()));
            WireWriter w(rec.data(), rec.size());
            if (change.size() <= 0xFFFF &&
                CWBPacket::WriteChange(w, view->GetDocId(), change.data(), (UINT)change.size()))
                fn(rec.data(), w.Offset(), context);
        }
        BYTE page[sizeof(WBP_PAGE_RECORD)];
        WireWriter w(page, sizeof page);
        if (CWBPacket::WritePage(w, view->GetDocId(), (BYTE)view->GetCurrentPage()))
            fn(page, w.Offset(), context);
    }
    if (m_settings.zoomNum != kFitZoom) {
        BYTE zoom[sizeof(WBP_ZOOM_RECORD)];
        WireWriter w(zoom, sizeof zoom);
        if (CWBPacket::WriteZoom(w, (uint16_t)m_settings.zoomNum, (uint16_t)m_settings.zoomDen))
            fn(zoom, w.Offset(), context);
    }
    if (CWBView* active = ActiveView()) {
        BYTE shown[sizeof(WBP_DOC_RECORD)];
        WireWriter w(shown, sizeof shown);
        if (CWBPacket::WriteDoc(w, WBP_ACTIVATED, active->GetDocId()))
            fn(shown, w.Offset(), context);
    }
}

void CWBFrame::SendDocumentClosed(DWORD doc)
{
    BYTE rec[sizeof(WBP_DOC_RECORD)];
    WireWriter w(rec, sizeof rec);
    if (CWBPacket::WriteDoc(w, WBP_CLOSED, doc))
        Emit(rec, w.Offset());
}

void CWBFrame::SendDocumentActivated(CWBView* pView)
{
    if (!pView)
        return;
    BYTE rec[sizeof(WBP_DOC_RECORD)];
    WireWriter w(rec, sizeof rec);
    if (CWBPacket::WriteDoc(w, WBP_ACTIVATED, pView->GetDocId()))
        Emit(rec, w.Offset());
}

void CWBFrame::SendZoom(int num, int den)
{
    BYTE rec[sizeof(WBP_ZOOM_RECORD)];
    WireWriter w(rec, sizeof rec);
    if (CWBPacket::WriteZoom(w, (uint16_t)num, (uint16_t)den))
        Emit(rec, w.Offset());
}

void CWBFrame::SendPageChange(CWBView* pView)
{
    if (!pView)
        return;
    BYTE rec[sizeof(WBP_PAGE_RECORD)];
    WireWriter w(rec, sizeof rec);
    if (CWBPacket::WritePage(w, pView->GetDocId(), (BYTE)pView->GetCurrentPage()))
        Emit(rec, w.Offset());
}

void CWBFrame::SendScrollPos(int pos)
{
    BYTE rec[sizeof(WBP_SCROLL_RECORD)];
    WireWriter w(rec, sizeof rec);
    if (CWBPacket::WriteScroll(w, (uint32_t)pos))
        Emit(rec, w.Offset());
}

void CWBFrame::SendPageSync() { SendPageChange(ActiveView()); }

// ---------------------------------------------------------------- receiving

size_t CWBFrame::OnPeerData(const BYTE* data, size_t length)
{
    size_t used = 0;
    try {
        while (used < length) {
            WB_PACKET p;
            size_t n = CWBPacket::Read(data + used, length - used, &p);
            if (n == 0)
                break;
            used += n;
            ApplyPacket(p);
        }
    } catch (...) {
        // A record that could not be applied ends the walk; what was taken stays.
        LogLine("a board record could not be applied: %u of %u received bytes were not "
                "applied",
                (unsigned)(length - used), (unsigned)length);
    }
    return used;
}

void CWBFrame::ApplyPacket(const WB_PACKET& p)
{
    if (!m_pViews)
        return;
    switch (p.kind) {
    case WBP_CHANGE:
        if (CWBView* view = m_pViews->FindById(p.doc)) {
            const int refused = view->ApplyChange(p.change, p.changeLength);
            if (refused > 0)
                LogLine("%d shape(s) of a change to document %lu refused: beyond the page's "
                        "coordinate range",
                        refused, (unsigned long)p.doc);
        }
        break;
    case WBP_OPENED: {
        if (m_pViews->FindById(p.doc))
            break; // announced twice: the first stands
        SIZE size = {ClampSide(p.width, DEFAULT_PAGE_WIDTH, MAX_PAGE_SIDE),
                     ClampSide(p.height, DEFAULT_PAGE_HEIGHT, MAX_PAGE_SIDE)};
        const int backgrounds = std::min(p.backgrounds, p.pages);
        CWBView* view = m_pViews->CreateRemoteDocument(&m_settings, p.doc, p.title.c_str(), size,
                                                       p.pages, backgrounds);
        if (!view)
            break;
        AddDocumentView(view, FALSE);
        if (backgrounds > 0 && m_transfers) {
            std::vector<LPCTSTR> paths(backgrounds);
            view->GetDocument().GetBackgroundPaths(paths.data(), backgrounds);
            const std::string server =
                p.server.empty() && m_pHost ? m_pHost->ServerAddress() : p.server;
            m_transfers->StartDownload(server.c_str(), p.doc, p.openedHere, p.uploadFlag,
                                       paths.data(), backgrounds, p.stored.c_str());
        }
        if (m_pHost && !m_pHost->IsChair())
            m_pHost->RequestPageSync();
        break;
    }
    case WBP_CLOSED:
        if (CWBView* view = m_pViews->FindById(p.doc))
            CloseDocument(view);
        break;
    case WBP_ACTIVATED:
        if (m_pViews->FindById(p.doc)) {
            m_tabs.SelectTab(p.doc);
            m_pViews->Activate(p.doc);
            UpdatePageTexts();
        }
        break;
    case WBP_ZOOM:
        // Only the zooms a participant can choose: anything else would make
        // every later drawing divide by zero or take seconds.
        if (p.zoomDen != 100 ||
            (p.zoomNum != kFitZoom && (p.zoomNum < kMinZoom || p.zoomNum > kMaxZoom))) {
            LogLine("zoom %u/%u refused", (unsigned)p.zoomNum, (unsigned)p.zoomDen);
            break;
        }
        if (p.zoomNum != m_settings.zoomNum || p.zoomDen != m_settings.zoomDen) {
            m_settings.zoomNum = p.zoomNum;
            m_settings.zoomDen = p.zoomDen;
            m_pViews->RescaleAll();
            SelectZoomItem(p.zoomNum);
        }
        break;
    case WBP_PAGE:
        if (CWBView* view = m_pViews->FindById(p.doc)) {
            int before = view->GetCurrentPage();
            if (view->SetCurrentPage(p.page) && before != view->GetCurrentPage() &&
                view == ActiveView())
                UpdatePageTexts();
        }
        break;
    case WBP_SCROLL:
        if ((int)p.scroll != m_nScrollPos) {
            m_nScrollPos = (int)p.scroll;
            m_settings.nScrollPos = m_nScrollPos;
            m_pViews->ScrollAll(m_nScrollPos);
        }
        break;
    default:
        break;
    }
}

void CWBFrame::CloseDocument(CWBView* pView)
{
    const DWORD doc = pView->GetDocId();
    if (m_transfers && pView->GetDocument().CountBackgrounds() > 0) {
        if (pView->m_bOpenedHere)
            m_transfers->CancelUpload(doc);
        else
            m_transfers->CancelDownload(doc);
    }
    m_tabs.RemoveTab(doc);
    m_pViews->CloseDocument(doc);
    // The tab strip's current tab is the one shown from here.
    if (m_tabs.GetTabCount() > 0)
        m_pViews->Activate(m_tabs.GetCurTabId());
    UpdatePageTexts();
}
