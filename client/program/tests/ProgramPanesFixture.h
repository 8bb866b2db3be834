// The main window with the program's panes in a meeting on an embedded
// stand-in server, for the tests of its panes and of its commands: fake
// video functions bound into the client's table record what the meeting
// asked of the video library.
#pragma once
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
#include "CMeetingWindowFace.h"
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fakes are named apart from the other test files' fakes of the same
// kind linked into this program.
namespace program_panes_test {

// What the fake video library was asked.
struct VIDEO_CALLS
{
    int captureResult = 1;
    int captures = 0;
    std::vector<std::string> captureSizes; // "device width height" of each capture start
    int audioCaptureResult = 1;
    std::vector<std::string> recorder; // what the recorder was given
    std::vector<HWND> ownPreviews;
    std::vector<std::string> sends;   // "id address port" of T_S_StartSend
    std::vector<std::string> targets; // "address port" of T_R_SendTo
    int receivers = 0;
};
extern VIDEO_CALLS g_calls;

// Binds the fake video, audio and recorder functions into the client's table.
void BindFakeVideo();

class FakeMedia : public IFrameMedia
{
public:
    bool ConnectAudio(uint32_t, uint32_t, const uint8_t*, const char*, uint16_t) override
    {
        return true;
    }
    void StopAll() override {}
};

class FakeLauncher : public IProcessLauncher
{
public:
    bool Start(const char*, const std::string&) override { return true; }
    bool ShellOpen(const char*) override { return true; }
    bool OpenFolder(const std::string&) override { return true; }
};

// Alice's main window, built by the program's pane factory over the
// program's globals, in a room of an embedded stand-in server where "host"
// is the other participant.
class ProgramPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA wsa;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
        g_calls = VIDEO_CALLS();
        BindFakeVideo();
        savedSettings = g_Settings;
        g_Settings = CClientSettings();
        ASSERT_TRUE(server.Start(0));
    }
    void TearDown() override
    {
        Close();
        server.Stop();
        memset(&g_MediaFunctions, 0, sizeof g_MediaFunctions);
        g_Settings = savedSettings;
        fakeBoard.reset();
        FakeBoard::opened.clear();
    }
    // Alice's window closes and both leave the meeting.
    void Close()
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame = nullptr;
        panes = nullptr;
        CTestKit::PumpPending();
        g_CmdManager.Close();
        host.manager.Close();
    }

    // Alice logs in to the room and her main window opens.
    void Open(uint32_t room)
    {
        char text[CCommandManager::TEXT_SIZE] = {};
        strcpy(g_LoginInfo.serverAddress, "127.0.0.1");
        g_LoginInfo.serverPort = server.GetPort();
        strcpy(g_LoginInfo.userName, "alice");
        strcpy(g_LoginInfo.password, "a");
        g_LoginInfo.roomId = room;
        ASSERT_TRUE(g_CmdManager.Login(&g_LoginInfo, text)) << text;
        g_LoginInfo.audioPort = 7100;
        g_LoginInfo.audioPort2 = 7101;
        // The program's own composition: its face, panes and command targets.
        PROGRAM_GIVEN given;
        given.media = &media;
        given.launcher = &launcher;
        // A plain whiteboard page unless the test asks for the program's own.
        if (!realBoard) {
            fakeBoard.reset(new FakeBoard);
            given.board = fakeBoard.get();
        }
        given.edition = edition;
        auto composed = [this](const PROGRAM_PARTS& parts) {
            face = parts.face;
            panes = parts.panes;
            dispatch = parts.dispatch;
            board = parts.board;
        };
        if (compose)
            frame = compose(given, composed);
        else
            frame = ComposeProgramWindow(
                [](const MAINFRAME_SERVICES& s) { return new CMainFrame(s); }, given, composed);
        ASSERT_NE(nullptr, frame) << "the window was not composed";
        g_pMainFrame = frame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        frame->MoveWindow(0, 0, 1000, 700);
        frame->ShowWindow(SW_SHOW);
        ASSERT_NE(nullptr, panes->ChatPane());
        ASSERT_NE(nullptr, panes->LeftPane());
        ASSERT_NE(nullptr, panes->VideoWall());
        // The start-up step has run once the window drains its queue.
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return g_calls.captures > 0; }, 5000));
    }

    // A message for the host, while alice's window goes on working.
    bool HostGets(uint16_t code, std::vector<uint8_t>& m, DWORD timeoutMs = 5000)
    {
        return CTestKit::PumpUntil([&] { return host.WaitFor(code, m, 20); }, timeoutMs);
    }

    void HostJoins(uint32_t room)
    {
        ASSERT_TRUE(host.Login(server.GetPort(), "host", "pw", room)) << host.text;
        hostId = host.login.userId;
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return g_UserTable.GetCount() == 2; }, 5000));
    }

    CStandInServer server{StandInTestConfig()};
    StandInClient host;
    uint32_t hostId = 0;
    FakeMedia media;
    FakeLauncher launcher;
    CMeetingWindowFace* face = nullptr;
    CProgramPanes* panes = nullptr;
    CProgramDispatch* dispatch = nullptr;
    // The whiteboard page the composition gave the window and the parts.
    IMeetingBoard* board = nullptr;
    bool realBoard = false;
    // The edition's options the composition is given.
    EDITION_OPTIONS edition;
    // How the window is put together: this program's composition unless a
    // test gives another edition's.
    std::function<CMainFrame*(const PROGRAM_GIVEN&, std::function<void(const PROGRAM_PARTS&)>)>
        compose;
    std::unique_ptr<FakeBoard> fakeBoard;
    CMainFrame* frame = nullptr;
    CClientSettings savedSettings;
    // Tests that drive a modal dialog themselves end it in its place.
    std::unique_ptr<CTestKit::AutoCloseDialogs> boxes{new CTestKit::AutoCloseDialogs};
};

} // namespace program_panes_test
