// The whiteboard frame: its windows made, laid out and destroyed, the callbacks
// it is given, and its texts and log lines.
#include "CWBFrame.h"

#include "TextIds.h"
#include "CVirtualPrinterLink.h"
#include "WbFrameMessages.h"
#include "WbFrameResource.h"

#include <algorithm>
#include <string>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

BEGIN_MESSAGE_MAP(CWBFrame, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_WB_SET_COLOUR, OnSetColour)
    ON_MESSAGE(WM_WB_GOTO_PAGE, OnGotoPage)
    ON_MESSAGE(WM_WB_SET_ZOOM, OnSetZoom)
    ON_MESSAGE(WM_WB_SET_WIDTH, OnSetWidth)
    ON_MESSAGE(WM_WB_SET_STYLE, OnSetStyle)
    ON_MESSAGE(WM_WB_SET_FILL, OnSetFill)
    ON_MESSAGE(WM_WB_SCROLLED, OnScrolled)
    ON_MESSAGE(WM_WB_LANGUAGE_CHANGED, OnLanguageChanged)
END_MESSAGE_MAP()

CWBFrame::CWBFrame()
    : m_bAutoDelete(FALSE), m_pHost(NULL), m_pPrinter(NULL), m_hOnlineList(NULL), m_pViews(NULL),
      m_bOnlinePane(TRUE), m_bEditRight(FALSE), m_bPrintBusy(FALSE), m_nPendingFolder(0),
      m_nZoomIndex(0), m_nScrollPos(0), m_pfnSend(NULL), m_pSendContext(NULL), m_pPacket(NULL),
      m_nPacketCapacity(0)
{
    ::InitializeCriticalSection(&m_packetLock);
    m_settings.pfnChange = &CWBFrame::ChangeThunk;
    m_settings.pChangeContext = this;
}

CWBFrame::~CWBFrame()
{
    m_transfers.reset();
    free(m_pPacket);
    ::DeleteCriticalSection(&m_packetLock);
}

BOOL CWBFrame::CreateFrame(CWnd* parent, UINT id, IWBFrameHost* host, IWBTransfers* transfers,
                           CVirtualPrinterLink* printer)
{
    m_pHost = host;
    m_transfers.reset(transfers);
    m_pPrinter = printer;
    CRect rc(0, 0, 800, 600);
    if (parent)
        parent->GetClientRect(&rc);
    if (!CreateEx(0,
                  AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                      (HBRUSH)(COLOR_BTNFACE + 1)),
                  "Whiteboard", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, parent, id))
        return FALSE; // the caller still owns the object
    m_bAutoDelete = TRUE;
    return TRUE;
}

void CWBFrame::SetTransfers(IWBTransfers* transfers) { m_transfers.reset(transfers); }

void CWBFrame::SetOnlineList(HWND list)
{
    m_hOnlineList = list && ::IsWindow(list) && ::GetParent(list) == m_hWnd ? list : NULL;
    if (list && !m_hOnlineList)
        LogLine("the online documents' list is no child of the board and is not shown");
    if (!m_hOnlineList || !m_hWnd)
        return;
    // Over the pane's group box.
    ::SetWindowPos(m_hOnlineList, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
}

void CWBFrame::SetSendCallback(WB_SEND_CALLBACK fn, void* context)
{
    m_pfnSend = fn;
    m_pSendContext = context;
}

void CWBFrame::SetShownCallback(WB_SHOWN_CALLBACK fn, void* context)
{
    m_settings.pfnShown = fn;
    m_settings.pShownContext = context;
}

void CWBFrame::AnnounceShownDocuments()
{
    if (!m_pViews)
        return;
    for (int i = 0; i < m_pViews->GetViewCount(); ++i)
        if (CWBView* view = m_pViews->GetViewAt(i))
            view->AnnounceBackgrounds();
}

void CWBFrame::PostNcDestroy()
{
    // Made with new by whoever placed it; once created it goes with its window.
    if (m_bAutoDelete)
        delete this;
}

int CWBFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_toolPanel.CreatePanel(this))
        return -1;
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    m_docsGroup.Create("", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(0, 0, 10, 10), this,
                       IDC_WB_DOCS_GROUP);
    m_docsGroup.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    m_docsOpen.Create(Text(TEXT_OPEN_ONLINE_DOCS, "打开在线文档").c_str(),
                      WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_MULTILINE, CRect(0, 0, 10, 10),
                      this, IDC_WB_DOCS_OPEN);
    m_docsOpen.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    m_docsClose.Create(Text(TEXT_CLOSE_ONLINE_DOCS, "关闭在线文档").c_str(),
                       WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_MULTILINE, CRect(0, 0, 10, 10),
                       this, IDC_WB_DOCS_CLOSE);
    m_docsClose.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    UpdatePictureNotices();
    if (!m_topBar.CreateBar(this))
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_WB_TABS))
        return -1;
    m_pViews = new CWBViewManView;
    if (!m_pViews->Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 10, 10),
                          this, IDC_WB_VIEWS)) {
        m_pViews = NULL; // a view that failed to create has freed itself
        return -1;
    }
    m_pViews->SetEditRight(FALSE);
    SelectZoomItem(m_settings.zoomNum);
    if (m_pPrinter) {
        char folder[MAX_PATH] = {0};
        ::GetModuleFileNameA(NULL, folder, MAX_PATH);
        if (char* slash = strrchr(folder, '\\'))
            slash[1] = 0;
        strncat(folder, "Temp", MAX_PATH - strlen(folder) - 1);
        if (!m_pPrinter->Init(folder))
            ShowInfo(TEXT_INIT_FAILED, "初始化失败");
    }
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return 0;
}

void CWBFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_toolPanel.m_hWnd || !m_topBar.m_hWnd || !m_tabs.m_hWnd || !m_pViews)
        return;
    const int left = m_bOnlinePane ? ONLINE_PANE_WIDTH : 0;
    const int show = m_bOnlinePane ? SW_SHOW : SW_HIDE;
    if (m_hOnlineList && !::IsWindow(m_hOnlineList))
        m_hOnlineList = NULL;
    m_docsGroup.ShowWindow(show);
    m_docsOpen.ShowWindow(show);
    m_docsClose.ShowWindow(show);
    if (m_hOnlineList)
        ::ShowWindow(m_hOnlineList, show);
    if (m_bOnlinePane) {
        m_docsGroup.MoveWindow(0, 1, left - 2, std::max(cy - 60, 0));
        // Inside the group box, whose top is at 1.
        if (m_hOnlineList)
            ::MoveWindow(m_hOnlineList, 4, 9, left - 10, std::max(cy - 72, 0), TRUE);
        m_docsOpen.MoveWindow(5, cy - 50, 70, 40);
        m_docsClose.MoveWindow(80, cy - 50, 70, 40);
    }
    m_toolPanel.MoveWindow(left, 0, TOOL_PANEL_WIDTH, cy);
    const int x = left + TOOL_PANEL_WIDTH;
    const int w = std::max(cx - x, 0);
    m_topBar.MoveWindow(x, 0, w, TOP_BAR_HEIGHT);
    const int t = std::max(m_tabs.GetHeight(), 20);
    m_tabs.MoveWindow(x, TOP_BAR_HEIGHT, w, t);
    m_pViews->MoveWindow(x, TOP_BAR_HEIGHT + t, w, std::max(cy - TOP_BAR_HEIGHT - t, 0));
}

void CWBFrame::OnDestroy()
{
    KillTimer(TIMER_PRINT);
    KillTimer(TIMER_PRINT_UPLOAD);
    KillTimer(TIMER_PRINT_CONFIRM);
    if (m_transfers)
        m_transfers->StopAll();
    if (m_pPrinter)
        m_pPrinter->RestoreDefaultPrinter();
    m_pViews = NULL; // destroyed with its window
    CWnd::OnDestroy();
}

void CWBFrame::StopAllTransfers()
{
    if (m_transfers)
        m_transfers->StopAll();
}

static_assert(CWBFrame::ONLINE_LIST_ID == IDC_WB_DOCS_LIST, "the online list's id");

std::string CWBFrame::Text(UINT id, const char* fallback)
{
    if (id && m_pHost)
        return m_pHost->Text(id, fallback);
    return fallback ? fallback : "";
}

void CWBFrame::UpdatePictureNotices()
{
    m_settings.strPictureRefused =
        Text(TEXT_WB_PICTURE_REFUSED, "此页的图片声称的像素过多（或多于它的文件所含），不予显示")
            .c_str();
    m_settings.strPictureReduced =
        Text(TEXT_WB_PICTURE_REDUCED, "此页的图片过大，以较少的像素显示").c_str();
}

void CWBFrame::LogLine(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    _vsnprintf(line, sizeof line, format, args);
    va_end(args);
    line[sizeof line - 1] = 0;
    if (m_pHost)
        m_pHost->Log(line);
    else
        ::OutputDebugStringA(line);
}

void CWBFrame::ShowInfo(UINT id, const char* fallback)
{
    const std::string text = Text(id, fallback);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}
