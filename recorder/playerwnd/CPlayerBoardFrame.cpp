#include "CPlayerBoardFrame.h"

#include "CPlayerBoardViewMan.h"
#include "CScopedLock.h"
#include "PlayerMessages.h"

namespace caskel {

BEGIN_MESSAGE_MAP(CWBFrame, CFrameWnd)
    ON_MESSAGE(WM_PLAY_BOARDDATA, OnPlayBoardData)
    ON_MESSAGE(WM_PLAY_BOARDCLEAR, OnPlayBoardClear)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWBFrame::CWBFrame()
{
    m_settings.frame = this;
    ::InitializeCriticalSection(&m_lock);
}

CWBFrame::~CWBFrame() { ::DeleteCriticalSection(&m_lock); }

BOOL CWBFrame::CreateBoard(CWnd* parent, UINT id)
{
    RECT rc = {0, 0, 0, 0};
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
    if (!Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, parent))
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, id);
    return m_manager != nullptr;
}

int CWBFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    m_manager = static_cast<CWBViewManView*>(RUNTIME_CLASS(CWBViewManView)->CreateObject());
    if (!m_manager->CreateManager(this)) {
        // A manager without a window was never attached to one: free it here.
        if (!m_manager->m_hWnd)
            delete m_manager;
        m_manager = nullptr;
        return -1;
    }
    return 0;
}

void CWBFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    if (m_manager && m_manager->m_hWnd)
        m_manager->MoveWindow(0, 0, cx, cy);
}

std::vector<CWBFrame::Document> CWBFrame::Documents() const
{
    std::vector<Document> out;
    if (!m_manager)
        return out;
    for (int i = 0; i < m_manager->GetViewCount(); ++i) {
        CWBView* view = m_manager->GetView(i);
        SIZE size = view->GetPageSize();
        Document doc{view->GetViewId(),
                     view->GetName(),
                     static_cast<uint32_t>(size.cx),
                     static_cast<uint32_t>(size.cy),
                     view->GetPageCount(),
                     view->GetCurrentPage(),
                     {}};
        for (int page = 0; page < view->GetPageCount(); ++page)
            doc.objects.push_back(view->GetDocument().GetPage(page)->GetCount());
        out.push_back(doc);
    }
    return out;
}

uint32_t CWBFrame::ActiveView() const
{
    CWBView* view = m_manager ? m_manager->GetActiveView() : nullptr;
    return view ? view->GetViewId() : 0;
}

void CWBFrame::CloseAll()
{
    if (m_manager)
        m_manager->CloseAll();
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

size_t CWBFrame::OnBoardData(const unsigned char* data, size_t length)
{
    CScopedLock lock(&m_lock);
    size_t used = 0;
    while (data && used < length) {
        // A run ends at its end marker, at a kind that is not the board's, or
        // at a record cut short.
        WB_PACKET p;
        const size_t n = CWBPacket::Read(data + used, length - used, &p);
        if (n == 0)
            break;
        used += n;
        Apply(p);
    }
    return used;
}

void CWBFrame::Apply(const WB_PACKET& p)
{
    switch (p.kind) {
    case WBP_CHANGE:
        // A change for a document not open here is passed over.
        if (CWBView* view = m_manager ? m_manager->FindView(p.doc) : nullptr)
            view->ApplyChange(p.change, p.changeLength);
        break;
    case WBP_OPENED:
        OnOpen(p);
        break;
    case WBP_CLOSED:
        if (m_manager)
            m_manager->CloseView(p.doc);
        break;
    case WBP_ACTIVATED:
        if (m_manager)
            m_manager->ActivateView(p.doc);
        break;
    case WBP_ZOOM:
        OnZoom(p.zoomNum, p.zoomDen);
        break;
    case WBP_PAGE:
        if (CWBView* view = m_manager ? m_manager->FindView(p.doc) : nullptr)
            view->SetPage(p.page);
        break;
    default:
        // The scroll position: a view setting the player does not follow.
        break;
    }
}

void CWBFrame::OnOpen(const WB_PACKET& p)
{
    if (p.pages == 0 || p.width <= 0 || p.height <= 0 || !m_manager)
        return; // nothing that could be shown
    if (m_manager->FindView(p.doc))
        m_manager->ActivateView(p.doc);
    else
        m_manager->OpenView(&m_settings, p.doc, p.title,
                            SIZE{static_cast<LONG>(p.width), static_cast<LONG>(p.height)}, p.pages,
                            p.backgrounds);
}

void CWBFrame::OnZoom(uint16_t zoom, uint16_t base)
{
    if (base == 100 && zoom >= 25 && zoom <= 400 && zoom != m_settings.zoomNum) {
        m_settings.zoomNum = zoom;
        m_settings.zoomDen = 100;
        if (m_manager)
            m_manager->ApplyZoom();
    }
}

LRESULT CWBFrame::OnPlayBoardData(WPARAM wParam, LPARAM lParam)
{
    if (wParam && lParam > 0)
        OnBoardData(reinterpret_cast<const unsigned char*>(wParam), static_cast<size_t>(lParam));
    return 0;
}

LRESULT CWBFrame::OnPlayBoardClear(WPARAM, LPARAM)
{
    CloseAll();
    return 0;
}

BOOL CWBFrame::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    dc->FillSolidRect(&client, RGB(0x80, 0x80, 0x80));
    return TRUE;
}

} // namespace caskel
