// Installed clients in one meeting on the stand-in server of this process,
// driven through their real windows as their users would: the host holds
// the meeting control and starts a vote that every client shows, writes a
// bulletin that every title carries, picks alice from his participants menu
// for a private line and grants her the speech, both of which reach her
// through the server; bob, who comes last, finds the shared document, the
// vote and the bulletin already there. Another meeting floods one client
// with joins and sees it answer and keep its connection alive meanwhile.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

// Start-up under emulation and a loaded machine.
const DWORD kStartMs = 150000;
// A step that crosses the server and the other client.
const DWORD kStepMs = 30000;

enum : int {
    // The left pane.
    ID_USER_LIST = 1234,
    ID_LEFT_CONTROL = 1004,
    ID_LEFT_CONTROL_OFF = 1005,
    ID_LEFT_SPEAK = 1007,
    ID_LEFT_SPEAK_OFF = 1009,
    ID_BROADCAST = 2050,
    // The chat pane.
    ID_CHAT_RECIPIENT = 1048,
    ID_CHAT_WHISPER = 2071,
    // The vote page and its dialogs.
    ID_VOTE_LIST = 2119,
    ID_VOTE_LABEL_A = 2017,
    ID_VOTE_LABEL_B = 2018,
    ID_VOTE_LABEL_C = 2019,
    ID_VOTE_START = 2123,
    ID_VOTE_CAST = 1006,
    ID_START_TITLE = 2127,
    ID_START_ITEM = 2126,
    ID_START_ADD = 2130,
    ID_START_ITEMS = 2129,
    ID_VOTE_CHOICES = 2120,
    // The meeting settings.
    ID_MEETING_SETTINGS = 33064,
    ID_SETTINGS_BULLETIN = 2121,
    // The host's participants menu.
    ID_MENU_SPEAK = 33021,
    ID_MENU_SEND_MESSAGE = 33066,
    // The network-disk page.
    ID_PAGE_WHITEBOARD = 32812,
    ID_UPLOAD_BOARD_DOCUMENT = 2203,
    ID_DISK_DOCUMENTS = 2208,
};

// A button of the main window's left pane shows. Looked for in that pane
// alone: other panes use the same ids (the chat's input is 1005, as the
// control's other face is).
bool Shown(HWND frame, int id)
{
    HWND broadcast = Control(frame, ID_BROADCAST, "Button");
    HWND wnd = broadcast ? GetDlgItem(GetParent(broadcast), id) : nullptr;
    return wnd && IsWindowVisible(wnd);
}

// What a vote page shows: its row count and the first three result labels.
std::string VoteShown(HWND frame)
{
    HWND page = VotePage(frame);
    if (!page)
        return "no vote page";
    return std::to_string(Rows(GetDlgItem(page, ID_VOTE_LIST))) + " rows|" +
           Text(GetDlgItem(page, ID_VOTE_LABEL_A)) + "|" + Text(GetDlgItem(page, ID_VOTE_LABEL_B)) +
           "|" + Text(GetDlgItem(page, ID_VOTE_LABEL_C));
}

const char kVoteShown[] = "1 rows|A:0人次,Yes|B:0人次,No|";

// The host's participants menu opened on the second row (the other
// participant) and closed again: its commands then act on that row.
void OpenAndCloseRowMenu(HalvernProcess& client, HWND list)
{
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 + 5));
    PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(20, 22 + 5));
    HWND menu = client.WaitForWindow("#32768", 20000);
    ASSERT_NE(nullptr, menu) << Describe(client);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000))
        PostMessageA(list, WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000));
}

class MeetingRoadsEndToEnd : public TwoClientMeeting
{};

} // namespace

TEST_F(MeetingRoadsEndToEnd, VoteBulletinChatSpeechAndDocumentsReachEveryClient)
{
    ASSERT_NE(nullptr, server->FileStore()) << "no file store";
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_TRUE(WaitUntil([&] { return ListData(hostList).size() == 2; }, kStepMs));

    // The chat bar never shows the whisper box.
    HWND whisper = Control(aliceFrame, ID_CHAT_WHISPER);
    ASSERT_NE(nullptr, whisper);
    EXPECT_FALSE(IsWindowVisible(whisper));

    // The host takes the meeting control (granted at once in this free
    // room): his button turns to giving it up.
    HWND broadcast = Control(hostFrame, ID_BROADCAST);
    ASSERT_NE(nullptr, broadcast);
    PostMessageA(GetParent(broadcast), WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return Shown(hostFrame, ID_LEFT_CONTROL_OFF) && !Shown(hostFrame, ID_LEFT_CONTROL); },
        kStepMs))
        << Describe(host);

    // --- A vote: the host's vote page starts one with two items, pressed
    // as soon as his left pane shows the control (the page knows it by
    // then: no refusal box).
    HWND hostVotes = VotePage(hostFrame);
    ASSERT_NE(nullptr, hostVotes);
    PressButton(hostVotes, ID_VOTE_START);
    HWND start = WaitForDialog(host, "发起投票", kStepMs);
    ASSERT_NE(nullptr, start) << "no dialog titled 发起投票\n" << Describe(host);
    SendMessageA(GetDlgItem(start, ID_START_TITLE), WM_SETTEXT, 0, (LPARAM) "Lunch?");
    for (const char* item : {"Yes", "No"}) {
        const LRESULT before = Rows(GetDlgItem(start, ID_START_ITEMS));
        SendMessageA(GetDlgItem(start, ID_START_ITEM), WM_SETTEXT, 0, (LPARAM)item);
        PressButton(start, ID_START_ADD);
        ASSERT_TRUE(WaitUntil([&] { return Rows(GetDlgItem(start, ID_START_ITEMS)) == before + 1; },
                              kStepMs));
    }
    PressButton(start, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(start); }, kStepMs)) << Describe(host);

    // Every client's vote page shows it, through the server's meeting state.
    for (HWND frame : {hostFrame, aliceFrame}) {
        SCOPED_TRACE(frame == hostFrame ? "the host's vote page" : "alice's vote page");
        EXPECT_TRUE(WaitUntil([&] { return VoteShown(frame) == kVoteShown; }, kStepMs))
            << VoteShown(frame);
    }
    // Alice's vote dialog lists the two items.
    HWND aliceVotes = VotePage(aliceFrame);
    ASSERT_NE(nullptr, aliceVotes);
    PressButton(aliceVotes, ID_VOTE_CAST);
    HWND vote = WaitForDialog(alice, "投票", kStepMs);
    ASSERT_NE(nullptr, vote) << "no dialog titled 投票\n" << Describe(alice);
    EXPECT_EQ(2, Rows(GetDlgItem(vote, ID_VOTE_CHOICES)));
    PressButton(vote, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(vote); }, kStepMs));

    // --- A shared document: the host uploads a picture as a whiteboard
    // document; alice's network-disk list shows it.
    HWND hostDocuments = Control(hostFrame, ID_DISK_DOCUMENTS, "SysListView32");
    HWND aliceDocuments = Control(aliceFrame, ID_DISK_DOCUMENTS, "SysListView32");
    ASSERT_NE(nullptr, hostDocuments);
    ASSERT_NE(nullptr, aliceDocuments);
    HWND upload = GetDlgItem(GetParent(hostDocuments), ID_UPLOAD_BOARD_DOCUMENT);
    ASSERT_NE(nullptr, upload);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, kStepMs))
        << Describe(host);
    const std::string picture = host.folder + "agenda.bmp";
    ASSERT_TRUE(WritePicture(picture, 120, 90, RGB(0, 160, 0)));
    Click(upload);
    HWND chooser = host.WaitForWindow("#32770", kStepMs);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, picture));
    EXPECT_TRUE(WaitUntil([&] { return Rows(aliceDocuments) == 1; }, 60000)) << Describe(alice);

    // --- The bulletin: the host's meeting settings; every title carries it
    // (and none did before: a title never holding the text is no window).
    EXPECT_EQ(nullptr, MainWindow(host, "公告", 2000)) << HalvernProcess::WindowText(hostFrame);
    Command(hostFrame, ID_MEETING_SETTINGS);
    HWND settings = WaitForDialog(host, "会议设置", kStepMs);
    ASSERT_NE(nullptr, settings) << "no dialog titled 会议设置\n" << Describe(host);
    SendMessageA(GetDlgItem(settings, ID_SETTINGS_BULLETIN), WM_SETTEXT, 0,
                 (LPARAM) "  Meeting ends at five  ");
    PressButton(settings, IDOK);
    for (HalvernProcess* client : {&host, &alice}) {
        SCOPED_TRACE(client == &host ? "the host's title" : "alice's title");
        EXPECT_NE(nullptr, MainWindow(*client, "，公告：Meeting ends at five", kStepMs))
            << Describe(*client);
    }

    // --- "发送信息" on alice's row: the host's chat goes to her alone, and
    // the line reaches her through the server.
    OpenAndCloseRowMenu(host, hostList);
    if (HasFatalFailure())
        return;
    const uint32_t aliceId = (uint32_t)ListData(hostList)[1];
    PostMessageA(hostList, WM_COMMAND, ID_MENU_SEND_MESSAGE, 0);
    HWND recipient = Control(hostFrame, ID_CHAT_RECIPIENT, "ComboBox");
    ASSERT_NE(nullptr, recipient);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const LRESULT row = SendMessageA(recipient, CB_GETCURSEL, 0, 0);
            return row > 0 && (uint32_t)SendMessageA(recipient, CB_GETITEMDATA, row, 0) == aliceId;
        },
        kStepMs))
        << "the host's chat goes to row " << SendMessageA(recipient, CB_GETCURSEL, 0, 0);
    ASSERT_TRUE(Say(hostFrame, "a word for alice only"));
    EXPECT_TRUE(WaitUntil(
        [&] { return Heard(aliceFrame, "host 对 alice 说:  a word for alice only"); }, kStepMs))
        << Describe(alice);

    // --- The speech: "发言" on alice's row; her pane shows her speaking.
    EXPECT_TRUE(Shown(aliceFrame, ID_LEFT_SPEAK));
    OpenAndCloseRowMenu(host, hostList);
    if (HasFatalFailure())
        return;
    PostMessageA(hostList, WM_COMMAND, ID_MENU_SPEAK, 0);
    EXPECT_TRUE(WaitUntil(
        [&] { return Shown(aliceFrame, ID_LEFT_SPEAK_OFF) && !Shown(aliceFrame, ID_LEFT_SPEAK); },
        kStepMs))
        << Describe(alice);

    // --- Bob comes last: the document, the vote and the bulletin are there.
    HalvernProcess bob;
    std::string error;
    ASSERT_TRUE(InstallClient(bob, "halvern_roads_bob", config.version, server->GetPort(),
                              server->FileStore()->GetPort(), &error))
        << error;
    ASSERT_TRUE(bob.Start("127.0.0.1 \"Room two\" 2 bob b"));
    HWND bobFrame = MainWindow(bob, "参与人数3", kStartMs);
    ASSERT_NE(nullptr, bobFrame) << Describe(bob);
    HWND bobDocuments = Control(bobFrame, ID_DISK_DOCUMENTS, "SysListView32");
    ASSERT_NE(nullptr, bobDocuments);
    EXPECT_TRUE(WaitUntil([&] { return Rows(bobDocuments) == 1; }, kStepMs))
        << "bob's shared documents: " << Rows(bobDocuments);
    EXPECT_TRUE(WaitUntil([&] { return VoteShown(bobFrame) == kVoteShown; }, kStepMs))
        << VoteShown(bobFrame);
    EXPECT_NE(nullptr, MainWindow(bob, "，公告：Meeting ends at five", kStepMs)) << Describe(bob);
    bob.Stop();
}

TEST_F(MeetingRoadsEndToEnd, ABurstOfJoinsLeavesTheWindowAnsweringAndTheKeepAliveGoing)
{
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    HWND frame = MainWindow(host, "参与人数1", kStartMs);
    ASSERT_NE(nullptr, frame) << Describe(host);
    const std::vector<uint32_t> users = server->GetRoomUsers(2);
    ASSERT_EQ(1u, users.size());
    const uint32_t hostId = users[0];
    auto keepAlives = [&] {
        int n = 0;
        for (const SERVER_FRAME& f : server->GetFrames())
            n += f.userId == hostId && f.Code() == 2092;
        return n;
    };
    // The client keeps its connection alive before the burst.
    ASSERT_TRUE(WaitUntil([&] { return keepAlives() >= 1; }, kStepMs));

    // The server announces a crowd, always some joins ahead of what the
    // window has shown: however quick the client, it has joins still to
    // take each time it is asked. The burst lasts until the window has
    // answered several times while joins waited for it and keep-alives
    // came meanwhile; bounds on the joins and on the looks, not a time, end
    // a window that never does.
    const int kAhead = 500, kMostJoins = 10000, kMostLooks = 1000, kMostFailedLooks = 600,
              kMostIdleLooks = 600;
    server->ClearFrames();
    int injected = 0;
    auto inject = [&] {
        std::vector<uint8_t> join(32, 0);
        join[0] = 2050 & 0xFF;
        join[1] = 2050 >> 8;
        const uint32_t id = 50000 + injected;
        memcpy(join.data() + 4, &id, 4);
        snprintf(reinterpret_cast<char*>(join.data() + 8), 20, "guest%05d", injected);
        join[29] = 2;
        if (!server->InjectFrame(hostId, join))
            return false;
        ++injected;
        return true;
    };
    // The participants the title counts (-1: not read).
    auto counted = [](const std::string& title) {
        const std::string label = "参与人数";
        const size_t at = title.find(label);
        return at == std::string::npos ? -1 : atoi(title.c_str() + at + label.size());
    };
    int shown = 1, answers = 0, answersMidway = 0, keepAlivesMidway = 0, failedLooks = 0;
    int idleLooks = 0;
    while (answersMidway < 5 || keepAlivesMidway < 2) {
        while (injected < kMostJoins && injected - (shown - 1) < kAhead)
            ASSERT_TRUE(inject()) << "join " << injected << " not sent";
        char title[512] = {};
        DWORD_PTR got = 0;
        const bool answered = SendMessageTimeoutA(frame, WM_GETTEXT, sizeof title - 1,
                                                  (LPARAM)title, SMTO_ABORTIFHUNG, 2000, &got) != 0;
        Sleep(50);
        if (!answered) {
            ASSERT_TRUE(IsWindow(frame)) << Describe(host);
            ASSERT_LT(++failedLooks, kMostFailedLooks)
                << "the window did not answer " << failedLooks << " times in a row; it answered "
                << answers << " times, " << answersMidway << " with joins still to take";
            continue;
        }
        failedLooks = 0;
        ++answers;
        const int count = counted(title);
        ASSERT_GE(count, shown) << title;
        idleLooks = count == shown ? idleLooks + 1 : 0;
        ASSERT_LT(idleLooks, kMostIdleLooks)
            << "the window answered " << idleLooks << " times in a row without taking a join; "
            << injected << " sent, " << count - 1 << " taken";
        shown = count;
        // Answered while joins were still to be taken, some of them already.
        if (count > 1 && count - 1 < injected) {
            ++answersMidway;
            keepAlivesMidway = keepAlives();
        }
        ASSERT_FALSE(answers == kMostLooks || (injected == kMostJoins && count - 1 == injected))
            << count - 1 << " of " << injected << " joins taken in " << answers
            << " looks; the window answered " << answersMidway << " times while joins waited and "
            << keepAlivesMidway << " keep-alives came meanwhile";
    }

    // Every join arrived, in order: the title counts them all and the
    // participants list holds them all.
    const std::string final = "参与人数" + std::to_string(injected + 1) + ",";
    EXPECT_NE(nullptr, MainWindow(host, final.c_str(), kStepMs * 4)) << Describe(host);
    HWND list = Control(frame, ID_USER_LIST);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((size_t)injected + 1, ListData(list).size());
}
