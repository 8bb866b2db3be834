// The main window's layout: the panes placed, the layout record shared with
// the other participants, full screen, the split and the big video.
#include "CMainFrame.h"

#include "ClientUtil.h"
#include "CMainFrameCommands.h"
#include "CMeetingRecording.h"
#include "IFrameLink.h"
#include "IFrameVideoWall.h"

#include <algorithm>

bool CMainFrame::HasLayoutRight() const { return ::HasControlRight(*m_login, *m_users); }

CRect CMainFrame::GetPaneArea()
{
    CRect area;
    GetClientRect(&area);
    if (m_menuBar.m_hWnd && m_menuBar.IsWindowVisible()) {
        CRect bar;
        m_menuBar.GetWindowRect(&bar);
        area.top = std::min(area.bottom, area.top + bar.Height());
    }
    return area;
}

void CMainFrame::RecalcPanes(BOOL noSend)
{
    if (!m_hWnd || m_inRecalc)
        return;
    m_inRecalc = true;
    m_commands->Recording().RecordLayoutState(false);
    if (m_layoutControl && !noSend)
        SendWindowLayout();

    const CRect area = GetPaneArea();
    if (m_bigVideo.m_hWnd) {
        CRect screen = area;
        ClientToScreen(&screen);
        m_bigVideo.SetHomeArea(screen);
    }
    CWnd* wall = m_wall ? m_wall->Window() : nullptr;
    CWnd* left = m_paneWnds[PANE_LEFT];
    CWnd* chat = m_paneWnds[PANE_CHAT];
    auto place = [](CWnd* wnd, bool show, const CRect& r) {
        if (!wnd || !wnd->m_hWnd)
            return;
        if (show)
            wnd->SetWindowPos(nullptr, r.left, r.top, std::max(0, (int)r.Width()),
                              std::max(0, (int)r.Height()),
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            wnd->ShowWindow(SW_HIDE);
    };

    if (m_layout.fullScreenVideo == 1) {
        place(wall, true, area);
    } else {
        const uint8_t d = m_layout.displayMode;
        const bool showLeft = d <= DISPLAY_DATA_ONLY && m_layout.fullScreenWindow == 0;
        const int rightEdge = showLeft ? area.right - LEFT_PANE_WIDTH : area.right;
        place(left, showLeft, CRect(rightEdge, area.top, area.right, area.bottom));

        const bool showWall = d == DISPLAY_VIDEOS || d == DISPLAY_DATA;
        if (d == DISPLAY_VIDEOS)
            place(wall, showWall, CRect(area.left, area.top, rightEdge, area.bottom));
        else
            place(wall, showWall,
                  CRect(area.left, area.top, area.left + VIDEO_COLUMN_WIDTH, area.bottom));

        const bool dataShown = d == DISPLAY_DATA || d == DISPLAY_DATA_ONLY;
        const int dataLeft = area.left + (d == DISPLAY_DATA ? VIDEO_COLUMN_WIDTH : 0) + GAP;
        const bool showChat = m_chatShown && dataShown && chat && chat->m_hWnd;
        int chatHeight = 0;
        if (showChat) {
            // The height the pane was made with, or the splitter gave it; a
            // window too low for it shrinks the pane for now, not for good.
            if (m_chatHeight < 0) {
                CRect made;
                chat->GetWindowRect(&made);
                m_chatHeight = made.Height();
            }
            chatHeight = std::min<int>(m_chatHeight, std::max(0, (int)area.Height() - 2));
        }
        place(chat, showChat, CRect(dataLeft, area.bottom - chatHeight, rightEdge, area.bottom));
        const int tabBottom = showChat ? area.bottom - (chatHeight + 2) : area.bottom;
        const CRect tabRect(dataLeft, area.top, rightEdge, tabBottom);
        place(&m_tab, dataShown, tabRect);
        place(&m_arrowBar, dataShown,
              CRect(dataLeft - CDlgArrowBar::WIDTH, area.top, dataLeft, area.bottom));
        place(&m_splitter, dataShown && showChat,
              CRect(dataLeft, tabBottom, rightEdge, tabBottom + CDlgSplitter::BAR_HEIGHT));
        m_tab.ShowFullScreenButton(!(d == DISPLAY_DATA_ONLY && m_layout.fullScreenWindow == 1));
        m_tab.ShowChatButtons(m_chatShown);
    }
    RedrawPanes();
    m_inRecalc = false;
}

void CMainFrame::RedrawPanes()
{
    // Every pane and each of its controls paints again in its new place, not
    // only the frame's own background.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrame::SetChatPaneShown(bool shown)
{
    m_chatShown = shown;
    RecalcPanes(FALSE);
}

void CMainFrame::SendWindowLayout()
{
    if (!m_layoutControl)
        return;
    m_layout.tabPage = (uint8_t)std::max(0, m_tab.m_hWnd ? m_tab.GetCurPage() : 0);
    if (m_wall)
        m_layout.userId = m_layout.fullScreenVideo == 1 ? m_wall->GetFullScreenUser()
                                                        : m_wall->GetMainVideoUser();
    unsigned char record[sizeof(WINDOW_LAYOUT)];
    WriteWindowLayout(m_layout, record);
    m_link->SendWindowLayout(record, (uint8_t)sizeof record);
}

void CMainFrame::TakeLayoutControl()
{
    m_layoutControl = true;
    SendWindowLayout();
}

void CMainFrame::DropLayoutControl() { m_layoutControl = false; }

void CMainFrame::ApplyWindowLayout(const void* record, size_t length)
{
    WINDOW_LAYOUT next;
    if (!ReadWindowLayout(record, length, &next) || m_login->meetingMode != MEETING_MODE_CHAIRED)
        return;
    if (m_tab.m_hWnd && next.tabPage != m_tab.GetCurPage() && next.tabPage < m_tab.GetItemCount())
        m_tab.SelectPage(next.tabPage);
    if (next.fullScreenVideo != m_layout.fullScreenVideo)
        ShowUserFullScreen(next.userId, next.fullScreenVideo == 1);
    if (next.fullScreenWindow != m_layout.fullScreenWindow) {
        if (next.fullScreenWindow == 1)
            EnterFullScreen();
        else
            LeaveFullScreen();
    }
    if ((next.split & 0xFF) != (m_layout.split & 0xFF) && m_wall)
        m_wall->SetSplitCount((uint8_t)(next.split & 0xFF));
    if (m_wall)
        m_wall->SetMainVideo(next.userId);
    m_layout = next;
    m_savedLayout = next;
    RecalcPanes(FALSE);
}

void CMainFrame::GrowOverScreen()
{
    // The client area below the menu bar covers the whole screen.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    const int barHeight = GetPaneArea().top;
    const int left = client.left - window.left;
    const int top = client.top - window.top + barHeight;
    const int right = window.right - client.right;
    const int bottom = window.bottom - client.bottom;
    ::SetWindowPos(m_hWnd, HWND_TOP, -left, -top, ::GetSystemMetrics(SM_CXSCREEN) + left + right,
                   ::GetSystemMetrics(SM_CYSCREEN) + top + bottom, SWP_NOACTIVATE);
}

void CMainFrame::RestoreMaximised()
{
    MINMAXINFO info = {};
    SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    CRect target(info.ptMaxPosition.x, info.ptMaxPosition.y,
                 info.ptMaxPosition.x + info.ptMaxSize.x, info.ptMaxPosition.y + info.ptMaxSize.y);
    if (target.IsRectEmpty())
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &target, 0);
    SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ShowUserFullScreen(uint32_t userId, bool on)
{
    if (on) {
        m_layout.fullScreenVideo = 1;
        m_layout.userId = userId;
        for (CWnd* wnd : {(CWnd*)&m_tab, m_paneWnds[PANE_LEFT], m_paneWnds[PANE_CHAT],
                          (CWnd*)&m_splitter, (CWnd*)&m_arrowBar})
            if (wnd && wnd->m_hWnd)
                wnd->ShowWindow(SW_HIDE);
        GrowOverScreen();
    } else {
        if (m_layout.fullScreenWindow != 1)
            RestoreMaximised();
        m_layout.fullScreenVideo = 0;
    }
    if (m_wall)
        m_wall->SetFullVideo(userId, on);
    RecalcPanes(FALSE);
}

void CMainFrame::EnterFullScreen()
{
    if (m_layout.fullScreenVideo == 1)
        return;
    m_layout.fullScreenWindow = 1;
    GrowOverScreen();
    if (m_restoreBar.m_hWnd)
        m_restoreBar.ShowCentred();
    RecalcPanes(FALSE);
}

void CMainFrame::LeaveFullScreen()
{
    if (m_layout.fullScreenVideo == 1) {
        ShowUserFullScreen(m_wall ? m_wall->GetFullScreenUser() : m_layout.userId, false);
    } else if (m_layout.fullScreenWindow == 1) {
        m_layout.fullScreenWindow = 0;
        RestoreMaximised();
    }
    if (m_restoreBar.m_hWnd)
        m_restoreBar.ShowWindow(SW_HIDE);
    RecalcPanes(FALSE);
}

void CMainFrame::SetSplitMode(uint8_t count)
{
    if (m_layout.fullScreenVideo == 1)
        LeaveFullScreen();
    m_layout.displayMode = DISPLAY_VIDEOS;
    if ((m_layout.split & 0xFF) != count) {
        m_layout.split = count;
        if (m_wall)
            m_wall->SetSplitCount(count);
    }
    RecalcPanes(FALSE);
}

void CMainFrame::SetBigVideoUser(uint32_t userId)
{
    if (m_layout.fullScreenVideo == 1)
        LeaveFullScreen();
    m_layout.displayMode = DISPLAY_VIDEOS;
    m_layout.userId = userId;
    // One video large among the others: the wall's 13-cell layout (marked
    // above the low byte) for a small wall, twelve cells for a larger one.
    const uint8_t split = (uint8_t)(m_layout.split & 0xFF);
    if (split != 6 && split != 12)
        m_layout.split = m_wall && m_wall->GetWindowCount() >= 7 ? 12 : BIG_VIDEO_SPLIT;
    if (m_wall) {
        m_wall->SetSplitCount((uint8_t)(m_layout.split & 0xFF));
        m_wall->SetMainVideo(userId);
    }
    RecalcPanes(FALSE);
}

void CMainFrame::SetFirstVideoUser(uint32_t userId)
{
    if (m_layout.fullScreenVideo == 1)
        LeaveFullScreen();
    m_layout.displayMode = DISPLAY_VIDEOS;
    m_layout.userId = userId;
    if (m_wall)
        m_wall->SetMainVideo(userId);
    RecalcPanes(FALSE);
}

void CMainFrame::ShowDataWindow()
{
    if (m_layout.fullScreenVideo == 1 || m_layout.fullScreenWindow == 1)
        LeaveFullScreen();
    m_layout.split = 0;
    if (m_wall)
        m_wall->SetSplitCount(0);
    m_layout.displayMode = DISPLAY_DATA;
    m_layout.fullScreenWindow = 0;
    RecalcPanes(FALSE);
}

int CMainFrame::GetDataPage() const { return m_tab.GetSafeHwnd() ? m_tab.GetCurPage() : -1; }

void CMainFrame::ShowDataPage(int page)
{
    if (GetDataPage() != page)
        m_tab.ShowPage(page);
    else
        SendWindowLayout();
}

void CMainFrame::RepaintDataTabs()
{
    if (m_tab.GetSafeHwnd())
        m_tab.Invalidate();
}

bool CMainFrame::GetFullScreenVideoUser(uint32_t* userId) const
{
    if (m_layout.fullScreenVideo != 1)
        return false;
    if (userId)
        *userId = m_layout.userId;
    return true;
}

CWnd* CMainFrame::GetBigVideoWindow() { return m_bigVideo.GetSafeHwnd() ? &m_bigVideo : nullptr; }

void CMainFrame::ApplyLayoutCode(unsigned code)
{
    static const uint8_t kVideoSplits[] = {4, 6, 8, 9, 12, 16, 25};
    WINDOW_LAYOUT next = m_layout;
    if (code <= 1) {
        next.fullScreenVideo = 0;
        next.fullScreenWindow = 0;
        next.displayMode = code == 0 ? DISPLAY_DATA : DISPLAY_DATA_ONLY;
        next.split = 0;
    } else if (code == 2 || code == 3) {
        next.fullScreenVideo = 0;
        next.fullScreenWindow = 1;
        next.displayMode = code == 2 ? DISPLAY_DATA : DISPLAY_DATA_ONLY;
        if (code == 2)
            next.split = 0;
    } else if (code <= 9) {
        next.fullScreenVideo = 0;
        next.fullScreenWindow = 0;
        next.displayMode = DISPLAY_VIDEOS;
        next.split = kVideoSplits[code - 4];
    } else if (code <= 16) {
        next.fullScreenVideo = 0;
        next.fullScreenWindow = 1;
        next.displayMode = DISPLAY_VIDEOS;
        next.split = kVideoSplits[code - 10];
    } else if (code == 17) {
        next.fullScreenVideo = 0;
        next.fullScreenWindow = 0;
        next.displayMode = DISPLAY_VIDEOS;
        next.split = 25;
    }
    ApplyLayout(next);
}

void CMainFrame::ApplyLayout(const WINDOW_LAYOUT& next)
{
    if (next.fullScreenVideo != m_layout.fullScreenVideo && m_layout.fullScreenVideo == 1)
        ShowUserFullScreen(m_layout.userId, false);
    if (next.fullScreenWindow != m_layout.fullScreenWindow) {
        if (next.fullScreenWindow == 1)
            EnterFullScreen();
        else
            LeaveFullScreen();
    }
    if ((next.split & 0xFF) != (m_layout.split & 0xFF) && m_wall)
        m_wall->SetSplitCount((uint8_t)(next.split & 0xFF));
    if (m_wall)
        m_wall->SetMainVideo(next.userId);
    m_layout = next;
    RecalcPanes(FALSE);
}

void CMainFrame::OnTabFullScreen()
{
    if (!HasLayoutRight())
        return;
    m_savedLayout = m_layout;
    m_layout.displayMode = DISPLAY_DATA_ONLY;
    EnterFullScreen();
}

void CMainFrame::OnTabRestore()
{
    if (!HasLayoutRight())
        return;
    m_layout.displayMode = m_savedLayout.displayMode;
    if (m_layout.fullScreenWindow == 1 || m_layout.fullScreenVideo == 1)
        LeaveFullScreen();
    else
        RecalcPanes(FALSE);
}

void CMainFrame::EnableArrowBar(bool enable)
{
    if (m_arrowBar.m_hWnd)
        m_arrowBar.EnableWindow(enable ? TRUE : FALSE);
}
