// Two installed clients of the free room, the host's in Chinese and alice's
// in English. A picture the host uploads as a whiteboard document is listed
// in alice's whiteboard, in its online-documents pane, under its titled
// column; with the meeting control she opens it from there and her board
// shows it. Then a vote: each one's refusals speak the own language, the
// vote page's time reads as a date with its dashes, and its result bars are
// drawn dark enough to read. Each window is pictured in both languages.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;
const DWORD kStepMs = 60000;

enum : int {
    ID_USER_LIST = 1234,
    ID_LEFT_CONTROL = 1004,
    ID_LEFT_CONTROL_OFF = 1005,
    ID_UPLOAD_BOARD_DOCUMENT = 2203,
    ID_DISK_DOCUMENTS = 2208,
    ID_ONLINE_LIST = 126,
    ID_VOTE_LIST = 2119,
    ID_VOTE_LABEL_A = 2017,
    ID_VOTE_LABEL_B = 2018,
    ID_VOTE_BAR_A = 2131,
    ID_VOTE_BAR_B = 2084,
    ID_VOTE_START = 2123,
    ID_VOTE_CAST = 1006,
    ID_START_TITLE = 2127,
    ID_START_ITEM = 2126,
    ID_START_ADD = 2130,
    ID_START_ITEMS = 2129,
    ID_VOTE_CHOICES = 2120,
    ID_MAIN_TABS = 0xE900,
    PAGE_WHITEBOARD = 0,
    PAGE_VOTES = 5,
};

// The client's main window (the one with the page tabs) once its
// participants list counts the participants, whatever its language.
HWND MeetingWindow(HalvernProcess& client, size_t participants, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND top : TopWindows(client)) {
                HWND list = Control(top, ID_USER_LIST);
                if (Control(top, ID_MAIN_TABS) && list && ListData(list).size() == participants)
                    found = top;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The client's dialog that holds a control of the id.
HWND DialogWith(HalvernProcess& client, int id, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(client, "#32770"))
                if (GetDlgItem(wnd, id))
                    found = wnd;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

int CurrentPage(HWND frame)
{
    HWND tabs = Control(frame, ID_MAIN_TABS);
    return tabs ? (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0) : -1;
}

bool ShowPage(HWND frame, int page)
{
    return ClickTab(Control(frame, ID_MAIN_TABS), page) &&
           WaitUntil([&] { return CurrentPage(frame) == page; }, kStepMs);
}

// Ticks the rows of the vote dialog's list (the others cleared), as the
// user's clicks on the check boxes would.
void Tick(HWND dialog, const std::vector<int>& rows)
{
    HWND list = GetDlgItem(dialog, ID_VOTE_CHOICES);
    for (int row = 0; row < Rows(list); ++row) {
        RemoteRecord remote(list, sizeof(LVITEMA));
        LVITEMA item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        bool on = false;
        for (int r : rows)
            on = on || r == row;
        item.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
        if (remote.Write(&item, sizeof item))
            SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM)remote.At());
    }
}

// A box with the text is shown, and is closed.
bool Says(HalvernProcess& client, const char* text)
{
    HWND box = WaitForBox(client, text, kStepMs);
    if (!box)
        return false;
    PressButton(box, IDOK);
    return WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kStepMs);
}

// The width a list view draws a text in, in its own font.
int TextWidth(HWND list, const std::string& text)
{
    RemoteRecord remote(list, text.size() + 1);
    if (!remote.Write(text.c_str(), text.size() + 1))
        return -1;
    return (int)SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, (LPARAM)remote.At());
}

// A pixel a reader sees against the page's white: dark or strongly coloured.
bool Ink(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
    return (r + g + b) / 3 < 150 || high - low > 60;
}

// The rectangle of a child in a picture taken of its ancestor.
RECT Within(HWND pictured, HWND child)
{
    RECT p, c;
    GetWindowRect(pictured, &p);
    GetWindowRect(child, &c);
    OffsetRect(&c, -p.left, -p.top);
    return c;
}

class OnlineDocumentsEndToEnd : public TwoClientMeeting
{};

} // namespace

TEST_F(OnlineDocumentsEndToEnd, AnUploadedDocumentOpensFromTheOtherBoardAndAVoteInEitherLanguage)
{
    ASSERT_NE(nullptr, server->FileStore()) << "no file store";
    alice.SetIni("Language", "1252");
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(server->WaitForRoomCount(2, 1, kStartMs)) << Describe(host);
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND hostFrame = MeetingWindow(host, 2, kStartMs);
    HWND aliceFrame = MeetingWindow(alice, 2, kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    HalvernProcess* clients[2] = {&host, &alice};
    HWND frames[2] = {hostFrame, aliceFrame};
    const char* languages[2] = {"zh", "en"};

    // --- The online-documents pane of each board: its list under a column
    // titled in the own language; nothing listed yet.
    HWND boards[2] = {BoardOf(hostFrame), BoardOf(aliceFrame)};
    HWND online[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(nullptr, boards[i]);
        online[i] = Control(boards[i], ID_ONLINE_LIST, "SysListView32");
        ASSERT_NE(nullptr, online[i]) << languages[i];
        EXPECT_TRUE(IsWindowVisible(online[i])) << languages[i];
        EXPECT_EQ(GetParent(online[i]), boards[i]) << "its notices go to the board";
        EXPECT_EQ(0, Rows(online[i]));
    }
    EXPECT_EQ("文件名称", ColumnTitle(online[0], 0));
    EXPECT_EQ("File name", ColumnTitle(online[1], 0));

    // --- The host takes the meeting control and uploads a picture as a
    // whiteboard document from his network disk.
    HWND hostLeft = GetParent(Control(hostFrame, ID_LEFT_CONTROL));
    ASSERT_NE(nullptr, hostLeft);
    PostMessageA(hostLeft, WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(Control(hostFrame, ID_LEFT_CONTROL_OFF)) != FALSE; }, kStepMs))
        << Describe(host);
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

    // Both boards list it under the name the network disk shows.
    const std::string diskName = ListText(hostDocuments, 0, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(languages[i]);
        ASSERT_TRUE(WaitUntil([&] { return Rows(online[i]) == 1; }, kStepMs))
            << Describe(*clients[i]);
        const std::string listed = ListText(online[i], 0, 0);
        EXPECT_FALSE(diskName.empty());
        EXPECT_EQ(diskName, listed);
        const Picture board =
            SavePicture(frames[i], boards[i], std::string("online-documents-") + languages[i]);
        EXPECT_FALSE(board.Empty()) << board.refused;
    }
    // Without the meeting control alice's list is not for use.
    EXPECT_FALSE(IsWindowEnabled(online[1]));

    // --- Alice takes the meeting control and opens the document from her
    // board's list: her board shows its picture.
    HWND aliceLeft = GetParent(Control(aliceFrame, ID_LEFT_CONTROL));
    ASSERT_NE(nullptr, aliceLeft);
    PostMessageA(aliceLeft, WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(online[1]) != FALSE; }, kStepMs))
        << Describe(alice);
    // The list is asked again with the control: the row's place once it is back.
    RECT row = {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            RemoteRecord remote(online[1], sizeof(RECT));
            RECT asked = {};
            asked.left = LVIR_BOUNDS;
            return Rows(online[1]) == 1 && remote.Write(&asked, sizeof asked) &&
                   SendMessageA(online[1], LVM_GETITEMRECT, 0, (LPARAM)remote.At()) &&
                   remote.Read(&row, sizeof row) && row.bottom > row.top;
        },
        kStepMs))
        << Rows(online[1]) << " rows\n"
        << Describe(alice);
    const LPARAM at = MAKELPARAM(row.left + 10, (row.top + row.bottom) / 2);
    PostMessageA(online[1], WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(online[1], WM_LBUTTONUP, 0, at);
    PostMessageA(online[1], WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(online[1], WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(WaitUntil([&] { return CurrentPage(aliceFrame) == PAGE_WHITEBOARD; }, kStepMs));
    int green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(boards[1]);
            green = page ? CountShown(aliceFrame, page, IsPictureGreen) : 0;
            return green > 1000;
        },
        90000))
        << green << " green pixels on alice's board\n"
        << Describe(alice);
    const Picture opened = SavePicture(aliceFrame, boards[1], "online-document-opened-en");
    EXPECT_FALSE(opened.Empty()) << opened.refused;

    // --- A vote of two items, started by alice, who holds the control now.
    HWND aliceVotes = VotePage(aliceFrame);
    ASSERT_NE(nullptr, aliceVotes);
    PressButton(aliceVotes, ID_VOTE_START);
    HWND start = DialogWith(alice, ID_START_TITLE, kStepMs);
    ASSERT_NE(nullptr, start) << Describe(alice);
    SendMessageA(GetDlgItem(start, ID_START_TITLE), WM_SETTEXT, 0, (LPARAM) "Lunch?");
    for (const char* item : {"Yes", "No"}) {
        const LRESULT before = Rows(GetDlgItem(start, ID_START_ITEMS));
        SendMessageA(GetDlgItem(start, ID_START_ITEM), WM_SETTEXT, 0, (LPARAM)item);
        PressButton(start, ID_START_ADD);
        ASSERT_TRUE(WaitUntil([&] { return Rows(GetDlgItem(start, ID_START_ITEMS)) == before + 1; },
                              kStepMs));
    }
    PressButton(start, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(start); }, kStepMs)) << Describe(alice);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(WaitUntil([&] { return Rows(Control(frames[i], ID_VOTE_LIST)) == 1; }, kStepMs))
            << languages[i];

    // Each casts: OK without a choice, then with two, are refused in the own
    // language; then one choice counts.
    const char* noChoice[2] = {"请选择投票项!", "Please choose the item you vote for!"};
    const char* twoChoices[2] = {"只能选择一项!", "Please choose only one item!"};
    const char* again[2] = {"你已经投过票了!", "You have voted already!"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(languages[i]);
        PressButton(VotePage(frames[i]), ID_VOTE_CAST);
        HWND dialog = DialogWith(*clients[i], ID_VOTE_CHOICES, kStepMs);
        ASSERT_NE(nullptr, dialog) << Describe(*clients[i]);
        ASSERT_EQ(2, Rows(GetDlgItem(dialog, ID_VOTE_CHOICES)));
        PressButton(dialog, IDOK);
        EXPECT_TRUE(Says(*clients[i], noChoice[i])) << Describe(*clients[i]);
        Tick(dialog, {0, 1});
        PressButton(dialog, IDOK);
        EXPECT_TRUE(Says(*clients[i], twoChoices[i])) << Describe(*clients[i]);
        Tick(dialog, {i});
        PressButton(dialog, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kStepMs));
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(languages[i]);
        // The counts of A and B are 1: their bars, 10 pixels a vote, are
        // shown (on the vote page, which need not be the current one).
        const auto counted = [&](int id) {
            HWND bar = GetDlgItem(VotePage(frames[i]), id);
            RECT r = {};
            return bar && GetWindowRect(bar, &r) && r.right - r.left == 10 &&
                   (GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
        };
        EXPECT_TRUE(
            WaitUntil([&] { return counted(ID_VOTE_BAR_A) && counted(ID_VOTE_BAR_B); }, kStepMs))
            << Text(GetDlgItem(VotePage(frames[i]), ID_VOTE_LABEL_A));
        PressButton(VotePage(frames[i]), ID_VOTE_CAST);
        EXPECT_TRUE(Says(*clients[i], again[i])) << Describe(*clients[i]);
    }

    // --- The vote page as each one sees it: the list's titles and the
    // results in the own language; the start time reads as a date with its
    // dashes, in a column wide enough for it, without a scroll bar; the bars
    // stand out from the white page.
    const char* columnTitles[2][3] = {{"标题", "发起人", "时间"}, {"Title", "Started by", "Time"}};
    const char* results[2][2] = {{"A:1人次,Yes", "B:1人次,No"},
                                 {"A: 1 votes, Yes", "B: 1 votes, No"}};
    const std::regex dated("\\d{4}-[A-Z][a-z]{2}-\\d{2}:\\d{2}:\\d{2}:\\d{2}");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(languages[i]);
        ASSERT_TRUE(ShowPage(frames[i], PAGE_VOTES));
        HWND page = VotePage(frames[i]);
        HWND list = Control(frames[i], ID_VOTE_LIST);
        const std::string when = ListText(list, 0, 2);
        EXPECT_TRUE(std::regex_match(when, dated)) << when;
        // Its column holds the text and its margins; the list has no scroll bar.
        EXPECT_GE(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), TextWidth(list, when) + 12) << when;
        EXPECT_EQ(0, GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(columnTitles[i][column], ColumnTitle(list, column));
        EXPECT_EQ(results[i][0], Text(GetDlgItem(page, ID_VOTE_LABEL_A)));
        EXPECT_EQ(results[i][1], Text(GetDlgItem(page, ID_VOTE_LABEL_B)));
        const Picture shot = TakePicture(frames[i], page);
        ASSERT_FALSE(shot.Empty()) << shot.refused;
        EXPECT_TRUE(shot.Save(std::string("vote-page-") + languages[i]));
        for (int id : {ID_VOTE_BAR_A, ID_VOTE_BAR_B}) {
            const RECT r = Within(page, GetDlgItem(page, id));
            const int area = (r.right - r.left) * (r.bottom - r.top);
            ASSERT_GT(area, 0) << id;
            EXPECT_GE(shot.Count(r, Ink) * 10, area * 8)
                << "bar " << id << ": " << shot.Count(r, Ink) << " of " << area
                << " pixels stand out";
        }
    }
}
