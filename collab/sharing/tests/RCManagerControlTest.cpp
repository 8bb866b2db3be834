// Remote control on the sharing page: the requests, the question put to the
// user and its answer, and the end of a control from either side.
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
TEST_F(RCManagerTest, ControlRequestsWhileTheQuestionIsOpen)
{
    CRCManager& rc = Open();
    rc.OnControlRequest(STRANGER, 1); // not in the meeting
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_EQ(nullptr, rc.GetQuestion());

    rc.OnControlRequest(CHAIR, 1);
    CTestKit::PumpPending();
    EXPECT_EQ(CRCManager::MODE_CONTROLLED, rc.GetMode());
    ASSERT_NE(nullptr, rc.GetQuestion());
    char text[200] = {};
    ::GetWindowTextA(::GetDlgItem(rc.GetQuestion()->m_hWnd, 1015), text, sizeof text);
    EXPECT_STREQ("用户chair请求远程控制你的电脑,是否接受?", text);
    CAutoDialog* first = rc.GetQuestion();

    rc.OnControlRequest(CHAIR, 1); // the same asker again: ignored
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(first, rc.GetQuestion());
    rc.OnControlRequest(OTHER, 1); // another one: refused at once
    EXPECT_EQ(std::vector<std::string>{"2080 1003 0"}, host.calls);
    EXPECT_EQ(CHAIR, rc.GetAsker());
    EXPECT_EQ(first, rc.GetQuestion());
}

TEST_F(RCManagerTest, TheAnswerToTheQuestionDecidesAndFreesIt)
{
    struct Case
    {
        WPARAM answer;
        uint32_t mode;
        std::vector<std::string> calls;
        uint32_t command;
    } cases[] = {
        {CAutoDialog::RESULT_OK, CRCManager::MODE_CONTROLLED, {}, RC_CMD_SHARE},
        {CAutoDialog::RESULT_CANCEL, CRCManager::MODE_IDLE, {"2080 1002 0"}, 0},
        {0, CRCManager::MODE_IDLE, {"2080 1002 0"}, 0},
    };
    for (const Case& c : cases) {
        Open();
        Enter(CRCManager::MODE_CONTROLLED);
        ASSERT_NE(nullptr, page->GetQuestion());
        HWND question = page->GetQuestion()->m_hWnd;
        page->SendMessage(WM_AUTODIALOG_RESULT, c.answer, 0);
        CTestKit::PumpPending();
        EXPECT_EQ(nullptr, page->GetQuestion()) << c.answer;
        EXPECT_FALSE(::IsWindow(question)) << c.answer;
        EXPECT_EQ(c.mode, page->GetMode()) << c.answer;
        EXPECT_EQ(c.calls, host.calls) << c.answer;
        EXPECT_EQ(c.command, shell.Last()) << c.answer;
        if (c.answer == CAutoDialog::RESULT_OK) {
            // The sharing program takes input from the accepted asker alone.
            EXPECT_EQ(CHAIR, shell.block.U32(RC_OFF_CONTROLLER));
            // Sharing started: the asker is told and the pane shows the
            // control; the chair ending it stops it here at once.
            shell.Status(RC_STATUS_STARTED);
            EXPECT_EQ((std::vector<std::string>{"2080 1002 1", "controlled"}), host.calls);
            page->OnControlRequest(OTHER, 0); // not the controller: nothing
            EXPECT_EQ(CRCManager::MODE_CONTROLLED, page->GetMode());
            page->OnControlRequest(CHAIR, 0);
            CTestKit::PumpPending();
            EXPECT_EQ(RC_CMD_STOP, shell.Last());
            EXPECT_EQ(CRCManager::MODE_IDLE, page->GetMode());
            EXPECT_EQ("free", host.calls.back());
        }
        page->DestroyWindow();
        page.reset();
        shell.Close();
        host.calls.clear();
    }
}

TEST_F(RCManagerTest, TheQuestionUnansweredForTenSecondsRefuses)
{
    CRCManager& rc = Open();
    Enter(CRCManager::MODE_CONTROLLED);
    EXPECT_FALSE(CTestKit::PumpUntil([&] { return rc.GetMode() == CRCManager::MODE_IDLE; }, 7000));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return rc.GetMode() == CRCManager::MODE_IDLE; }, 15000));
    EXPECT_EQ(std::vector<std::string>{"2080 1002 0"}, host.calls);
    EXPECT_EQ(nullptr, rc.GetQuestion());
}

TEST_F(RCManagerTest, RepliesToOwnControlRequest)
{
    // asked: the participant this computer asked while idle (0: nobody).
    struct Case
    {
        uint32_t asked;
        uint32_t mode;
        uint32_t user;
        uint8_t answer;
        std::vector<std::string> calls;
        uint32_t after;
    } cases[] = {
        {OTHER,
         CRCManager::MODE_IDLE,
         OTHER,
         0,
         {"info 用户other拒绝了你的远程控制请求!"},
         CRCManager::MODE_IDLE},
        {OTHER,
         CRCManager::MODE_IDLE,
         OTHER,
         2,
         {"info 用户other拒绝了你的远程控制请求!"},
         CRCManager::MODE_IDLE},
        {OTHER, CRCManager::MODE_IDLE, OTHER, 1, {}, CRCManager::MODE_CONTROLLING},
        {OTHER, CRCManager::MODE_WATCHING, OTHER, 0, {}, CRCManager::MODE_WATCHING},
        {OTHER, CRCManager::MODE_WATCHING, OTHER, 3, {"2078 1003 0"}, CRCManager::MODE_WATCHING},
        {CHAIR,
         CRCManager::MODE_BROADCASTING,
         CHAIR,
         1,
         {"2078 1002 0"},
         CRCManager::MODE_BROADCASTING},
        // Answers nobody asked for change nothing: not the mode, not the
        // messages, whatever they say.
        {0, CRCManager::MODE_IDLE, OTHER, 1, {}, CRCManager::MODE_IDLE},
        {0, CRCManager::MODE_IDLE, OTHER, 0, {}, CRCManager::MODE_IDLE},
        {CHAIR, CRCManager::MODE_IDLE, OTHER, 1, {}, CRCManager::MODE_IDLE},
        {0, CRCManager::MODE_WATCHING, OTHER, 3, {}, CRCManager::MODE_WATCHING},
        {0, CRCManager::MODE_IDLE, STRANGER, 1, {}, CRCManager::MODE_IDLE},
    };
    for (const Case& c : cases) {
        Open();
        if (c.asked) {
            ASSERT_TRUE(page->RequestControl(c.asked));
        }
        Enter(c.mode);
        page->OnControlReply(c.user, c.answer);
        CTestKit::PumpPending();
        EXPECT_EQ(c.calls, host.calls) << c.mode << " " << c.user << " " << int(c.answer);
        EXPECT_EQ(c.after, page->GetMode()) << c.mode << " " << c.user << " " << int(c.answer);
        if (c.after == CRCManager::MODE_CONTROLLING) {
            EXPECT_EQ(c.user, page->GetControlledPeer());
            EXPECT_EQ(RC_CMD_VIEW, shell.Last());
            EXPECT_EQ(1, shell.block.U8(RC_OFF_FIT));
            EXPECT_EQ(0, shell.block.U8(RC_OFF_SCALED));
        } else if (c.mode == CRCManager::MODE_IDLE) {
            EXPECT_TRUE(shell.commands.empty()) << c.user << " " << int(c.answer);
        }
        page->DestroyWindow();
        page.reset();
        shell.Close();
        host.calls.clear();
    }
}

TEST_F(RCManagerTest, EitherSideEndingTheControlEndsItOnBoth)
{
    // The controller: the controlled participant's 0 ends his control, his
    // view and his view buttons; a later 0 changes nothing.
    CRCManager& rc = Open();
    ASSERT_TRUE(rc.RequestControl(OTHER));
    rc.OnControlReply(OTHER, 1);
    shell.Status(RC_STATUS_VIEW_READY);
    ASSERT_EQ(CRCManager::MODE_CONTROLLING, rc.GetMode());
    EXPECT_TRUE(rc.GetDlgItem(IDC_RC_ZOOM_IN)->IsWindowEnabled());
    host.calls.clear();
    rc.OnControlReply(CHAIR, 0); // not the controlled computer
    EXPECT_EQ(CRCManager::MODE_CONTROLLING, rc.GetMode());
    rc.OnControlReply(OTHER, 0);
    CTestKit::PumpPending();
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_EQ(0u, rc.GetControlledPeer());
    EXPECT_EQ(RC_CMD_STOP, shell.Last());
    EXPECT_FALSE(rc.GetDlgItem(IDC_RC_ZOOM_IN)->IsWindowEnabled());
    EXPECT_TRUE(rc.GetDlgItem(IDC_RC_BROADCAST)->IsWindowEnabled());
    EXPECT_EQ(std::vector<std::string>{"repaint"}, host.calls);
    rc.OnControlReply(OTHER, 0);
    EXPECT_EQ(std::vector<std::string>{"repaint"}, host.calls);

    // The controlled participant ends it herself (the main window has told
    // the controller): idle at once, the pane no longer shows the control.
    Enter(CRCManager::MODE_CONTROLLED);
    page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    shell.Status(RC_STATUS_STARTED);
    EXPECT_EQ("controlled", host.calls.back());
    rc.EndControlled();
    CTestKit::PumpPending();
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_EQ(RC_CMD_STOP, shell.Last());
    EXPECT_EQ("free", host.calls.back());
    // The sharing program's end arrives later and changes nothing more.
    shell.Status(RC_STATUS_ENDED);
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_EQ(1, std::count(host.calls.begin(), host.calls.end(), "free"));
}

TEST_F(RCManagerTest, AControlRequestGoesOnlyFromAnIdleComputerToAnotherParticipant)
{
    CRCManager& rc = Open();
    // Itself, a stranger: nothing is sent.
    EXPECT_FALSE(rc.RequestControl(OWN));
    EXPECT_FALSE(rc.RequestControl(STRANGER));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(rc.RequestControl(OTHER));
    EXPECT_EQ(std::vector<std::string>{"2078 1003 1"}, host.calls);
    EXPECT_EQ(OTHER, rc.GetAskedPeer());
    // Answered: a second answer of the same participant is one nobody asked for.
    rc.OnControlReply(OTHER, 0);
    EXPECT_EQ(0u, rc.GetAskedPeer());
    host.calls.clear();
    rc.OnControlReply(OTHER, 1);
    EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode());
    EXPECT_TRUE(host.calls.empty());
    // Busy watching a broadcast: no request.
    Enter(CRCManager::MODE_WATCHING);
    EXPECT_FALSE(rc.RequestControl(OTHER));
    EXPECT_TRUE(host.calls.empty());
}
// A participant the user refused (or left unanswered) is refused without a
// question for a while; others are still asked, and an accepted one is
// asked again next time.
TEST_F(RCManagerTest, ARefusedAskerIsNotAskedAgainAtOnce)
{
    struct Case
    {
        WPARAM answer;
        bool askedAgain;
    } cases[] = {
        {CAutoDialog::RESULT_CANCEL, false},
        {0, false}, // no answer in time
        {CAutoDialog::RESULT_OK, true},
    };
    for (const Case& c : cases) {
        CRCManager& rc = Open();
        Enter(CRCManager::MODE_CONTROLLED);
        rc.SendMessage(WM_AUTODIALOG_RESULT, c.answer, 0);
        if (c.answer == CAutoDialog::RESULT_OK)
            rc.EndControlled();
        CTestKit::PumpPending();
        ASSERT_EQ(CRCManager::MODE_IDLE, rc.GetMode()) << c.answer;
        host.calls.clear();
        rc.OnControlRequest(CHAIR, 1);
        CTestKit::PumpPending();
        if (c.askedAgain) {
            EXPECT_NE(nullptr, rc.GetQuestion()) << c.answer;
            EXPECT_EQ(CRCManager::MODE_CONTROLLED, rc.GetMode()) << c.answer;
            EXPECT_TRUE(host.calls.empty()) << c.answer;
        } else {
            EXPECT_EQ(nullptr, rc.GetQuestion()) << c.answer;
            EXPECT_EQ(CRCManager::MODE_IDLE, rc.GetMode()) << c.answer;
            EXPECT_EQ(std::vector<std::string>{"2080 1002 0"}, host.calls) << c.answer;
            // Somebody else is asked.
            rc.OnControlRequest(OTHER, 1);
            EXPECT_NE(nullptr, rc.GetQuestion()) << c.answer;
            EXPECT_EQ(OTHER, rc.GetQuestionUser()) << c.answer;
        }
        page->DestroyWindow();
        page.reset();
        shell.Close();
        host.calls.clear();
    }
}

// The server naming a watcher for control of the broadcast asks the user;
// only whom he lets control it goes into the block, where the sharing
// program looks, and the band says who controls the screen.
TEST_F(RCManagerTest, TheUserSaysWhoControlsHisBroadcast)
{
    CRCManager& rc = Open();
    Enter(CRCManager::MODE_BROADCASTING);
    auto named = [&](uint32_t viewer, LPARAM granted) {
        rc.SendMessage(WM_RC_CONTROL_NAMED, viewer, granted);
        CTestKit::PumpPending();
    };
    CWnd* line = rc.GetDlgItem(CRCManager::IDC_CONTROLLERS);
    ASSERT_NE(nullptr, line);
    EXPECT_FALSE(line->IsWindowVisible());

    // Nobody the user could be asked about: no question, nobody granted.
    for (uint32_t viewer : {STRANGER, OWN, 0u}) {
        named(viewer, 1);
        EXPECT_EQ(nullptr, rc.GetQuestion()) << viewer;
    }
    named(OTHER, 1);
    ASSERT_NE(nullptr, rc.GetQuestion());
    char text[200] = {};
    ::GetWindowTextA(::GetDlgItem(rc.GetQuestion()->m_hWnd, 1015), text, sizeof text);
    EXPECT_STREQ("用户other请求控制你广播的屏幕,是否允许?", text);
    EXPECT_FALSE(rc.Block().IsBroadcastGrant(OTHER)) << "granted before the user said so";
    named(CHAIR, 1); // while the question is open: not asked
    EXPECT_EQ(OTHER, rc.GetQuestionUser());
    rc.SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    EXPECT_TRUE(rc.Block().IsBroadcastGrant(OTHER));
    EXPECT_FALSE(rc.Block().IsBroadcastGrant(CHAIR));
    EXPECT_EQ("控制者: other", rc.GetControllersText());
    EXPECT_TRUE(line->IsWindowVisible());
    named(OTHER, 1); // granted already: not asked again
    EXPECT_EQ(nullptr, rc.GetQuestion());

    // Refused: not granted, and not asked about again at once.
    named(CHAIR, 1);
    EXPECT_EQ(CHAIR, rc.GetQuestionUser());
    rc.SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_CANCEL, 0);
    named(CHAIR, 1);
    EXPECT_EQ(nullptr, rc.GetQuestion());
    EXPECT_FALSE(rc.Block().IsBroadcastGrant(CHAIR));

    // The server taking it back ends it; so does a new broadcast.
    named(OTHER, 0);
    EXPECT_FALSE(rc.Block().IsBroadcastGrant(OTHER));
    EXPECT_EQ("", rc.GetControllersText());
    EXPECT_FALSE(line->IsWindowVisible());
    users.AddUser(1004, "dora", 2);
    named(1004, 1);
    rc.SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    EXPECT_TRUE(rc.Block().IsBroadcastGrant(1004));
    rc.StartBroadcast();
    EXPECT_FALSE(rc.Block().IsBroadcastGrant(1004));
    EXPECT_TRUE(rc.GetBroadcastGrants().empty());

    // Not broadcasting: the server's word asks nothing.
    Enter(CRCManager::MODE_WATCHING);
    named(1004, 1);
    EXPECT_EQ(nullptr, rc.GetQuestion());
}
} // namespace
