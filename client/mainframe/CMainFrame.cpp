#include "CMainFrame.h"

#include "CBufferPool.h"
#include "CCommandManager.h"
#include "CCommandLine.h"
#include "CLanguageManager.h"
#include "CMainFrameCommands.h"
#include "CUserTable.h"
#include "ClientLog.h"
#include "ClientUtil.h"
#include "IFrameLink.h"
#include "IFrameMedia.h"
#include "IFrameVideoWall.h"
#include "IProcessLauncher.h"
#include "MainFrameMessages.h"
#include "MainFrameResource.h"
#include "SplitCommands.h"
#include "TextIds.h"
#include "WireReader.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {
const UINT kPopupIds[CMainFrame::POPUP_COUNT] = {
    IDR_MENU_DATA_WINDOW, IDR_MENU_FILE,           IDR_MENU_MEETING_MODE, IDR_MENU_REQUEST,
    IDR_MENU_SPLIT,       IDR_MENU_RECEIVED_FILES, IDR_MENU_WINDOW_MODE};
const char* const kPopupSections[CMainFrame::POPUP_COUNT] = {
    "DataWndMenuK",  "ManageFileMenuK", "MeetingModeMenuK", "RequestMenuK",
    "SplitScrMenuK", "ViewFileMenuK",   "WndModeMenuK"};

// The tab pages: pane, text id and the text without a language file.
struct PageSpec
{
    FRAME_PANE pane;
    UINT textId;
    const char* text;
};
const PageSpec kPages[] = {
    {PANE_PAGE_WHITEBOARD, 61582, "白板"},   {PANE_PAGE_PRESENTATION, 61583, "演讲板"},
    {PANE_PAGE_BROWSING, 61584, "协同浏览"}, {PANE_PAGE_NET_DISK, 61650, "网络硬盘"},
    {PANE_PAGE_SCREEN, 61577, "屏幕广播"},   {PANE_PAGE_VOTES, TEXT_VOTE_PAGE, " 投票 "},
};

} // namespace

const char* const CMainFrame::kProductCaption = "Halvern--";

BEGIN_MESSAGE_MAP(CMainFrame, CMainFrameBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_AUTO_DIALOG_RESULT, OnAutoDialogResult)
    ON_MESSAGE(WM_KEY_NOTICE, OnKeyNotice)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
    ON_MESSAGE(WM_LAYOUT_CODE, OnLayoutCode)
    ON_MESSAGE(WM_LANGUAGE_CHANGED, OnLanguageChanged)
    ON_COMMAND(IDC_TAB_FULLSCREEN, OnTabFullScreen)
    ON_COMMAND(IDC_TAB_RESTORE, OnTabRestore)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(const MAINFRAME_SERVICES& services)
{
    m_face = services.face;
    m_parts = services.parts;
    m_link = services.link;
    m_media = services.media;
    m_panes = services.panes;
    m_launcher = services.launcher;
    m_whiteboard = services.whiteboard;
    m_sink = services.sink;
    if (services.meetingLocked)
        m_meetingLocked = services.meetingLocked;
    m_partsGiven = PartsGiven(services);
    m_sleep = services.sleep ? services.sleep : [](DWORD ms) { ::Sleep(ms); };
    m_clock = services.clock ? services.clock : [] { return ::GetTickCount(); };
    m_login = services.login ? services.login : &g_LoginInfo;
    m_users = services.users ? services.users : &g_UserTable;
    m_lang = services.language ? services.language : &g_LangManager;
    m_programPath = services.programPath;
    FRAME_COMMAND_CONTEXT commands;
    commands.host = m_face.get();
    commands.login = m_login;
    commands.users = m_users;
    commands.language = m_lang;
    commands.launcher = m_launcher;
    commands.programFolder = m_programPath.empty()
                                 ? GetAppDirectory()
                                 : SplitPath(m_programPath.c_str(), SPLIT_DRIVE | SPLIT_FOLDER);
    m_commands.reset(new CMainFrameCommands(commands, services.commands));
    m_languageMenuWanted = services.languageMenu;
    m_removedCommands = services.removedCommands;

    m_layout = WINDOW_LAYOUT{0, 0, DISPLAY_DATA, 0, 0, LAYOUT_NO_USER};
    m_savedLayout = m_layout;
    // No vote yet: every item unused.
    CMeetingState::Reset(m_meetingState);

    for (int i = 0; i < POPUP_COUNT; ++i)
        m_popups[i].LoadMenu(kPopupIds[i]);
}

bool CMainFrame::PartsGiven(const MAINFRAME_SERVICES& services) const
{
    const struct
    {
        bool given;
        const char* name;
    } parts[] = {
        {services.face != nullptr, "face"},
        {services.panes != nullptr, "panes"},
        {services.link != nullptr, "link"},
        {services.media != nullptr, "media"},
        {services.launcher != nullptr, "launcher"},
        {services.whiteboard != nullptr, "whiteboard page"},
        {services.commands.senders != nullptr, "command senders"},
        {services.commands.recording != nullptr, "recording"},
        {services.commands.targets != nullptr, "command targets"},
    };
    bool all = true;
    for (const auto& part : parts) {
        if (part.given)
            continue;
        g_Log.Write(0, "<CMainFrame::CMainFrame> no %s was given: the window is not created\n",
                    part.name);
        all = false;
    }
    return all;
}

CMainFrame::~CMainFrame()
{
    // What acts on the server's messages goes before the panes it reaches.
    m_sink.reset();
    for (CMenu& popup : m_popups)
        popup.DestroyMenu();
    for (int i = PANE_COUNT - 1; i >= 0; --i) {
        if (m_paneOwned[i])
            delete m_paneWnds[i];
        m_paneWnds[i] = nullptr;
    }
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
    // The commands reach the recording, which the composition's parts hold.
    m_commands.reset();
    m_parts.reset();
}

void CMainFrame::DispatchServerMessage(const unsigned char* data, size_t length)
{
    if (m_sink) {
        m_sink->TakeServerMessage(data, length);
        return;
    }
    const unsigned code = length >= 2 ? data[0] | data[1] << 8 : 0;
    g_Log.Write(0, "<CMainFrame::DispatchServerMessage> no message sink: message %u dropped\n",
                code);
}

void CMainFrame::AddSystemNotice(const char* text)
{
    if (m_panes)
        m_panes->AddSystemNotice(text ? text : "");
    else
        g_Log.Write(1, "<CMainFrame::AddSystemNotice> %s\n", text ? text : "");
}

void CMainFrame::PostCommand(unsigned id)
{
    if (GetSafeHwnd())
        PostMessage(WM_COMMAND, id, 0);
    else
        g_Log.Write(0, "<CMainFrame::PostCommand> no window: command %u not posted\n", id);
}

void CMainFrame::RunCommand(unsigned id)
{
    if (GetSafeHwnd())
        SendMessage(WM_COMMAND, id, 0);
    else
        g_Log.Write(0, "<CMainFrame::RunCommand> no window: command %u not run\n", id);
}

std::string CMainFrame::LoadText(UINT id, const char* fallback) const
{
    std::string text = fallback ? fallback : "";
    if (m_lang)
        m_lang->LoadStringTo(id, text);
    return text;
}

// ---------------------------------------------------------------- creation

bool CMainFrame::CreatePane(FRAME_PANE pane, CWnd* parent)
{
    // The whiteboard page the composition made: its window only is made
    // here, and its maker keeps it.
    if (pane == PANE_PAGE_WHITEBOARD) {
        CWnd* wnd = m_whiteboard->CreatePageWindow(parent);
        m_paneWnds[pane] = wnd;
        m_paneOwned[pane] = false;
        return wnd != nullptr;
    }
    CWnd* wnd = m_panes->CreatePane(pane, parent);
    m_paneWnds[pane] = wnd;
    m_paneOwned[pane] = wnd && m_panes->OwnedByFrame(pane);
    return wnd || !IsRequiredPane(pane);
}

void CMainFrame::AddLanguageMenu()
{
    CMenu* menu = GetMenu();
    CMenu* user = menu ? menu->GetSubMenu(1) : nullptr;
    if (!user || !m_lang || m_lang->GetCount() == 0)
        return;
    if (!m_languageMenu.CreatePopupMenu())
        return;
    for (int i = 0; i < m_lang->GetCount(); ++i)
        m_languageMenu.AppendMenu(MF_STRING, ID_LANGUAGE_FIRST + i, m_lang->GetName(i));
    // The popup goes to the end of the user menu; the menu owns it from here.
    user->AppendMenu(MF_SEPARATOR, 0, (LPCSTR) nullptr);
    user->AppendMenu(MF_POPUP, (UINT_PTR)m_languageMenu.Detach(),
                     LoadText(TEXT_LANGUAGE_MENU, "语言(Language)").c_str());
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // 1. The skinned frame, with the panes to fill it.
    if (!m_partsGiven || CDBFrame::OnCreate(cs) == -1)
        return -1;
    // The frame's own background never paints over its panes: a pane that
    // was not invalidated with it would stay blank where it was painted over.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // 2. The language choice in the user menu; the commands left out.
    if (m_languageMenuWanted)
        AddLanguageMenu();
    if (CMenu* menu = GetMenu())
        for (UINT id : m_removedCommands)
            menu->DeleteMenu(id, MF_BYCOMMAND);
    // 3. The menu bar (the frame's tool bar).
    if (!m_menuBar.CreateBar(this, m_lang))
        return -1;
    // 4. The room's audio; without a usable port the meeting goes on without it.
    if (m_login->audioPort == 0 || m_login->audioPort2 == 0)
        ShowMessageById(61596);
    else if (!m_media->ConnectAudio(m_login->roomId, m_login->userId, m_login->sessionBytes,
                                    m_login->serverAddress, m_login->audioPort))
        ShowMessageById(61593);
    // 5. Dialogs and panes with the frame as parent.
    CreatePane(PANE_DEVICE, this);
    CreatePane(PANE_DEVICE_REMOTE, this);
    CreatePane(PANE_CHAT, this);
    m_wall.reset(m_panes->CreateVideoWall(this));
    if (m_wall)
        m_wall->SetSplitCount((uint8_t)(m_layout.split & 0xFF));
    CreatePane(PANE_LEFT, this);
    // 6. The tab strip over the client area.
    CRect client;
    GetClientRect(&client);
    if (!m_tab.CreateStrip(this, m_face.get(), client, AFX_IDW_PANE_FIRST, m_lang))
        return -1;
    m_tab.SetItemSize(CSize(TAB_WIDTH, TAB_HEIGHT));
    CreatePane(PANE_SCREEN_DIALOG, &m_tab);
    // 7. Its pages.
    for (const PageSpec& page : kPages) {
        if (!CreatePane(page.pane, &m_tab))
            return -1;
        if (m_paneWnds[page.pane])
            m_tab.AppendPage(m_paneWnds[page.pane]->GetSafeHwnd(),
                             LoadText(page.textId, page.text).c_str());
    }
    if (m_tab.GetItemCount() > 0)
        m_tab.SelectPage(0);
    // 8. First layout and the start-up timer.
    m_tab.Invalidate();
    RecalcPanes(FALSE);
    SetTimer(TIMER_START, 10, nullptr);
    // 9. Texts of the current language.
    ApplyLanguageTexts(TRUE);
    // 10. Further windows, hidden.
    if (!m_bigVideo.CreateWindowed(this))
        return -1;
    m_restoreBar.CreateBar(this, m_face.get());
    CreatePane(PANE_PRINT_PROGRESS, nullptr);
    if (!CreatePane(PANE_CAMERA, nullptr))
        return -1;
    CreatePane(PANE_PAN_TILT, this);
    CreatePane(PANE_SCREEN_CONFIG, this);
    m_arrowBar.CreateBar(this, m_face.get());
    m_splitter.CreateBar(this, m_face.get());
    CreatePane(PANE_ROOM_LIST, nullptr);
    CreatePane(PANE_RECORD_TIMER, nullptr);
    // 11. The title.
    UpdateTitle();
    RecalcPanes(TRUE);
    m_commands->Attach();
    return 0;
}

void CMainFrame::OnClose()
{
    // The timers stop, the media stop, then the connection closes.
    KillTimer(TIMER_DRAIN);
    m_media->StopAll();
    m_commands->BeforeConnectionCloses();
    m_link->Close();
    m_commands->AfterConnectionClosed();
    CMainFrameBase::OnClose();
}

void CMainFrame::OnDestroy()
{
    m_commands->Detach();
    // No message reaches the panes from here on: their windows go now.
    if (m_sink)
        m_sink->WindowClosing();
    KillTimer(TIMER_START);
    KillTimer(TIMER_DRAIN);
    CMainFrameBase::OnDestroy();
}

// ---------------------------------------------------------------- timers

void CMainFrame::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TIMER_START:
        KillTimer(TIMER_START);
        OnStartStep();
        break;
    case TIMER_DRAIN:
        DrainQueue();
        break;
    default:
        break;
    }
    Default();
}

void CMainFrame::OnStartStep()
{
    m_panes->InitDevices();
    // The shared documents so far: the meeting-document list empties and
    // asks the server for the whole list (its answer fills every list).
    m_panes->ReloadMeetingDocuments();
    // The server answers the start notice with the meeting state.
    m_link->SendStartNotice();
    if (m_users->HasVideo(m_login->userId))
        m_panes->StartOwnPreview();
    SetTimer(TIMER_DRAIN, 50, nullptr);
}

namespace {
void LogLostServerMessage(unsigned code, uint32_t length, const char* why)
{
    if (length == 0)
        g_Log.Write(0, "<CMainFrame::DrainQueue> the connection loss was not handled: %s\n", why);
    else
        g_Log.Write(0, "<CMainFrame::DrainQueue> server message %u of %u bytes was lost: %s\n",
                    code, (unsigned)length, why);
}
} // namespace

void CMainFrame::DrainQueue()
{
    // A handler that shows a modal box runs the box's own message loop, in
    // which this timer fires again: the messages behind it wait in the queue
    // until that handler has ended.
    if (m_draining)
        return;
    CBufferPool* queue = m_link->ReceivedQueue();
    if (!queue)
        return;
    m_draining = true;
    // A bounded slice of the queue per tick, in order, so that the window's
    // input and painting get their turn under a burst of messages; the rest
    // waits for the next tick. At least one message is taken per tick.
    const DWORD start = m_clock();
    for (int taken = 0; taken < DRAIN_SLICE_MESSAGES; ++taken) {
        if (taken > 0 && m_clock() - start >= (DWORD)DRAIN_SLICE_MS)
            break;
        CQueueBuffer* buffer = queue->GetFilled(0);
        if (!buffer)
            break;
        const uint32_t length = std::min(buffer->GetLength(), buffer->GetCapacity());
        // What a failure lost: the message's command code, or the loss notice.
        const unsigned char* data = static_cast<const unsigned char*>(buffer->GetData());
        const unsigned code = length >= 2 ? data[0] | data[1] << 8 : 0;
        try {
            if (length > 0)
                DispatchServerMessage(buffer->GetData(), length);
            else
                OnConnectionLost();
        } catch (const std::exception& e) {
            LogLostServerMessage(code, length, e.what());
        } catch (...) {
            LogLostServerMessage(code, length, "an unknown exception");
        }
        queue->PutFree(buffer);
        if (!m_hWnd)
            break;
    }
    m_draining = false;
    // The title once for the whole tick.
    if (m_titleDue && m_hWnd)
        BuildTitleNow();
}

void CMainFrame::OnConnectionLost()
{
    m_media->StopAll();
    if (AskMainWindow(LoadText(61597, "与服务器连接意外中断,请重新启动运行系统!").c_str()) != IDOK)
        return;
    std::string path = m_programPath;
    if (path.empty()) {
        char module[MAX_PATH] = {};
        if (::GetModuleFileNameA(nullptr, module, sizeof module) > 0)
            path = module;
    }
    if (!path.empty()) {
        const std::string line = CCommandLine::BuildLoginLine(path.c_str(), *m_login);
        m_sleep(RESTART_DELAY_MS);
        if (!m_launcher->Start(nullptr, line))
            g_Log.Write(0, "<CMainFrame::OnConnectionLost> restart failed: %s\n", path.c_str());
    }
    PostMessage(WM_CLOSE);
}

// ---------------------------------------------------------------- messages

namespace {
// The screen-capture hot key's id.
const WPARAM kCaptureHotKey = 256;

void LogLostWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, const char* why)
{
    g_Log.Write(0,
                "<CMainFrame::WindowProc> window message 0x%04X (wParam 0x%X, lParam 0x%lX) "
                "was lost: %s\n",
                message, (unsigned)wParam, (unsigned long)lParam, why);
}
} // namespace

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        // The capture hot key: a region of the screen into the whiteboard.
        if (message == WM_HOTKEY && wParam == kCaptureHotKey) {
            CaptureScreenToFile();
            return 0;
        }
        return CMainFrameBase::WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        LogLostWindowMessage(message, wParam, lParam, e.what());
        return 0;
    } catch (...) {
        LogLostWindowMessage(message, wParam, lParam, "an unknown exception");
        return 0;
    }
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CDBFrame::OnGetMinMaxInfo(info);
    info->ptMinTrackSize.x = MIN_TRACK_WIDTH;
    info->ptMinTrackSize.y = MIN_TRACK_HEIGHT;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CDBFrame::OnSize(type, cx, cy);
    // A minimised window has no client area to share: the panes keep their
    // places (and the chat pane its height) until the window comes back.
    if (type == SIZE_MINIMIZED || IsIconic())
        return;
    if (m_tab.m_hWnd)
        RecalcPanes(TRUE);
}

LRESULT CMainFrame::OnAutoDialogResult(WPARAM wParam, LPARAM)
{
    if (wParam == 1)
        PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CMainFrame::OnKeyNotice(WPARAM wParam, LPARAM lParam)
{
    return m_commands->OnKeyNotice(wParam, lParam);
}

LRESULT CMainFrame::OnSplitterMoved(WPARAM wParam, LPARAM)
{
    CWnd* chat = m_paneWnds[PANE_CHAT];
    if (!m_tab.m_hWnd)
        return 0;
    CRect area = GetPaneArea();
    CRect tab;
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
    int y = (int)(short)LOWORD(wParam);
    CRect chatRect;
    if (chat && chat->m_hWnd) {
        chat->GetWindowRect(&chatRect);
        ScreenToClient(&chatRect);
    } else {
        chatRect = CRect(tab.left, area.bottom, tab.right, area.bottom);
    }
    // Keep both panes on the screen: the tab row and a sliver of chat.
    y = std::max<int>(y, tab.top + m_tab.GetTabHeight() + CMainTabStrip::PAGE_GAP);
    y = std::min<int>(y, chatRect.bottom - CDlgSplitter::BAR_HEIGHT - 20);
    m_tab.MoveWindow(tab.left, tab.top, tab.Width(), std::max<int>(0, y - tab.top));
    if (m_splitter.m_hWnd)
        m_splitter.MoveWindow(tab.left, y, tab.Width(), CDlgSplitter::BAR_HEIGHT);
    if (chat && chat->m_hWnd) {
        m_chatHeight = std::max(0, (int)chatRect.bottom - (y + CDlgSplitter::BAR_HEIGHT));
        chat->MoveWindow(chatRect.left, y + CDlgSplitter::BAR_HEIGHT, chatRect.Width(),
                         m_chatHeight);
    }
    RedrawPanes();
    return 0;
}

LRESULT CMainFrame::OnLayoutCode(WPARAM wParam, LPARAM)
{
    if (HasLayoutRight())
        ApplyLayoutCode((unsigned)wParam);
    return 0;
}

LRESULT CMainFrame::OnLanguageChanged(WPARAM, LPARAM)
{
    ApplyLanguageTexts(TRUE);
    return 0;
}

void CMainFrame::ApplyLanguageTexts(BOOL apply)
{
    if (apply) {
        BuildTitle();
        SendMessage(WM_NCPAINT, 1, 0);
        // Every page's title, the votes' too, in the new language; the tabs
        // are made as wide as the longest title.
        int page = 0;
        for (const PageSpec& spec : kPages) {
            if (!m_paneWnds[spec.pane] || page >= m_tab.GetItemCount())
                continue;
            const std::string text = LoadText(spec.textId, spec.text);
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(text.c_str());
            m_tab.SetItem(page++, &item);
        }
        if (m_tab.m_hWnd) {
            m_tab.FitTabsToTexts(TAB_WIDTH, TAB_HEIGHT);
            m_tab.Invalidate();
        }
    }
    for (int i = 0; i < POPUP_COUNT; ++i)
        if (m_lang && m_popups[i].GetSafeHmenu())
            m_lang->TranslateMenu(kPopupSections[i], m_popups[i].GetSafeHmenu());
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (HasLayoutRight())
            LeaveFullScreen();
        return TRUE;
    }
    return CMainFrameBase::PreTranslateMessage(msg);
}
