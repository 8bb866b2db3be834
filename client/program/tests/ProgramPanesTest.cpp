// The main window with the program's panes, in a meeting on an embedded
// stand-in server: what the server sends reaches the real chat pane,
// participants list and video wall, and the video library is driven as the
// meeting asks (fake video functions bound into the client's table).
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
#include "CVideoRelay.h"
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
#include "CWebFrame.h"
#include "ProgramComposition.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "ClientUtil.h"
#include "CVideoWallPane.h"
#include "FakeBoard.h"
#include "VideoControl_Dlg.h"
#include "CWBFrameTransfers.h"
#include "CWBMeetingFrame.h"
#include "CWebShareFrame.h"
#include "CProgramSharing.h"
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

// The text of a rich edit, in the program's code page.
std::string RichText(CWnd& edit)
{
    std::vector<char> text(65536);
    GETTEXTEX get = {};
    get.cb = (DWORD)text.size();
    get.flags = GT_DEFAULT;
    get.codepage = CP_ACP;
    edit.SendMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)text.data());
    return text.data();
}

// The user ids of the list's rows, in order.
std::vector<uint32_t> ListUsers(CListBox& list)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back((uint32_t)list.GetItemData(i));
    return ids;
}

bool HasItemData(CComboBox& box, uint32_t id)
{
    for (int i = 0; i < box.GetCount(); ++i)
        if (box.GetItemData(i) == id)
            return true;
    return false;
}

TEST_F(ProgramPanes, TheCompositionSetsEveryDispatchTargetOnceTheWindowIsMade)
{
    Open(1);
    ASSERT_NE(nullptr, dispatch);
    const DISPATCH_TARGETS& t = dispatch->Targets();
    // Every part a server message can reach, each the program's own.
    const struct
    {
        const char* name;
        const void* target;
        const void* expected;
    } targets[] = {
        {"users", t.users, &g_UserTable},
        {"login", t.login, &g_LoginInfo},
        {"meeting locked", t.meetingLocked, frame->MeetingLockedFlag()},
        {"free file sending", t.freeFileSending, &g_LoginInfo.freeFileSending},
        {"language", t.language, &g_LangManager},
        {"log", t.log, &g_Log},
        {"main window", t.mainWindow, static_cast<IMainWindow*>(face)},
        {"left pane", t.leftPane, static_cast<ILeftPane*>(panes->LeftPane())},
        {"chat", t.chat, static_cast<IChatPane*>(panes->ChatPane())},
        {"votes", t.votes, static_cast<IVotePane*>(panes->VotePane())},
        {"video wall", t.videoWall, static_cast<IVideoWall*>(panes->VideoWall())},
        {"video library", t.video, nullptr},
        {"audio sources", t.audio, nullptr},
        {"device dialog", t.device, nullptr},
        {"remote device dialog", t.remoteDevice, nullptr},
        {"camera panel", t.camera, nullptr},
        {"recorder", t.recorder, &panes->Recorder()},
        {"the window's recorder", t.recorder, &frame->Commands().Recorder()},
        {"whiteboard", t.whiteboard, static_cast<IWhiteboard*>(fakeBoard.get())},
        {"presentation", t.presentation, nullptr},
        {"browsing", t.browsing, nullptr},
        {"screen", t.screen, nullptr},
        {"meeting documents", t.meetingDocs, nullptr},
        {"files", t.files, nullptr},
        {"disk documents", t.diskDocs, nullptr},
        {"network disk", t.netDisk, nullptr},
        {"file receiver", t.fileReceiver, nullptr},
        {"command link", t.link, nullptr},
    };
    for (const auto& target : targets) {
        EXPECT_NE(nullptr, target.target) << target.name;
        if (target.expected) {
            EXPECT_EQ(target.expected, target.target) << target.name;
        }
    }
}

// The edition's options reach the parts through the composition: the
// whiteboard page and the presentation board are of the edition's kind.
CWBMeetingFrame* s_editionBoard = nullptr;
CWebShareFrame* s_editionShareBoard = nullptr;
CWBMeetingFrame* MakeEditionBoard() { return s_editionBoard = new CWBMeetingFrame; }
CWebShareFrame* MakeEditionShareBoard() { return s_editionShareBoard = new CWebShareFrame; }

TEST_F(ProgramPanes, TheEditionsOptionsMakeItsWhiteboardAndPresentationBoard)
{
    realBoard = true;
    // The pictures stay here: no file-transfer library in this test.
    SetWhiteboardTransfersFactory(nullptr);
    edition.makeWhiteboardFrame = &MakeEditionBoard;
    edition.makeShareBoard = &MakeEditionShareBoard;
    s_editionBoard = nullptr;
    s_editionShareBoard = nullptr;
    Open(1);
    ASSERT_NE(nullptr, s_editionBoard);
    EXPECT_EQ(static_cast<IMeetingBoard*>(s_editionBoard), board);
    EXPECT_NE(nullptr, s_editionBoard->GetSafeHwnd()) << "the page's window was not created";
    ASSERT_NE(nullptr, s_editionShareBoard);
    EXPECT_EQ(s_editionShareBoard, panes->Sharing().Presentation());
    Close();
    SetWhiteboardTransfersFactory(&CWBFrameTransfers::MakeForClient);
}

// The edition's recorder of browsing addresses hears every address the
// co-browsing page goes to.
std::vector<std::string> s_navigated;
void NoteNavigation(const char* address) { s_navigated.push_back(address); }

TEST_F(ProgramPanes, TheEditionsRecorderOfAddressesHearsWhereTheBrowsingPageGoes)
{
    edition.recordNavigation = &NoteNavigation;
    s_navigated.clear();
    Open(1);
    CWebFrame* browsing = panes->Sharing().Browsing();
    ASSERT_NE(nullptr, browsing);
    browsing->SetControlRight(true);
    browsing->Go("http://intranet/start");
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return !s_navigated.empty(); }, 5000));
    EXPECT_EQ(std::vector<std::string>({"http://intranet/start"}), s_navigated);
}

TEST_F(ProgramPanes, ParticipantsChatAndNoticesReachTheRealPanes)
{
    Open(1);
    HostJoins(1);
    CDlgChat& chat = *panes->ChatPane();
    CDlgLeft& left = *panes->LeftPane();

    // The join: a notice, a row in the list (own row first), a recipient.
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] { return RichText(chat.GetNotices()).find("host") != std::string::npos; }));
    EXPECT_EQ((std::vector<uint32_t>{g_LoginInfo.userId, hostId}), ListUsers(left.GetUserList()));
    EXPECT_TRUE(HasItemData(chat.GetRecipients(), hostId));
    EXPECT_NE(std::string::npos, frame->GetTitleText().find("参与人数2"));

    // A line of the other participant to everybody, in the history.
    const char* line = "\xc4\xe3\xba\xc3 from host"; // "你好" in code page 936
    std::vector<uint8_t> payload(21 + strlen(line), 0);
    strcpy((char*)payload.data() + 4, "\xcb\xce\xcc\xe5");
    payload[16] = 10;
    strcpy((char*)payload.data() + 20, line);
    ASSERT_TRUE(host.manager.SendChat(0, 0, payload.data(), (uint16_t)payload.size()));
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] {
            return RichText(chat.GetHistory()).find(std::string("host \xb6\xd4 ")) !=
                   std::string::npos;
        },
        5000));
    const std::string history = RichText(chat.GetHistory());
    EXPECT_NE(std::string::npos, history.find(line)) << history;

    // AddSystemNotice of the program reaches the chat's notice pane.
    AddSystemNotice("a notice of the program");
    EXPECT_NE(std::string::npos, RichText(chat.GetNotices()).find("a notice of the program"));

    // The quit: the row and the recipient go.
    host.manager.Close();
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return left.GetUserList().GetCount() == 1; }, 5000));
    EXPECT_FALSE(HasItemData(chat.GetRecipients(), hostId));
}

TEST_F(ProgramPanes, VideoBroadcastsStartTheSenderAndTheWallsReceiver)
{
    Open(2); // a free meeting: everybody may broadcast
    HostJoins(2);
    const uint32_t own = g_LoginInfo.userId;

    // The start-up step reported a camera and started the own preview in the
    // left pane's video window.
    std::vector<uint8_t> m;
    ASSERT_TRUE(host.WaitFor(CMD_USER_DEVICES, m, 5000) || g_UserTable.HasVideo(own));
    EXPECT_EQ(1, g_UserTable.HasVideo(own));
    ASSERT_NE(nullptr, panes->LocalVideo());
    ASSERT_EQ(1u, g_calls.ownPreviews.size());
    EXPECT_EQ(panes->LocalVideo()->GetRender().GetSafeHwnd(), g_calls.ownPreviews[0]);

    // Alice broadcasts: her video goes to the relay port the server named
    // to her; the other participant is told a port of his own.
    CTestKit::ClickButton(panes->LeftPane()->GetDlgItem(IDC_LEFT_BROADCAST)->GetSafeHwnd());
    ASSERT_TRUE(host.WaitFor(CMD_RECEIVE_VIDEO_REPLY, m, 5000));
    ASSERT_NE(nullptr, server.VideoRelay());
    const uint16_t alicePort = server.VideoRelay()->GetSenderPort(own);
    EXPECT_NE(0, alicePort);
    EXPECT_NE(alicePort, ReadU16(m, 8));
    EXPECT_EQ(own, ReadU32(m, 4));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !g_calls.sends.empty(); }, 5000));
    EXPECT_EQ(
        (std::vector<std::string>{std::to_string(own) + " 127.0.0.1 " + std::to_string(alicePort)}),
        g_calls.sends);
    // She is told of her own broadcast too: her flag is set and her wall
    // shows her picture as the room receives it.
    CVideoWallPane& wall = *panes->VideoWall();
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return wall.Wall().FindUserWindow(own) != nullptr; }, 5000));
    EXPECT_EQ(own, wall.GetMainVideoUser());
    USER_INFO info = {};
    ASSERT_TRUE(g_UserTable.GetUser(own, &info));
    EXPECT_EQ(1, info.broadcastFlag);

    // The host broadcasts: a wall window for him, receiving from the port
    // she was told for his video, never the one he sends to.
    ASSERT_TRUE(host.manager.SendVideoBroadcast(hostId, 1));
    ASSERT_TRUE(host.WaitFor(CMD_START_SEND_VIDEO, m, 5000));
    const uint16_t hostPort = server.VideoRelay()->ReceiverPort(hostId, own);
    EXPECT_NE(ReadU16(m, 2), hostPort);
    const std::string hostTarget = "127.0.0.1 " + std::to_string(hostPort);
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] {
            return std::find(g_calls.targets.begin(), g_calls.targets.end(), hostTarget) !=
                   g_calls.targets.end();
        },
        5000));
    ASSERT_NE(nullptr, wall.Wall().FindUserWindow(hostId));
    EXPECT_TRUE(wall.Wall().FindUserWindow(hostId)->IsWindowVisible());
    EXPECT_EQ(own, wall.GetMainVideoUser());
    ASSERT_TRUE(g_UserTable.GetUser(hostId, &info));
    EXPECT_EQ(2, info.videoState);
    EXPECT_EQ(1, info.broadcastFlag);

    // He stops: his window leaves the wall; hers stays.
    ASSERT_TRUE(host.manager.SendVideoBroadcast(hostId, 0));
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return wall.Wall().FindUserWindow(hostId) == nullptr; }, 5000));
    EXPECT_EQ(own, wall.GetMainVideoUser());
}

// The start step opens the saved devices through the settings dialog: the
// server and the own record hear what the capture gave, and the chat pane
// shows the dialogs' notices.
struct START_CASE
{
    const char* name;
    int capture;
    DWORD storedDevice;
    uint8_t hasVideo;
    uint8_t selected;
    const char* notice;
};
const START_CASE kStartCases[] = {
    {"CameraOpens", 1, 1, 1, 1, "初始化视频设备成功"},
    {"CameraFails", 0, 0, 0, 0, "打开视频采集设备失败"},
    {"StoredDeviceBeyondTheList", 1, 5, 1, 0, "初始化视频设备成功"},
};

void PrintTo(const START_CASE& c, std::ostream* os) { *os << c.name; }

class StartStep : public ProgramPanes, public ::testing::WithParamInterface<START_CASE>
{};

TEST_P(StartStep, OpensTheSavedDevicesAndReportsThem)
{
    const START_CASE& c = GetParam();
    g_calls.captureResult = c.capture;
    g_Settings.videoCaptureDev = c.storedDevice;
    ASSERT_TRUE(host.Login(server.GetPort(), "host", "pw", 1)) << host.text;
    Open(1);
    std::vector<uint8_t> m;
    ASSERT_TRUE(host.WaitFor(CMD_USER_DEVICES, m, 5000));
    EXPECT_EQ(g_LoginInfo.userId, ReadU32(m, 4));
    EXPECT_EQ(1, m[8]) << "has audio";
    EXPECT_EQ(c.hasVideo, m[9]);
    EXPECT_EQ(2, m[10]) << "device count";
    EXPECT_EQ(c.selected, m[11]);
    EXPECT_EQ(c.hasVideo, g_UserTable.HasVideo(g_LoginInfo.userId));
    EXPECT_EQ(c.selected, g_Settings.videoCaptureDev);
    const std::string notices = RichText(panes->ChatPane()->GetNotices());
    EXPECT_NE(std::string::npos, notices.find(c.notice)) << notices;
    EXPECT_NE(std::string::npos, notices.find("初始化音频成功")) << notices;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartStep, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<START_CASE>& info) {
                             return info.param.name;
                         });

} // namespace
