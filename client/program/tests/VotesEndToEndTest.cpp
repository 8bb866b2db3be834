// Installed clients on the stand-in server, driven through their windows as
// their users would. Three participants of the free room cast their votes
// at one moment and every vote page counts all three, once each; the room
// list shows the rooms' current counts; a file offered to everybody goes to
// everybody when "全选" shows ticked. In a chaired meeting the host opens a
// shared document and the other participant's window turns to the board
// with him, which shows it.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

// Start-up under emulation and a loaded machine.
const DWORD kStartMs = 150000;
// A step that crosses the server and the other clients.
const DWORD kStepMs = 60000;

enum : int {
    ID_LEFT_CONTROL = 1004,
    ID_LEFT_CONTROL_OFF = 1005,
    ID_LEFT_SEND_FILE = 1011,
    ID_ROOMS = 1465,
    ID_ROOM_LIST = 1014,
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
    ID_FILE_RECIPIENTS = 1000,
    ID_FILE_SELECT_ALL = 1024,
    ID_UPLOAD_BOARD_DOCUMENT = 2203,
    ID_DISK_DOCUMENTS = 2208,
    // The chair's menu: the chaired meeting.
    ID_CHAIR_MODE = 32782,
    // The main window's tab strip.
    ID_MAIN_TABS = 0xE900,
    PAGE_WHITEBOARD = 0,
    PAGE_NET_DISK = 3,
    PAGE_VOTES = 5,
};

bool Shown(HWND frame, int id)
{
    HWND wnd = Control(frame, id);
    return wnd && IsWindowVisible(wnd);
}

int CurrentPage(HWND frame)
{
    HWND tabs = Control(frame, ID_MAIN_TABS);
    return tabs ? (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0) : -1;
}

// What a vote page shows: the three result labels.
std::string VoteShown(HWND frame)
{
    HWND page = VotePage(frame);
    if (!page)
        return "no vote page";
    return Text(GetDlgItem(page, ID_VOTE_LABEL_A)) + "|" + Text(GetDlgItem(page, ID_VOTE_LABEL_B)) +
           "|" + Text(GetDlgItem(page, ID_VOTE_LABEL_C));
}

class VotesEndToEnd : public TwoClientMeeting
{};

} // namespace

TEST_F(VotesEndToEnd, ThreeVotersAtOnceRoomCountsAndAFileToEverybody)
{
    HalvernProcess bob;
    std::string error;
    ASSERT_TRUE(InstallClient(bob, "halvern_votes_bob", config.version, server->GetPort(),
                              server->FileStore()->GetPort(), &error))
        << error;
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    ASSERT_TRUE(bob.Start("127.0.0.1 \"Room two\" 2 bob b"));
    HWND frames[3] = {MainWindow(host, "参与人数3", kStartMs),
                      MainWindow(alice, "参与人数3", kStartMs),
                      MainWindow(bob, "参与人数3", kStartMs)};
    HalvernProcess* clients[3] = {&host, &alice, &bob};
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, frames[i]) << Describe(*clients[i]);

    // --- The host takes the meeting control and starts a vote of three items.
    HWND left = GetParent(Control(frames[0], ID_LEFT_CONTROL));
    ASSERT_NE(nullptr, left);
    PostMessageA(left, WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return Shown(frames[0], ID_LEFT_CONTROL_OFF); }, kStepMs))
        << Describe(host);
    HWND hostVotes = VotePage(frames[0]);
    ASSERT_NE(nullptr, hostVotes);
    PressButton(hostVotes, ID_VOTE_START);
    HWND start = WaitForDialog(host, "发起投票", kStepMs);
    ASSERT_NE(nullptr, start) << Describe(host);
    SendMessageA(GetDlgItem(start, ID_START_TITLE), WM_SETTEXT, 0, (LPARAM) "Lunch?");
    for (const char* item : {"Yes", "No", "Later"}) {
        const LRESULT before = Rows(GetDlgItem(start, ID_START_ITEMS));
        SendMessageA(GetDlgItem(start, ID_START_ITEM), WM_SETTEXT, 0, (LPARAM)item);
        PressButton(start, ID_START_ADD);
        ASSERT_TRUE(WaitUntil([&] { return Rows(GetDlgItem(start, ID_START_ITEMS)) == before + 1; },
                              kStepMs));
    }
    EXPECT_EQ("C", ListText(GetDlgItem(start, ID_START_ITEMS), 2, 0));
    PressButton(start, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(start); }, kStepMs)) << Describe(host);
    for (HWND frame : frames)
        ASSERT_TRUE(WaitUntil(
            [&] { return VoteShown(frame) == "A:0人次,Yes|B:0人次,No|C:0人次,Later"; }, kStepMs))
            << VoteShown(frame);

    // --- Each of the three opens the vote dialog; then all three press OK
    // one right after the other: the host and alice choose "Yes", bob "No".
    const std::vector<std::vector<int>> choices = {{0}, {0}, {1}};
    HWND dialogs[3] = {};
    for (int i = 0; i < 3; ++i) {
        PressButton(VotePage(frames[i]), ID_VOTE_CAST);
        dialogs[i] = WaitForDialog(*clients[i], "投票", kStepMs);
        ASSERT_NE(nullptr, dialogs[i]) << Describe(*clients[i]);
        HWND rows = GetDlgItem(dialogs[i], ID_VOTE_CHOICES);
        ASSERT_EQ(3, Rows(rows));
        EXPECT_EQ("B:No", ListText(rows, 1, 0));
        for (int row : choices[i]) {
            // The check box is a state image: a click on it, as the user's.
            RemoteRecord remote(rows, sizeof(LVITEMA));
            LVITEMA item = {};
            item.stateMask = LVIS_STATEIMAGEMASK;
            item.state = INDEXTOSTATEIMAGEMASK(2);
            ASSERT_TRUE(remote.Write(&item, sizeof item));
            SendMessageA(rows, LVM_SETITEMSTATE, row, (LPARAM)remote.At());
        }
    }
    const Picture dialogShot = SavePicture(dialogs[2], dialogs[2], "votes-dialog");
    EXPECT_FALSE(dialogShot.Empty()) << dialogShot.refused;
    for (HWND dialog : dialogs)
        PressButton(dialog, IDOK);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialogs[i]); }, kStepMs))
            << Describe(*clients[i]);
    const std::string counted = "A:2人次,Yes|B:1人次,No|C:0人次,Later";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(HalvernProcess::WindowText(frames[i]));
        EXPECT_TRUE(WaitUntil([&] { return VoteShown(frames[i]) == counted; }, kStepMs))
            << VoteShown(frames[i]);
    }
    // The page as a participant sees it, his vote tab chosen.
    EXPECT_TRUE(ClickTab(Control(frames[2], ID_MAIN_TABS), PAGE_VOTES));
    EXPECT_TRUE(WaitUntil([&] { return CurrentPage(frames[2]) == PAGE_VOTES; }, kStepMs));
    const Picture pageShot = SavePicture(frames[2], VotePage(frames[2]), "votes-page");
    EXPECT_FALSE(pageShot.Empty()) << pageShot.refused;
    // A second vote of alice's is refused, and counts nothing.
    PressButton(VotePage(frames[1]), ID_VOTE_CAST);
    HWND again = WaitForBox(alice, "你已经投过票了", kStepMs);
    ASSERT_NE(nullptr, again) << Describe(alice);
    PressButton(again, IDOK);
    Sleep(2000);
    EXPECT_EQ(counted, VoteShown(frames[2]));

    // --- The room list of the users tab: the rooms with their counts now.
    ASSERT_TRUE(ClickControl(frames[1], ID_ROOMS));
    HWND rooms = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(alice, "#32770"))
                if ((rooms = Control(wnd, ID_ROOM_LIST)) != nullptr && IsWindowVisible(rooms))
                    return true;
            rooms = nullptr;
            return false;
        },
        kStepMs))
        << Describe(alice);
    std::string listed;
    EXPECT_TRUE(WaitUntil(
        [&] {
            listed.clear();
            for (int row = 0; row < Rows(rooms); ++row)
                listed += ListText(rooms, row, 0) + "|";
            return listed == "Room one(0人次)|Room two(3人次)|";
        },
        kStepMs))
        << listed;
    ShowWindow(GetAncestor(rooms, GA_ROOT), SW_HIDE);

    // --- A file to everybody: "全选" shows ticked and so are both rows; OK
    // offers the file to both.
    const std::string file = alice.folder + "minutes.txt";
    ASSERT_TRUE(WriteWholeFile(file, "minutes of the meeting\r\n"));
    HWND sendFile = Control(frames[1], ID_LEFT_SEND_FILE);
    ASSERT_NE(nullptr, sendFile);
    Click(sendFile);
    HWND chooser = alice.WaitForWindow("#32770", kStepMs);
    ASSERT_NE(nullptr, chooser) << Describe(alice);
    ASSERT_TRUE(AnswerFileDialog(chooser, file));
    HWND send = WaitForDialog(alice, "发送文件", kStepMs);
    ASSERT_NE(nullptr, send) << Describe(alice);
    HWND recipients = GetDlgItem(send, ID_FILE_RECIPIENTS);
    ASSERT_EQ(2, Rows(recipients));
    EXPECT_EQ(BST_CHECKED, SendMessageA(GetDlgItem(send, ID_FILE_SELECT_ALL), BM_GETCHECK, 0, 0));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(INDEXTOSTATEIMAGEMASK(2),
                  SendMessageA(recipients, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK))
            << row;
    const Picture sendShot = SavePicture(send, send, "votes-file-send");
    EXPECT_FALSE(sendShot.Empty()) << sendShot.refused;
    PressButton(send, IDOK);
    for (HalvernProcess* c : {&host, &bob}) {
        HWND offer = WaitForBox(*c, "向你发送了文件minutes.txt", kStepMs);
        EXPECT_NE(nullptr, offer) << Describe(*c) << Describe(alice);
        if (offer)
            PressButton(offer, IDNO);
    }
    EXPECT_EQ(nullptr, WaitForBox(alice, "请选择至少一个文件接收者", 1000));
    bob.Stop();
}

TEST_F(VotesEndToEnd, TheHostsSharedDocumentTurnsTheOtherWindowToTheBoard)
{
    ASSERT_NE(nullptr, server->FileStore()) << "no file store";
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(server->WaitForRoomCount(2, 1, kStartMs)) << Describe(host);
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);

    // The host takes the meeting control (granted at once in this room).
    HWND left = GetParent(Control(hostFrame, ID_LEFT_CONTROL));
    ASSERT_NE(nullptr, left);
    PostMessageA(left, WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return Shown(hostFrame, ID_LEFT_CONTROL_OFF); }, kStepMs))
        << Describe(host);

    HWND aliceBoard = BoardOf(aliceFrame);
    ASSERT_NE(nullptr, aliceBoard);

    // The layouts the host sent.
    auto layoutsSent = [&] {
        int n = 0;
        for (const SERVER_FRAME& f : server->GetFrames())
            n += f.Code() == 2073;
        return n;
    };
    // He uploads a picture as a whiteboard document.
    HWND hostDocuments = Control(hostFrame, ID_DISK_DOCUMENTS, "SysListView32");
    ASSERT_NE(nullptr, hostDocuments);
    HWND upload = GetDlgItem(GetParent(hostDocuments), ID_UPLOAD_BOARD_DOCUMENT);
    ASSERT_NE(nullptr, upload);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, kStepMs));
    const std::string picture = host.folder + "plan.bmp";
    ASSERT_TRUE(WritePicture(picture, 120, 90, RGB(0, 160, 0)));
    Click(upload);
    HWND chooser = host.WaitForWindow("#32770", kStepMs);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, picture));
    ASSERT_TRUE(WaitUntil([&] { return Rows(hostDocuments) == 1; }, 90000)) << Describe(host);
    // The host makes the meeting chaired ("主控会议"): his layout leads.
    Command(hostFrame, ID_CHAIR_MODE);
    ASSERT_TRUE(WaitUntil([&] { return layoutsSent() >= 1; }, kStepMs))
        << "the host sends no layout\n"
        << Describe(host);
    // He shows the network disk; alice's window follows.
    HWND hostTabs = Control(hostFrame, ID_MAIN_TABS);
    ASSERT_NE(nullptr, hostTabs);
    ASSERT_TRUE(ClickTab(hostTabs, PAGE_NET_DISK));
    ASSERT_TRUE(WaitUntil([&] { return CurrentPage(hostFrame) == PAGE_NET_DISK; }, kStepMs));
    ASSERT_TRUE(WaitUntil([&] { return CurrentPage(aliceFrame) == PAGE_NET_DISK; }, kStepMs))
        << "alice shows page " << CurrentPage(aliceFrame) << "; layouts sent: " << layoutsSent();
    const int layoutsBefore = layoutsSent();

    // He opens the document from the list.
    RECT row = {};
    row.left = LVIR_BOUNDS;
    {
        RemoteRecord remote(hostDocuments, sizeof(RECT));
        ASSERT_TRUE(remote.Write(&row, sizeof row));
        ASSERT_TRUE(SendMessageA(hostDocuments, LVM_GETITEMRECT, 0, (LPARAM)remote.At()));
        ASSERT_TRUE(remote.Read(&row, sizeof row));
    }
    const LPARAM at = MAKELPARAM(row.left + 10, (row.top + row.bottom) / 2);
    PostMessageA(hostDocuments, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(hostDocuments, WM_LBUTTONUP, 0, at);
    PostMessageA(hostDocuments, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(hostDocuments, WM_LBUTTONUP, 0, at);

    // His window shows the board, and so does alice's, without his clicking
    // the board's tab: her board shows the document's picture.
    EXPECT_TRUE(WaitUntil([&] { return CurrentPage(hostFrame) == PAGE_WHITEBOARD; }, kStepMs))
        << "the host shows page " << CurrentPage(hostFrame);
    EXPECT_TRUE(WaitUntil([&] { return CurrentPage(aliceFrame) == PAGE_WHITEBOARD; }, kStepMs))
        << "alice shows page " << CurrentPage(aliceFrame)
        << "; layouts sent since: " << layoutsSent() - layoutsBefore;
    int green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(aliceBoard);
            green = page ? CountShown(aliceFrame, page, IsPictureGreen) : 0;
            return green > 1000;
        },
        90000))
        << green << " green pixels on alice's board\n"
        << Describe(alice);
}
