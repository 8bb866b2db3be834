// The main window's commands with the program's panes, in a meeting on an
// embedded stand-in server: the menu and hot-key commands open the real
// dialogs, the recording and the screen capture run through them, and the
// close steps reach the panes.
#include "ProgramPanesFixture.h"

#include <gtest/gtest.h>

#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CDlgDeviceRemote.h"
#include "CDlgRecordTimer.h"
#include "CMainFrameCommands.h"
#include "MainFrameMessages.h"
#include "CProgramSettings.h"
#include "CRemoteSettings.h"
#include "CUserListBox.h"
#include "CVideoHost.h"
#include "IMeetingBoard.h"
#include "SettingsResource.h"
#include "CDlgChat.h"
#include "CDlgLeft.h"
#include "CDlgLocalVideo.h"
#include "CFrameLink.h"
#include "CLanguageManager.h"
#include "CMainFrame.h"
#include "CDlgVoteList.h"
#include "CProgramDispatch.h"
#include "ClientLog.h"
#include "DispatchTargets.h"
#include "CProgramPanes.h"
#include "ProgramComposition.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "ClientUtil.h"
#include "CVideoWallPane.h"
#include "FakeBoard.h"
#include "VideoControl_Dlg.h"
#include "CWBFrameTransfers.h"
#include "CWBMeetingFrame.h"
#include "IFrameMedia.h"
#include "IProcessLauncher.h"
#include "MainFrameResource.h"
#include "MediaFunctionList.h"
#include "PanesResource.h"
#include "StandInTestKit.h"
#include "WbFrameRegistration.h"
#include "WbFrameResource.h"
#include "CStringList.h"

#include <richedit.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace program_panes_test;

namespace {

// Runs start (which opens a modal dialog) and, from inside the dialog's
// modal loop, drive with the first dialog box of this thread shown since
// the start that which picks; true when one came up. A dialog still up
// after drive is cancelled, as are all when none came within ten seconds.
HWND g_driven = nullptr;
int g_ticks = 0;
std::vector<HWND> g_shownBefore;
std::function<bool(HWND)> g_which;
std::function<void(HWND)> g_drive;
bool IsShownDialog(HWND wnd)
{
    char cls[16] = {};
    return ::IsWindowVisible(wnd) && ::GetClassNameA(wnd, cls, sizeof cls) &&
           strcmp(cls, "#32770") == 0;
}
BOOL CALLBACK NoteDialog(HWND wnd, LPARAM)
{
    if (IsShownDialog(wnd))
        g_shownBefore.push_back(wnd);
    return TRUE;
}
BOOL CALLBACK FindDialog(HWND wnd, LPARAM found)
{
    if (IsShownDialog(wnd) &&
        std::find(g_shownBefore.begin(), g_shownBefore.end(), wnd) == g_shownBefore.end() &&
        g_which(wnd)) {
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
    }
    return TRUE;
}
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, (LPARAM)&dialog);
    if (!dialog) {
        if (++g_ticks > 200) {
            ::KillTimer(NULL, id);
            CTestKit::CloseThreadDialogs();
        }
        return; // not up yet: the next tick
    }
    ::KillTimer(NULL, id);
    g_driven = dialog;
    g_drive(dialog);
    // Cancel, as the framework's dialogs end (EndDialog would not end their loop).
    if (::IsWindow(dialog) && ::IsWindowVisible(dialog))
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}
bool WhileModal(const std::function<void()>& start, const std::function<bool(HWND)>& which,
                const std::function<void(HWND)>& drive)
{
    g_driven = nullptr;
    g_ticks = 0;
    g_shownBefore.clear();
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteDialog, 0);
    g_which = which;
    g_drive = drive;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, DriveDialog);
    start();
    ::KillTimer(NULL, timer);
    return g_driven != nullptr;
}

// The record command with its save box answered: the file name typed and
// OK pressed, as a user does; true when the box came.
bool RecordInto(CWnd* frame, const std::string& path)
{
    auto nameBox = [](HWND box) {
        HWND name = ::GetDlgItem(box, 0x47C); // the name's combo box, or its edit
        return name ? name : ::GetDlgItem(box, 0x480);
    };
    return WhileModal([&] { frame->SendMessage(WM_COMMAND, ID_RECORD); },
                      [&](HWND box) { return nameBox(box) != nullptr; },
                      [&](HWND box) {
                          ::SetWindowTextA(nameBox(box), path.c_str());
                          ::SendMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                        (LPARAM)::GetDlgItem(box, IDOK));
                      });
}

// The screen capture's dialog: it covers the screen.
bool CoversTheScreen(HWND wnd)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    return r.left == 0 && r.top == 0 && r.right == ::GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom == ::GetSystemMetrics(SM_CYSCREEN);
}

// A region dragged on the screen capture's dialog and taken with a
// double click inside it.
void TakeRegion(HWND capture)
{
    CTestKit::SendMouse(capture, WM_LBUTTONDOWN, POINT{40, 40}, MK_LBUTTON);
    CTestKit::SendMouse(capture, WM_MOUSEMOVE, POINT{140, 100}, MK_LBUTTON);
    CTestKit::SendMouse(capture, WM_LBUTTONUP, POINT{140, 100});
    CTestKit::SendMouse(capture, WM_LBUTTONDBLCLK, POINT{80, 70}, MK_LBUTTON);
    CTestKit::PumpPending();
}

// The menu command, the video windows' commands and the participants
// list's commands open the real dialogs of the running window.
TEST_F(ProgramPanes, CommandsOpenTheSettingsDialogs)
{
    Open(1);
    HostJoins(1);
    CSettingsDialogs& dialogs = panes->Settings().Dialogs();
    CDlgDevice& device = dialogs.Device();
    CDlgDeviceRemote& remote = dialogs.Remote();
    EXPECT_EQ(&device, frame->GetPane(PANE_DEVICE));
    EXPECT_EQ(&remote, frame->GetPane(PANE_DEVICE_REMOTE));
    EXPECT_EQ(&dialogs.RecordTimer(), frame->GetPane(PANE_RECORD_TIMER));
    EXPECT_FALSE(device.IsWindowVisible());

    // "系统功能设置" shows the dialog and checks its item, then hides it.
    bool enabled = false, checked = false;
    frame->SendMessage(WM_COMMAND, ID_SYSTEM_SETTINGS);
    EXPECT_TRUE(device.IsWindowVisible());
    ASSERT_TRUE(frame->GetCommandState(ID_SYSTEM_SETTINGS, &enabled, &checked));
    EXPECT_TRUE(checked);
    frame->SendMessage(WM_COMMAND, ID_SYSTEM_SETTINGS);
    EXPECT_FALSE(device.IsWindowVisible());
    ASSERT_TRUE(frame->GetCommandState(ID_SYSTEM_SETTINGS, &enabled, &checked));
    EXPECT_FALSE(checked);

    // "云台设置" brings the hidden pan-tilt settings up, centred over the
    // main window, from wherever it was left.
    CWnd* panTilt = frame->GetPane(PANE_PAN_TILT);
    ASSERT_TRUE(panTilt && panTilt->GetSafeHwnd());
    EXPECT_FALSE(panTilt->IsWindowVisible());
    panTilt->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->SendMessage(WM_COMMAND, ID_PAN_TILT_SETTINGS);
    EXPECT_TRUE(panTilt->IsWindowVisible());
    CRect shown, main;
    panTilt->GetWindowRect(&shown);
    frame->GetWindowRect(&main);
    EXPECT_NEAR(main.CenterPoint().x, shown.CenterPoint().x, 2);
    EXPECT_NEAR(main.CenterPoint().y, shown.CenterPoint().y, 2);
    panTilt->ShowWindow(SW_HIDE);

    // The own video window's settings command shows it too.
    GetVideoHost()->ShowDeviceDialog();
    EXPECT_TRUE(device.IsWindowVisible());
    device.ShowWindow(SW_HIDE);

    // Another participant's window: his settings are asked for.
    std::vector<uint8_t> m;
    GetVideoHost()->ShowRemoteDeviceDialog(hostId);
    EXPECT_TRUE(remote.IsWindowVisible());
    EXPECT_EQ(hostId, remote.ShownUser());
    ASSERT_TRUE(host.WaitFor(CMD_PARTICIPANT_DATA, m, 5000));
    EXPECT_EQ(g_LoginInfo.userId, ReadU32(m, 4));
    EXPECT_EQ(2u, ReadU16(m, 8)) << "the query";
    EXPECT_EQ(1u, ReadU16(m, 12));
    remote.ShowWindow(SW_HIDE);

    // The participants list: his remote settings, and as chair the own
    // video device.
    CUserListBox& list = panes->LeftPane()->GetUserList();
    list.SetMenuUser(hostId);
    list.SendMessage(WM_COMMAND, ID_MENU_REMOTE_SETTINGS, 0);
    EXPECT_TRUE(remote.IsWindowVisible());
    EXPECT_EQ(hostId, remote.ShownUser());
    g_UserTable.FindUser(g_LoginInfo.userId)->role = 1;
    list.SetMenuUser(g_LoginInfo.userId);
    list.SendMessage(WM_COMMAND, ID_MENU_VIDEO_FIRST + 1, 0);
    EXPECT_EQ(1u, g_Settings.videoCaptureDev);
    ASSERT_TRUE(host.WaitFor(CMD_USER_DEVICES, m, 5000));
    EXPECT_EQ(1, m[11]) << "the device chosen";

    // The language button runs the language dialog modally.
    boxes.reset();
    LRESULT languages = -1, current = -1;
    EXPECT_TRUE(
        WhileModal([&] { frame->SendMessage(WM_COMMAND, ID_LANGUAGE_DIALOG); },
                   [](HWND dialog) { return ::GetDlgItem(dialog, IDC_LANGUAGE_LIST) != NULL; },
                   [&](HWND dialog) {
                       HWND list = ::GetDlgItem(dialog, IDC_LANGUAGE_LIST);
                       languages = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
                       current = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
                   }));
    EXPECT_EQ(g_LangManager.GetCount(), languages);
    EXPECT_EQ(g_LangManager.GetCurrentIndex(), current);
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the dialog ended";
}

// The server's 2106 and 2110 reach the dialogs of the running window: the
// chair's device choice, his query (answered with the own report) and his
// settings, applied to the own camera.
TEST_F(ProgramPanes, SettingsMessagesFromTheChairReachTheDialogs)
{
    Open(1);
    HostJoins(1);
    const uint32_t own = g_LoginInfo.userId;
    std::vector<uint8_t> m;
    while (host.WaitFor(CMD_USER_DEVICES, m, 100)) // the start step's report
        ;

    ASSERT_TRUE(host.manager.SendCommand2105(own, 1));
    ASSERT_TRUE(HostGets(CMD_USER_DEVICES, m));
    EXPECT_EQ(1, m[11]);
    EXPECT_EQ(1u, g_Settings.videoCaptureDev);

    const std::vector<uint8_t> query = CRemoteSettings::BuildQuery();
    ASSERT_TRUE(host.manager.SendBroadcastData(&own, 1, query.data(), (uint16_t)query.size()));
    ASSERT_TRUE(HostGets(CMD_PARTICIPANT_DATA, m));
    EXPECT_EQ(own, ReadU32(m, 4));
    ASSERT_EQ(12u + 1244u, m.size()) << "the report";
    EXPECT_EQ(2u, ReadU16(m, 12));

    DEVICE_SETTINGS wanted = DEVICE_SETTINGS::From(g_Settings);
    wanted.VideoSize = 4;
    const std::vector<uint8_t> apply = CRemoteSettings::BuildApply(wanted);
    g_calls.captureSizes.clear();
    ASSERT_TRUE(host.manager.SendBroadcastData(&own, 1, apply.data(), (uint16_t)apply.size()));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !g_calls.captureSizes.empty(); }, 5000));
    EXPECT_EQ((std::vector<std::string>{"1 640 480"}), g_calls.captureSizes);
    EXPECT_EQ(4u, g_Settings.videoSize);
}

// The recording: the recorder, the panes and the dispatcher read the
// window's recording state; the timer dialog shows while it runs and its
// "完成" ends it.
TEST_F(ProgramPanes, RecordingIsTheWindowsAndTheTimerEndsIt)
{
    Open(1);
    HostJoins(1);
    // The timer is a dialog that stays open while the recording runs: the
    // closer of stray dialogs would end the recording through it.
    boxes.reset();
    EXPECT_FALSE(panes->IsRecording());
    // The program's save box asks where (the recorder gets that path).
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path =
        std::string(temp) + "panes" + std::to_string(::GetCurrentProcessId()) + ".Pellrund";
    ::DeleteFileA(path.c_str());
    FakeBoard::announced = FakeBoard::statesWritten = 0;
    ASSERT_TRUE(RecordInto(frame, path)) << "no save box came";
    ASSERT_TRUE(frame->IsRecording());
    EXPECT_TRUE(panes->IsRecording());
    // The whiteboard's pictures and state go into the recording from its start.
    EXPECT_EQ(1, FakeBoard::announced);
    EXPECT_EQ(1, FakeBoard::statesWritten);
    ASSERT_FALSE(g_calls.recorder.empty());
    EXPECT_EQ("start " + path, g_calls.recorder.front());
    CDlgRecordTimer& timer = panes->Settings().Dialogs().RecordTimer();
    EXPECT_TRUE(timer.IsWindowVisible());

    // A line of the other participant goes into the recording.
    const char* line = "a line to record";
    std::vector<uint8_t> payload(21 + strlen(line), 0);
    payload[16] = 10;
    strcpy((char*)payload.data() + 20, line);
    ASSERT_TRUE(host.manager.SendChat(0, 0, payload.data(), (uint16_t)payload.size()));
    auto recorded = [&] {
        for (const std::string& call : g_calls.recorder)
            if (call.find("chat 0 ") == 0 && call.find(line) != std::string::npos)
                return true;
        return false;
    };
    // (Through the server and the window's message queue: generous on a
    // loaded machine.)
    EXPECT_TRUE(CTestKit::PumpUntil(recorded, 15000)) << [&] {
        std::string calls;
        for (const std::string& call : g_calls.recorder)
            calls += call + "\n";
        return calls;
    }();

    CTestKit::ClickButton(timer.GetDlgItem(IDCANCEL)->GetSafeHwnd());
    EXPECT_FALSE(frame->IsRecording());
    EXPECT_FALSE(panes->IsRecording());
    EXPECT_FALSE(timer.IsWindowVisible());
    EXPECT_EQ("stop", g_calls.recorder.back());

    // Ended by the record command instead, the timer goes too.
    ASSERT_TRUE(RecordInto(frame, path)) << "no save box came";
    ASSERT_TRUE(frame->IsRecording());
    EXPECT_TRUE(timer.IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_RECORD);
    EXPECT_FALSE(frame->IsRecording());
    EXPECT_FALSE(timer.IsWindowVisible());
}

// The capture hot key: a region of the screen saved into the client's Temp
// folder opens in the whiteboard page (the own user holds the control).
TEST_F(ProgramPanes, CaptureHotKeyPutsTheRegionIntoTheWhiteboard)
{
    const std::string folder = GetAppDirectory() + "Temp";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string picture = folder + "\\CapturePicture.bmp";
    ::DeleteFileA(picture.c_str());
    Open(2);
    g_UserTable.FindUser(g_LoginInfo.userId)->controlState = 2;
    boxes.reset();

    // Escape: nothing saved, nothing opened.
    EXPECT_TRUE(WhileModal([&] { frame->SendMessage(WM_HOTKEY, 256, 0); }, CoversTheScreen,
                           [](HWND capture) { ::SendMessage(capture, WM_COMMAND, IDCANCEL, 0); }));
    EXPECT_TRUE(FakeBoard::opened.empty());

    // A region dragged and double-clicked.
    EXPECT_TRUE(
        WhileModal([&] { frame->SendMessage(WM_HOTKEY, 256, 0); }, CoversTheScreen, TakeRegion));
    EXPECT_EQ((std::vector<std::string>{picture}), FakeBoard::opened);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(picture.c_str()));
    ::DeleteFileA(picture.c_str());
}

// The real whiteboard page: its tool panel's capture button reaches the
// main window, whose region capture becomes a document of the board, and
// only while the own user holds the meeting control.
TEST_F(ProgramPanes, WhiteboardCaptureButtonPutsTheRegionIntoTheBoard)
{
    realBoard = true;
    // The pictures stay here: no file-transfer library in this test.
    SetWhiteboardTransfersFactory(nullptr);
    const std::string folder = GetAppDirectory() + "Temp";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string picture = folder + "\\CapturePicture.bmp";
    ::DeleteFileA(picture.c_str());
    Open(2);
    boxes.reset();
    ASSERT_NE(nullptr, this->board);
    CWBMeetingFrame* board = static_cast<CWBMeetingFrame*>(this->board);
    HWND button = ::GetDlgItem(board->ToolPanel().GetSafeHwnd(), IDC_WB_T_CAPTURE);
    ASSERT_NE(nullptr, button);
    const int before = board->Tabs().GetTabCount();

    // Without the meeting control the region is taken but not opened.
    g_UserTable.FindUser(g_LoginInfo.userId)->controlState = 0;
    EXPECT_TRUE(WhileModal([&] { CTestKit::ClickButton(button); }, CoversTheScreen, TakeRegion));
    EXPECT_EQ(before, board->Tabs().GetTabCount());

    // With it, the region becomes the board's shown document.
    g_UserTable.FindUser(g_LoginInfo.userId)->controlState = 2;
    EXPECT_TRUE(WhileModal([&] { CTestKit::ClickButton(button); }, CoversTheScreen, TakeRegion));
    EXPECT_EQ(before + 1, board->Tabs().GetTabCount());
    ASSERT_NE(nullptr, board->ActiveView());
    EXPECT_EQ("CapturePicture", std::string(board->ActiveView()->GetTitle()));
    EXPECT_EQ(1, board->ActiveView()->GetPageCount());

    Close();
    SetWhiteboardTransfersFactory(&CWBFrameTransfers::MakeForClient);
    ::DeleteFileA(picture.c_str());
}

} // namespace

TEST_F(ProgramPanes, CameraKeysAndTheCloseStepsReachThePanelTheWallAndTheBoard)
{
    FakeBoard::outlet = nullptr;
    Open(2);
    HostJoins(2);
    // The board's records go out through the outlet the composition made.
    EXPECT_NE(nullptr, FakeBoard::outlet) << "the whiteboard page was given no outlet";

    // Alt and an arrow key: the camera panel sends the command to the
    // participant whose camera it drives.
    ASSERT_NE(nullptr, panes->CameraPanel());
    panes->CameraPanel()->SetTarget(hostId);
    frame->Commands().SetAltKeyTest([] { return true; });
    frame->SendMessage(WM_KEY_NOTICE, VK_RIGHT, 1);
    std::vector<uint8_t> m;
    ASSERT_TRUE(HostGets(CMD_CAMERA_COMMAND, m));
    // The relayed command ends with its one byte: 2, the camera turns right.
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(2, m.back());

    // The host broadcasts: a window for him in the wall.
    CVideoWallPane& wall = *panes->VideoWall();
    ASSERT_TRUE(host.manager.SendVideoBroadcast(hostId, 1));
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return wall.Wall().FindUserWindow(hostId) != nullptr; }, 5000));

    // The steps after the connection closed: the wall lets its windows go,
    // the whiteboard's transfers stop.
    FakeBoard::stops = 0;
    frame->Commands().AfterConnectionClosed();
    EXPECT_EQ(0, wall.Wall().GetVideoCount());
    EXPECT_EQ(1, FakeBoard::stops);
}
