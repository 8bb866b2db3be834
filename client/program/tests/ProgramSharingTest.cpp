// The sharing pages in the program's main window, in a meeting on an
// embedded stand-in server: the presentation board, co-browsing and the
// screen broadcast page sit on the tab strip and receive what the server
// sends, the main window's commands and the panes' calls reach them, and a
// file offered by the other participant is asked about.
#include <gtest/gtest.h>

#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CDlgLeft.h"
#include "CLanguageManager.h"
#include "CDlgScreenConfig.h"
#include "CDocTransfer.h"
#include "CFileTransfers.h"
#include "CMainFrame.h"
#include "CMeetingWindowFace.h"
#include "CProgramPanes.h"
#include "CProgramSharing.h"
#include "CRCManager.h"
#include "CScreenRelay.h"
#include "CProgramDispatch.h"
#include "FakeBoard.h"
#include "ProgramComposition.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "ClientLook.h"
#include "ClientWindowKit.h"
#include "CWebFrame.h"
#include "CWebShareFrame.h"
#include "DispatchTargets.h"
#include "IDocumentList.h"
#include "IFrameMedia.h"
#include "IPaneHost.h"
#include "IProcessLauncher.h"
#include "MainFrameResource.h"
#include "StandInTestKit.h"
#include "UiResource.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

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

// Alice's main window, built as the program builds it, in the free room of
// an embedded stand-in server with its screen relay; "host" is the other
// participant.
class ProgramSharing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA wsa;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
        ASSERT_TRUE(server.Start(0));
        ASSERT_TRUE(server.StartScreenRelay(0));
        relay = server.ScreenRelay();
        savedAppPort = g_Settings.applicationServerPort;
        g_Settings.applicationServerPort = relay->GetPort();

        ASSERT_TRUE(host.Login(server.GetPort(), "host", "pw", 2)) << host.text;
        char text[CCommandManager::TEXT_SIZE] = {};
        strcpy(g_LoginInfo.serverAddress, "127.0.0.1");
        g_LoginInfo.serverPort = server.GetPort();
        strcpy(g_LoginInfo.userName, "alice");
        strcpy(g_LoginInfo.password, "a");
        g_LoginInfo.roomId = 2;
        ASSERT_TRUE(g_CmdManager.Login(&g_LoginInfo, text)) << text;
        g_LoginInfo.audioPort = 7100;
        g_LoginInfo.audioPort2 = 7101;
        // A plain whiteboard page here.
        PROGRAM_GIVEN given;
        given.media = &media;
        given.launcher = &launcher;
        given.board = &board;
        frame = ComposeProgramWindow([](const MAINFRAME_SERVICES& s) { return new CMainFrame(s); },
                                     given,
                                     [this](const PROGRAM_PARTS& parts) {
                                         face = parts.face;
                                         panes = parts.panes;
                                         dispatch = parts.dispatch;
                                     });
        g_pMainFrame = frame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        frame->MoveWindow(0, 0, 1000, 700);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return g_UserTable.GetCount() == 2; }, 5000));
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        CTestKit::PumpPending();
        g_CmdManager.Close();
        host.manager.Close();
        relay->Stop();
        server.Stop();
        g_Settings.applicationServerPort = savedAppPort;
        WSACleanup();
    }

    CProgramSharing& Sharing() { return panes->Sharing(); }

    CStandInServer server{StandInTestConfig()};
    CScreenRelay* relay = nullptr;
    int savedAppPort = 0;
    StandInClient host;
    FakeMedia media;
    FakeLauncher launcher;
    CMeetingWindowFace* face = nullptr;
    CProgramPanes* panes = nullptr;
    CProgramDispatch* dispatch = nullptr;
    FakeBoard board;
    CMainFrame* frame = nullptr;
    CTestKit::MessageBoxes boxes{IDNO};
};

TEST_F(ProgramSharing, TheSharingPagesSitOnTheTabStripAndAreTheDispatchersTargets)
{
    CMainFrameTab& tab = frame->TabStrip();
    ASSERT_NE(nullptr, Sharing().Presentation());
    ASSERT_NE(nullptr, Sharing().Browsing());
    ASSERT_NE(nullptr, Sharing().Screen());
    // Pages 2, 3 and 5 of the strip, children of it.
    ASSERT_EQ(6, tab.GetItemCount());
    EXPECT_EQ(Sharing().Presentation()->GetSafeHwnd(),
              frame->GetPane(PANE_PAGE_PRESENTATION)->GetSafeHwnd());
    EXPECT_EQ(Sharing().Browsing()->GetSafeHwnd(),
              frame->GetPane(PANE_PAGE_BROWSING)->GetSafeHwnd());
    EXPECT_EQ(Sharing().Screen()->GetSafeHwnd(), frame->GetPane(PANE_PAGE_SCREEN)->GetSafeHwnd());
    for (FRAME_PANE page : {PANE_PAGE_PRESENTATION, PANE_PAGE_BROWSING, PANE_PAGE_SCREEN})
        EXPECT_EQ(tab.GetSafeHwnd(), ::GetParent(frame->GetPane(page)->GetSafeHwnd()));
    const DISPATCH_TARGETS& t = dispatch->Targets();
    EXPECT_EQ(static_cast<IWebSharePane*>(Sharing().Presentation()), t.presentation);
    EXPECT_EQ(static_cast<IWebSharePane*>(Sharing().Browsing()), t.browsing);
    EXPECT_EQ(static_cast<IScreenShare*>(Sharing().Screen()), t.screen);
    EXPECT_EQ(static_cast<IFileReceiver*>(&Sharing().Files()), t.fileReceiver);
    // The screen-broadcast settings exist, hidden.
    ASSERT_NE(nullptr, Sharing().ScreenConfig());
    EXPECT_FALSE(Sharing().ScreenConfig()->IsWindowVisible());
}

TEST_F(ProgramSharing, TheMenuCommandsAndThePanesReachTheSharingPages)
{
    // 33054 shows the screen-broadcast settings.
    frame->SendMessage(WM_COMMAND, ID_SCREEN_SETTINGS, 0);
    EXPECT_TRUE(Sharing().ScreenConfig()->IsWindowVisible());

    // The page's own "设置" goes through the main window's command.
    Sharing().ScreenConfig()->ShowWindow(SW_HIDE);
    Sharing().Screen()->SendMessage(WM_COMMAND, MAKEWPARAM(2123, BN_CLICKED), 0);
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return Sharing().ScreenConfig()->IsWindowVisible() != FALSE; }));

    // The web pages follow the control right the dispatcher gives, and lose
    // it when the left pane gives the meeting control up.
    Sharing().Presentation()->SetControlRight(true);
    Sharing().Browsing()->SetControlRight(true);
    // The whiteboard's edit right goes too where the own record does not
    // grant it.
    board.SetEditRight(true);
    ASSERT_NE(nullptr, g_UserTable.FindUser(g_LoginInfo.userId));
    g_UserTable.FindUser(g_LoginInfo.userId)->allowWhiteboard = 0;
    IPaneHost* paneHost = panes->PaneHost();
    ASSERT_NE(nullptr, paneHost);
    paneHost->DropSharingRights();
    EXPECT_FALSE(Sharing().Presentation()->IsLeader());
    EXPECT_FALSE(Sharing().Browsing()->IsLeader());
    EXPECT_FALSE(board.editRight);
    EXPECT_FALSE(paneHost->IsBroadcastingScreen());
    EXPECT_EQ(0u, paneHost->GetRemoteControlledUser());

    // Without a remote control of this computer "停止被远程控制" sends nothing.
    frame->SendMessage(WM_COMMAND, ID_STOP_CONTROLLED, 0);
    EXPECT_EQ(CRCManager::MODE_IDLE, Sharing().Screen()->GetMode());
}

TEST_F(ProgramSharing, TheNetDiskPageOpensOnTheBoardAndGivingUpTheControlStopsItsUpload)
{
    // A presentation file of the room, opened from the page's list, shows
    // on the presentation board.
    IDocumentList* files = dispatch->Targets().files;
    ASSERT_NE(nullptr, files);
    files->AddFile(2, 77, 5, 0, "Agenda.txt", "second", "stored/PPTFile1.htm");
    HWND list = windowkit::Control(frame->m_hWnd, 2207, "SysListView32");
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(1, ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    CWebShareFrame* board = Sharing().Presentation();
    ASSERT_NE(nullptr, board);
    ASSERT_EQ(0, board->Tabs().GetTabCount());
    ::SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(0, ::SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0));
    // Alice has only asked for the meeting control: the data page stays.
    g_UserTable.SetControlState(g_LoginInfo.userId, CONTROL_ASKED);
    const int page = frame->TabStrip().GetCurPage();
    ASSERT_NE(1, page);
    ::SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    EXPECT_EQ(1, board->Tabs().GetTabCount());
    EXPECT_NE(nullptr, board->ActiveView());
    EXPECT_EQ(page, frame->TabStrip().GetCurPage());
    // The holder of the control brings the presentation page up as well.
    g_UserTable.SetControlState(g_LoginInfo.userId, CONTROL_HELD);
    ::SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    EXPECT_EQ(1, frame->TabStrip().GetCurPage());

    // A conversion that hangs keeps the upload running until the meeting
    // control is given up.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string source =
        std::string(temp) + "sharing_slow_" + std::to_string(GetCurrentProcessId()) + ".txt";
    ASSERT_TRUE(windowkit::WriteWholeFile(source, "slow"));
    SetEnvironmentVariableA("HALVERN_CALL_SCRIPT", "hang 120000");
    ASSERT_TRUE(CDocTransfer::Instance().Begin(source, "slow.txt", 1));
    CTestKit::PumpFor(300);
    EXPECT_TRUE(CDocTransfer::Instance().IsBusy());
    panes->PaneHost()->StopDocumentTransfers();
    EXPECT_FALSE(CDocTransfer::Instance().IsBusy());
    SetEnvironmentVariableA("HALVERN_CALL_SCRIPT", NULL);
    CTestKit::PumpFor(300);
    DeleteFileA(source.c_str());
}

TEST_F(ProgramSharing, TheOthersBroadcastShowsOnTheScreenPage)
{
    // The host's broadcast reaches alice's page, which starts watching the
    // host and shows the sharing program's view.
    ASSERT_TRUE(host.manager.SendCommand2076(1));
    CRCManager& page = *Sharing().Screen();
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return page.GetMode() == CRCManager::MODE_WATCHING; }, 10000));
    EXPECT_EQ(host.login.userId, page.Block().U32(RC_OFF_WATCHED));
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] {
            HWND view = (HWND)(UINT_PTR)page.Block().U32(RC_OFF_VIEW_WINDOW);
            return view && ::IsWindow(view) && ::IsWindowVisible(page.ViewHost().m_hWnd);
        },
        15000));
    // The page shows, with the data window.
    EXPECT_EQ(4, frame->TabStrip().GetCurPage());
    // The broadcast ends.
    ASSERT_TRUE(host.manager.SendCommand2076(0));
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return page.GetMode() == CRCManager::MODE_IDLE; }, 10000));
}

// The question a peer's offer raises waits in a loop of its own until it is
// answered: a timer of this thread reads each question that shows and
// refuses it once its buttons take an answer (looked at first, when a look
// is given).
struct QuestionRefuser
{
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static std::function<void(HWND)>& LookFirst()
    {
        static std::function<void(HWND)> look;
        return look;
    }
    static BOOL CALLBACK Look(HWND wnd, LPARAM)
    {
        char cls[32] = {};
        ::GetClassNameA(wnd, cls, sizeof cls);
        if (strcmp(cls, "#32770") != 0 || !::IsWindowVisible(wnd))
            return TRUE;
        HWND cancel = ::GetDlgItem(wnd, IDCANCEL);
        if (!cancel || !::IsWindowEnabled(cancel))
            return TRUE;
        if (LookFirst())
            LookFirst()(wnd);
        for (HWND child = nullptr; (child = ::FindWindowExA(wnd, child, "Static", nullptr));) {
            char text[512] = {};
            ::GetWindowTextA(child, text, sizeof text);
            if (text[0])
                Seen().push_back(text);
        }
        ::SendMessageA(cancel, BM_CLICK, 0, 0);
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), Look, 0);
    }
    explicit QuestionRefuser(std::function<void(HWND)> look = nullptr)
        : timer(::SetTimer(nullptr, 0, 100, Tick))
    {
        Seen().clear();
        LookFirst() = std::move(look);
    }
    ~QuestionRefuser()
    {
        ::KillTimer(nullptr, timer);
        LookFirst() = nullptr;
    }
    UINT_PTR timer;
};

TEST_F(ProgramSharing, AFileOfferOfTheOtherParticipantIsAskedAbout)
{
    QuestionRefuser refuser;
    const uint32_t ids[] = {g_LoginInfo.userId};
    ASSERT_TRUE(host.manager.SendFileOffer(10, 77, "notes.txt", ids, 1));
    // (The start step's boxes about the sound devices, which this test's
    // machine lacks, may come first.)
    const std::string question = "用户host向你发送了文件notes.txt,是否接收?";
    auto asked = [&] {
        size_t n = 0;
        for (const std::string& text : QuestionRefuser::Seen())
            n += text == question ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return asked() > 0; }, 30000));
    EXPECT_EQ(1u, asked());
    // Refused: nothing left open.
    CTestKit::PumpFor(200);
    EXPECT_TRUE(Sharing().Files().OpenDialogs().empty());
}

// The questions a peer raises at will (remote control, a file offer) as the
// user sees them in each language: painted, every text whole inside its
// control, the window wholly on the monitor, no word of the other language.
// A file name of a single long word (as many characters as a file name may
// have) wraps within the question. The pictures are kept as
// screenshots/question-<language>-<kind>.bmp.
class PeerQuestions : public ProgramSharing
{
protected:
    void LookInLanguage(int codePage, const char* language);
};

void PeerQuestions::LookInLanguage(int codePage, const char* language)
{
    CRCManager& page = *Sharing().Screen();
    // The main window owns the program's dialogs, as in the program.
    CWinApp app("PeerQuestions");
    app.m_pMainWnd = frame;
    const std::string bin = HalvernProcess::BinFolder();
    g_LangManager.ScanLanguageFiles(bin.c_str());
    ASSERT_TRUE(g_LangManager.SelectByCodePage(codePage)) << "no language file in " << bin;
    const bool english = codePage != 936;
    const std::set<std::string> englishTexts =
        windowkit::LanguageFileTexts(bin + "base\\English.dll");
    const std::set<std::string> chineseTexts =
        windowkit::LanguageFileTexts(bin + "base\\Chinese.dll");
    ASSERT_GT(englishTexts.size(), 100u);
    ASSERT_GT(chineseTexts.size(), 100u);
    const std::string shots = bin + "..\\screenshots\\";
    CreateDirectoryA(shots.c_str(), nullptr);
    const std::string longName = std::string(251, 'n') + ".txt";
    const std::vector<std::string> userTexts = {"host", "bob", "notes.txt", longName};
    // Bob offers the long name: a refused offer holds back the next of the
    // same sender.
    StandInClient bob;
    ASSERT_TRUE(bob.Login(server.GetPort(), "bob", "b", 2)) << bob.text;
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return g_UserTable.GetCount() == 3; }, 10000));

    std::vector<std::string> looked;
    std::string kind;
    auto look = [&](HWND question) {
        if (!::GetDlgItem(question, IDC_AUTO_TEXT) ||
            std::find(looked.begin(), looked.end(), kind) != looked.end())
            return;
        looked.push_back(kind);
        SCOPED_TRACE(kind);
        const windowkit::PICTURE picture = windowkit::ScreenPicture(question);
        EXPECT_TRUE(
            windowkit::SavePicture(picture, shots + "question-" + language + "-" + kind + ".bmp"));
        EXPECT_EQ(std::vector<std::string>{}, windowkit::UnpaintedWindows(question, picture));
        const std::vector<windowkit::SHOWN_TEXT> texts = windowkit::ShownTexts(question);
        EXPECT_EQ("", windowkit::CutTexts(texts));
        EXPECT_EQ("", windowkit::OtherLanguageTexts(texts, english, englishTexts, chineseTexts,
                                                    userTexts));
        RECT r = {};
        ::GetWindowRect(question, &r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= ::GetSystemMetrics(SM_CXSCREEN) &&
                    r.bottom <= ::GetSystemMetrics(SM_CYSCREEN))
            << "the question lies at " << r.left << "," << r.top << "-" << r.right << ","
            << r.bottom;
    };
    QuestionRefuser refuser(look);
    const uint32_t alice = g_LoginInfo.userId;

    kind = "remote-control";
    ASSERT_TRUE(host.manager.SendCommand2078(alice, 1));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return looked.size() == 1; }, 30000));
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return page.GetMode() == CRCManager::MODE_IDLE; }, 10000));

    const uint32_t ids[] = {alice};
    kind = "file-offer";
    ASSERT_TRUE(host.manager.SendFileOffer(10, 78, "notes.txt", ids, 1));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return looked.size() == 2; }, 30000));
    kind = "file-offer-long-name";
    ASSERT_TRUE(bob.manager.SendFileOffer(10, 79, longName.c_str(), ids, 1));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return looked.size() == 3; }, 30000));
    bob.manager.Close();
    app.m_pMainWnd = nullptr;
}

TEST_F(PeerQuestions, ShowWholeInChinese) { LookInLanguage(936, "zh"); }

TEST_F(PeerQuestions, ShowWholeInEnglish) { LookInLanguage(1252, "en"); }

} // namespace
