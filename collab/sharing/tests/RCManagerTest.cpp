#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CAutoDialog.h"
#include "CDlgRCOption.h"
#include "CDlgScreenConfig.h"
#include "CRCManager.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "IRCHost.h"
#include "SharingResource.h"
#include "RCManagerTestFixture.h"

namespace {
TEST_F(RCManagerTest, StartUpFillsTheBlockAndStartsTheProgramQuoted)
{
    CRCManager& rc = Open("192.168.100.2001");
    EXPECT_EQ("\"C:\\Program Files\\Halvern\\Shell.exe\" " + rc.GetBlockName(), host.commandLine);
    EXPECT_EQ(0u, rc.GetBlockName().find("QuilletRCShareMem"));
    CRCShareBlock& b = shell.block;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(rc.m_hWnd), b.U32(RC_OFF_OWNER_WINDOW));
    EXPECT_EQ(7u, b.U32(RC_OFF_ROOM_ID));
    EXPECT_EQ(OWN, b.U32(RC_OFF_USER_ID));
    EXPECT_EQ(7002, b.U16(RC_OFF_SERVER_PORT));
    EXPECT_EQ("192.168.100.200", b.GetServerAddress()); // cut inside its field
    EXPECT_EQ("Unknown error", b.GetErrorText());
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_TRUE(Enabled(IDC_RC_BROADCAST));
    for (UINT id : {IDC_RC_OPTIONS, IDC_RC_STOP, IDC_RC_FIT, IDC_RC_ORIGINAL, IDC_RC_ZOOM_IN,
                    IDC_RC_ZOOM_OUT})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(BST_CHECKED, rc.IsDlgButtonChecked(IDC_RC_SAVE_BANDWIDTH));

    // Closing tells the program to quit and lets the block go.
    rc.DestroyWindow();
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_QUIT, shell.Last());
    EXPECT_FALSE(rc.Block().IsMapped());
}

TEST_F(RCManagerTest, WithoutTheProgramsWindowNoCommandIsWritten)
{
    CRCManager& rc = Open();
    shell.block.SetU32(RC_OFF_MESSAGE_WINDOW, 0);
    rc.StartBroadcast();
    CTestKit::PumpPending();
    EXPECT_EQ(0u, shell.block.U32(RC_OFF_COMMAND));
    EXPECT_TRUE(shell.commands.empty());
}

TEST_F(RCManagerTest, BroadcastButtonChecksRoleControlAndRemoteControl)
{
    CRCManager& rc = Open();
    users.SetRole(OWN, 3);
    rc.OnBroadcastButton();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());

    users.SetRole(OWN, 2);
    users.SetControlState(OWN, 1);
    rc.OnBroadcastButton();
    EXPECT_EQ(std::vector<std::string>{"plain 请申请会议控制"}, host.calls);

    users.SetControlState(OWN, 2);
    Enter(CRCManager::MODE_CONTROLLING);
    rc.OnBroadcastButton();
    EXPECT_EQ(std::vector<std::string>{"info 对不起,请先停止对其他用户的远程控制!"}, host.calls);
    EXPECT_EQ(CRCManager::MODE_CONTROLLING, rc.GetMode());
}

TEST_F(RCManagerTest, BroadcastStartsOnTheDesktopAndStopsThroughTheSameButton)
{
    CRCManager& rc = Open();
    shell.block.SetU8(RC_OFF_COMPRESS8, 1);
    CTestKit::ClickButton(rc.GetDlgItem(IDC_RC_BROADCAST)->m_hWnd);
    CTestKit::PumpPending();
    EXPECT_EQ(CRCManager::MODE_BROADCASTING, rc.GetMode());
    EXPECT_EQ(RC_CMD_SHARE, shell.Last());
    EXPECT_EQ(0, shell.block.U8(RC_OFF_COMPRESS8));
    EXPECT_EQ(2u, shell.block.U32(RC_OFF_SHARE_KIND));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(::GetDesktopWindow()),
              shell.block.U32(RC_OFF_SHARED_WINDOW));

    shell.Status(RC_STATUS_STARTED);
    EXPECT_EQ((std::vector<std::string>{"2076 1", "flag 1", "page"}), host.calls);
    EXPECT_TRUE(rc.IsBroadcasting());
    EXPECT_TRUE(Enabled(IDC_RC_OPTIONS));
    EXPECT_TRUE(Enabled(IDC_RC_STOP));
    EXPECT_FALSE(Enabled(IDC_RC_BROADCAST));
    EXPECT_FALSE(Enabled(IDC_RC_ZOOM_IN));

    host.calls.clear();
    CTestKit::ClickButton(rc.GetDlgItem(IDC_RC_STOP)->m_hWnd);
    CTestKit::PumpPending();
    EXPECT_EQ((std::vector<std::string>{"2076 0", "repaint"}), host.calls);
    EXPECT_EQ(RC_CMD_STOP, shell.Last());
    host.calls.clear();
    shell.Status(RC_STATUS_ENDED);
    EXPECT_EQ((std::vector<std::string>{"2076 0", "flag 0", "repaint"}), host.calls);
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_TRUE(Enabled(IDC_RC_BROADCAST));
}

// A broadcast or a watched broadcast that starts while this computer is
// controlled, or controls another, ends that first.
TEST_F(RCManagerTest, NewBroadcastEndsARemoteControlFirst)
{
    struct Case
    {
        uint32_t from;
        bool watch; // a broadcast of another participant starts
        std::string end;
        uint32_t mode;
        uint32_t command;
    } cases[] = {
        {CRCManager::MODE_CONTROLLED, false, "2080 1002 0", CRCManager::MODE_BROADCASTING,
         RC_CMD_SHARE},
        {CRCManager::MODE_CONTROLLING, false, "2078 1003 0", CRCManager::MODE_BROADCASTING,
         RC_CMD_SHARE},
        {CRCManager::MODE_CONTROLLED, true, "2080 1002 0", CRCManager::MODE_WATCHING, RC_CMD_VIEW},
        {CRCManager::MODE_CONTROLLING, true, "2078 1003 0", CRCManager::MODE_WATCHING, RC_CMD_VIEW},
    };
    for (const Case& c : cases) {
        Open();
        Enter(c.from);
        if (c.watch)
            page->StartReceiving(OTHER);
        else
            page->StartBroadcast();
        CTestKit::PumpPending();
        EXPECT_EQ(std::vector<std::string>{c.end}, host.calls) << c.from << c.watch;
        EXPECT_EQ(c.mode, page->GetMode());
        EXPECT_EQ(c.command, shell.Last());
        page->DestroyWindow();
        page.reset();
        shell.Close();
    }
}

TEST_F(RCManagerTest, ABroadcastNamesNoControllerToTheSharingProgram)
{
    CRCManager& rc = Open();
    shell.block.SetU32(RC_OFF_CONTROLLER, 77);
    rc.StartBroadcast();
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_SHARE, shell.Last());
    EXPECT_EQ(0u, shell.block.U32(RC_OFF_CONTROLLER));
}

TEST_F(RCManagerTest, ViewReadyShowsTheProgramsViewInThePage)
{
    CRCManager& rc = Open();
    Enter(CRCManager::MODE_CONTROLLING);
    shell.Status(RC_STATUS_VIEW_READY);
    EXPECT_EQ(std::vector<std::string>{"page"}, host.calls);
    EXPECT_EQ(RC_CMD_CONTROL_GRANTED, shell.Last());
    // The page's view fills it below the band; the program's window, its
    // caption gone, is kept hidden at the same place and size.
    HWND host = rc.ViewHost().m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(host));
    EXPECT_EQ(rc.m_hWnd, ::GetParent(host));
    EXPECT_EQ(NULL, ::GetParent(shell.view));
    EXPECT_EQ(0, ::GetWindowLong(shell.view, GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(::IsWindowVisible(shell.view));
    RECT client, view, own;
    rc.GetClientRect(&client);
    ::GetWindowRect(host, &view);
    ::GetWindowRect(shell.view, &own);
    EXPECT_TRUE(::EqualRect(&view, &own));
    ::MapWindowPoints(NULL, rc.m_hWnd, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ(1, view.left);
    EXPECT_EQ(CRCManager::BAND_HEIGHT + 1, view.top);
    EXPECT_EQ(client.right - 1, view.right);
    EXPECT_EQ(client.bottom - 1, view.bottom);
    for (UINT id : {IDC_RC_FIT, IDC_RC_ORIGINAL, IDC_RC_ZOOM_IN, IDC_RC_ZOOM_OUT})
        EXPECT_TRUE(Enabled(id)) << id;
    for (UINT id : {IDC_RC_OPTIONS, IDC_RC_BROADCAST, IDC_RC_STOP})
        EXPECT_FALSE(Enabled(id)) << id;
    // Below the band the page is white inside a grey frame.
    CTestKit::Snapshot shot = CTestKit::Capture(rc.m_hWnd);
    EXPECT_EQ(RGB(0xE2, 0xE2, 0xE2), shot.At(shot.width - 2, 1));
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), shot.At(0, CRCManager::BAND_HEIGHT + 5));

    // Resizing keeps the view filling the page, and the program's window
    // with it.
    rc.MoveWindow(0, 0, 400, 300);
    ::GetWindowRect(shell.view, &view);
    EXPECT_EQ(400 - 2, view.right - view.left);
    EXPECT_EQ(300 - CRCManager::BAND_HEIGHT - 2, view.bottom - view.top);

    // The user's mouse and keys on the view go to the program's window.
    std::vector<UINT> got;
    shell.onViewInput = [&](UINT message) { got.push_back(message); };
    ::SendMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    ::SendMessage(host, WM_KEYDOWN, 'A', 0);
    CTestKit::PumpPending();
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN}), got);
    // Back to idle, the view goes.
    shell.Status(RC_STATUS_ENDED2);
    EXPECT_FALSE(::IsWindowVisible(host));
}

TEST_F(RCManagerTest, StatusesByMode)
{
    struct Case
    {
        uint32_t mode;
        uint32_t status;
        std::vector<std::string> calls;
        uint32_t after;
    } cases[] = {
        // Sharing for the controller: he is told, the pane shows the control.
        {CRCManager::MODE_CONTROLLED,
         RC_STATUS_STARTED,
         {"2080 1002 1", "controlled"},
         CRCManager::MODE_CONTROLLED},
        {CRCManager::MODE_BROADCASTING,
         RC_STATUS_SHARE_FAILED,
         {"info 启动屏幕广播失败", "flag 0"},
         CRCManager::MODE_IDLE},
        {CRCManager::MODE_CONTROLLED,
         RC_STATUS_SHARE_FAILED,
         {"2080 1002 0"},
         CRCManager::MODE_IDLE},
        {CRCManager::MODE_WATCHING,
         RC_STATUS_VIEW_FAILED,
         {"info 接收屏幕广播失败"},
         CRCManager::MODE_IDLE},
        {CRCManager::MODE_CONTROLLING,
         RC_STATUS_VIEW_FAILED,
         {"2078 1003 0", "info 启动远程控制失败!"},
         CRCManager::MODE_IDLE},
        {CRCManager::MODE_WATCHING, RC_STATUS_ENDED2, {"repaint"}, CRCManager::MODE_IDLE},
        {CRCManager::MODE_BROADCASTING,
         RC_STATUS_ENDED2,
         {"2076 0", "flag 0", "repaint"},
         CRCManager::MODE_IDLE},
        {CRCManager::MODE_WATCHING, 99, {}, CRCManager::MODE_WATCHING},
    };
    for (const Case& c : cases) {
        Open();
        Enter(c.mode);
        shell.Status(c.status);
        EXPECT_EQ(c.calls, host.calls) << c.mode << " " << c.status;
        EXPECT_EQ(c.after, page->GetMode()) << c.mode << " " << c.status;
        page->DestroyWindow();
        page.reset();
        shell.Close();
        host.calls.clear();
    }
}

TEST_F(RCManagerTest, ControlOfABroadcastOnlyWhileWatching)
{
    CRCManager& rc = Open();
    rc.OnScreenControlGrant(1);
    CTestKit::PumpPending();
    EXPECT_TRUE(shell.commands.empty());
    Enter(CRCManager::MODE_WATCHING);
    rc.OnScreenControlGrant(1);
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_CONTROL_GRANTED, shell.Last());
    rc.OnScreenControlGrant(0);
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_CONTROL_REVOKED, shell.Last());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(RCManagerTest, EndOperationsActOnlyInTheirOwnMode)
{
    CRCManager& rc = Open();
    Enter(CRCManager::MODE_WATCHING);
    rc.EndControlling();
    rc.EndControlled();
    rc.EndBroadcast();
    CTestKit::PumpPending();
    EXPECT_TRUE(shell.commands.empty());
    rc.EndReceiving();
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_STOP, shell.Last());
    EXPECT_EQ(std::vector<std::string>{"repaint"}, host.calls);
}

TEST_F(RCManagerTest, ZoomStepsNineTimesEachWay)
{
    CRCManager& rc = Open();
    rc.OnZoomIn(); // idle: nothing
    EXPECT_DOUBLE_EQ(1.0, rc.GetZoom());
    Enter(CRCManager::MODE_WATCHING);
    double last = rc.GetZoom();
    int steps = 0;
    for (int i = 0; i < 12; ++i) {
        rc.OnZoomIn();
        if (rc.GetZoom() != last)
            ++steps;
        last = rc.GetZoom();
    }
    EXPECT_EQ(9, steps);
    EXPECT_NEAR(0.194, rc.GetZoom(), 0.001);
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_APPLY_OPTIONS, shell.Last());
    EXPECT_EQ(0, shell.block.U8(RC_OFF_FIT));
    EXPECT_EQ(1, shell.block.U8(RC_OFF_SCALED));
    EXPECT_EQ(10u, shell.block.U32(RC_OFF_SCALE_DEN));
    EXPECT_EQ(51u, shell.block.U32(RC_OFF_SCALE_NUM)); // 10 / 0.1938

    rc.OnOriginalSize();
    EXPECT_NEAR(0.194, rc.GetZoom(), 0.001);
    EXPECT_EQ(0, shell.block.U8(RC_OFF_SCALED));
    EXPECT_EQ(1u, shell.block.U32(RC_OFF_SCALE_NUM));
    EXPECT_EQ(1u, shell.block.U32(RC_OFF_SCALE_DEN));

    Open();
    Enter(CRCManager::MODE_CONTROLLING);
    last = page->GetZoom();
    steps = 0;
    for (int i = 0; i < 12; ++i) {
        page->OnZoomOut();
        if (page->GetZoom() != last)
            ++steps;
        last = page->GetZoom();
    }
    EXPECT_EQ(9, steps);
    EXPECT_NEAR(5.16, page->GetZoom(), 0.01);
    EXPECT_EQ(1u, shell.block.U32(RC_OFF_SCALE_NUM)); // 10 / 5.16
    page->OnFit();
    EXPECT_EQ(1, shell.block.U8(RC_OFF_FIT));
}

TEST_F(RCManagerTest, OptionsListTheWindowsAndKeepTheChosenOne)
{
    CWnd target;
    LPCSTR cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(target.CreateEx(0, cls, "share me please", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40,
                                NULL, NULL));
    CWnd hidden;
    ASSERT_TRUE(hidden.CreateEx(0, cls, "hidden one", WS_POPUP, 0, 0, 50, 40, NULL, NULL));
    auto windows = CDlgRCOption::ListShareableWindows();
    bool listed = false;
    for (const auto& w : windows) {
        EXPECT_NE(hidden.m_hWnd, w.first);
        EXPECT_FALSE(w.second.empty());
        listed = listed || w.first == target.m_hWnd;
    }
    EXPECT_TRUE(listed);

    CDlgRCOption dlg;
    INT_PTR result = CTestKit::RunModal(dlg, [&](CDialog& d) {
        HWND list = ::GetDlgItem(d.m_hWnd, IDC_RC_WINDOWS);
        const int n = (int)::SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i)
            if ((HWND)::SendMessage(list, LB_GETITEMDATA, i, 0) == target.m_hWnd)
                ::SendMessage(list, LB_SETCURSEL, i, 0);
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(d.m_hWnd, IDC_RC_FIT_WINDOW));
        EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(d.m_hWnd, IDC_RC_COMPRESS8));
        ::CheckDlgButton(d.m_hWnd, IDC_RC_COMPRESS8, BST_CHECKED);
        static_cast<CDlgRCOption&>(d).OnOK();
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(target.m_hWnd, dlg.GetChosenWindow());
    EXPECT_TRUE(dlg.GetCompress8());
    EXPECT_TRUE(dlg.GetFit());

    // A window that went away while the dialog was open is not taken.
    CDlgRCOption gone;
    result = CTestKit::RunModal(gone, [&](CDialog& d) {
        HWND list = ::GetDlgItem(d.m_hWnd, IDC_RC_WINDOWS);
        const int n = (int)::SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i)
            if ((HWND)::SendMessage(list, LB_GETITEMDATA, i, 0) == target.m_hWnd)
                ::SendMessage(list, LB_SETCURSEL, i, 0);
        target.DestroyWindow();
        static_cast<CDlgRCOption&>(d).OnOK();
        EXPECT_TRUE(::IsWindow(d.m_hWnd));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    hidden.DestroyWindow();

    // The chosen options reach the block with command 7.
    CRCManager& rc = Open();
    Enter(CRCManager::MODE_BROADCASTING);
    rc.ApplyOptions(false, true, parent.m_hWnd);
    CTestKit::PumpPending();
    EXPECT_EQ(RC_CMD_APPLY_OPTIONS, shell.Last());
    EXPECT_EQ(1, shell.block.U8(RC_OFF_COMPRESS8));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(parent.m_hWnd), shell.block.U32(RC_OFF_SHARED_WINDOW));
    EXPECT_FALSE(rc.GetFit());
}

TEST(ScreenConfig, StartsWithItsDefaults)
{
    CDlgScreenConfig dlg;
    ASSERT_TRUE(dlg.CreateHidden(NULL));
    EXPECT_EQ(0, dlg.GetCompression());
    EXPECT_EQ(3, dlg.GetRateLimit());
    EXPECT_TRUE(dlg.GetDelayOnPoorNetwork());
    dlg.DestroyWindow();
}
} // namespace
