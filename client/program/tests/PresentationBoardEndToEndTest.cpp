// The presentation board between installed clients on the stand-in server
// of this process and its file store: the host shares a text document from
// the network-disk page, the converter turns it into pages, the
// file-transfer library puts them on the store, the room is told, every
// client's list shows the document; opened by the host it shows as pages on
// every board (their pixels read off the screen), and the host's page turn
// reaches every board.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;

enum : int {
    ID_PAGE_PRESENTATION = 32813,
    ID_BROADCAST = 2050,
    ID_LEFT_CONTROL = 1004,
    ID_BOARD_TABS = 54321,
    // The network-disk page and the document properties.
    ID_UPLOAD_PRESENTATION = 2201,
    ID_DISK_FILES = 2207,
    ID_DOC_PATH = 2067,
    ID_DOC_NAME = 2068,
};

// A text document of two pages: a few short lines, then a page of dense ones.
std::string Agenda()
{
    std::string text = "议程 agenda\r\n1. opening\r\n2. budget\r\n";
    for (int line = 3; line < 50; ++line)
        text += "\r\n";
    for (int line = 0; line < 50; ++line)
        text += std::string(60, '#') + "\r\n";
    return text;
}

// The colour of the converter's page-turn bar, and of text.
bool IsTurnBlue(COLORREF c)
{
    return GetRValue(c) < 70 && GetGValue(c) > 50 && GetGValue(c) < 110 && GetBValue(c) > 130;
}
bool IsDark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// What a board shows: its turn-bar pixels, its text pixels, and where the
// turn bar begins (client coordinates of the page window).
struct BOARD_SHOT
{
    int blue = 0, dark = 0;
    POINT bar = {-1, -1};
};

BOARD_SHOT Shot(HWND frame)
{
    BOARD_SHOT shot;
    HWND page = ShownHtmlPage(FrameOfTabs(frame, ID_BOARD_TABS));
    if (!page)
        return shot;
    const Picture picture = TakeClientPicture(frame, page);
    const std::vector<COLORREF>& pixels = picture.pixels;
    const int w = picture.width;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (IsTurnBlue(pixels[i])) {
            if (shot.blue++ == 0)
                shot.bar = {static_cast<LONG>(i % w), static_cast<LONG>(i / w)};
        } else if (IsDark(pixels[i])) {
            ++shot.dark;
        }
    }
    return shot;
}

std::string Said(const BOARD_SHOT& s)
{
    return std::to_string(s.blue) + " bar pixels, " + std::to_string(s.dark) + " text pixels";
}

class PresentationBoardEndToEnd : public TwoClientMeeting
{
protected:
    void SetUp() override
    {
        TwoClientMeeting::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(nullptr, server->FileStore()) << "no file store";
    }

    // Host and alice, both running program, in the free room.
    void Join(const char* program)
    {
        host.program = alice.program = program;
        ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
        ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
        hostFrame = MainWindow(host, "参与人数2", kStartMs);
        aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
        ASSERT_NE(nullptr, hostFrame) << Describe(host);
        ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    }

    void ShareOpenAndTurn();
    // The host shares the file under name from the network-disk page.
    void Share(const std::string& file, const char* name);
    // The host opens row of his presentation files.
    void OpenOnBoards(int row);
    // A scripted participant lists rows whose addresses name this computer
    // and a share; the host opens each.
    void ListedLocalAddressesOpenNothing();

    HWND hostFrame = nullptr, aliceFrame = nullptr;
    HWND hostFiles = nullptr, aliceFiles = nullptr;
};

} // namespace

void PresentationBoardEndToEnd::ShareOpenAndTurn()
{
    hostFiles = Control(hostFrame, ID_DISK_FILES, "SysListView32");
    aliceFiles = Control(aliceFrame, ID_DISK_FILES, "SysListView32");
    ASSERT_NE(nullptr, hostFiles) << "no network-disk page";
    ASSERT_NE(nullptr, aliceFiles);
    HWND upload = GetDlgItem(GetParent(hostFiles), ID_UPLOAD_PRESENTATION);
    ASSERT_NE(nullptr, upload);

    // The host takes the meeting control, granted at once in this free
    // room: it brings the upload buttons and the lead of the board.
    HWND pane = GetParent(Control(hostFrame, ID_BROADCAST));
    if (!pane)
        pane = GetParent(Control(hostFrame, ID_LEFT_CONTROL, "Button"));
    ASSERT_NE(nullptr, pane) << "no left pane";
    PostMessageA(pane, WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, 30000))
        << "the upload stays disabled\n"
        << Describe(host);

    // He shares the document as a presentation file.
    const std::string document = host.folder + "agenda.txt";
    ASSERT_TRUE(WriteWholeFile(document, Agenda()));
    Share(document, "议程.txt");
    ASSERT_FALSE(HasFatalFailure());

    // Converted, stored and announced: both lists show it.
    for (HWND list : {hostFiles, aliceFiles}) {
        LRESULT rows = 0;
        EXPECT_TRUE(WaitUntil(
            [&] { return (rows = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) == 1; }, 120000))
            << rows << " rows in " << (list == hostFiles ? "the host's" : "alice's") << " list\n"
            << (list == hostFiles ? Describe(host) : Describe(alice));
    }
    ASSERT_EQ(1, SendMessageA(hostFiles, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(nullptr, TitledWindow(host, "转换")) << "the conversion dialog stays";

    // Alice shows her board; the host opens the document from his list,
    // which shows his own board and leads every other one to its first page.
    Command(aliceFrame, ID_PAGE_PRESENTATION);
    OpenOnBoards(0);
    BOARD_SHOT hostShot, aliceShot;
    const auto firstPage = [](const BOARD_SHOT& s) {
        return s.blue > 1000 && s.dark > 30 && s.dark < 12000;
    };
    EXPECT_TRUE(WaitUntil([&] { return firstPage(hostShot = Shot(hostFrame)); }, 90000))
        << "the host's board: " << Said(hostShot) << "\n"
        << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return firstPage(aliceShot = Shot(aliceFrame)); }, 90000))
        << "alice's board: " << Said(aliceShot) << "\n"
        << Describe(alice);
    ASSERT_GE(hostShot.bar.x, 0) << "no page-turn bar on the host's board";

    // The host turns the page; every board shows the dense second page.
    HWND hostPage = ShownHtmlPage(FrameOfTabs(hostFrame, ID_BOARD_TABS));
    ASSERT_NE(nullptr, hostPage);
    const LPARAM at = MAKELPARAM(hostShot.bar.x + 30, hostShot.bar.y + 8);
    PostMessageA(hostPage, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(hostPage, WM_LBUTTONUP, 0, at);
    const auto secondPage = [](const BOARD_SHOT& s) { return s.dark > 15000; };
    EXPECT_TRUE(WaitUntil([&] { return secondPage(hostShot = Shot(hostFrame)); }, 60000))
        << "the host's board: " << Said(hostShot) << "\n"
        << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return secondPage(aliceShot = Shot(aliceFrame)); }, 60000))
        << "alice's board: " << Said(aliceShot) << "\n"
        << Describe(alice);

    // A picture shared next shows in its place on every board.
    const std::string picture = host.folder + "plan.bmp";
    ASSERT_TRUE(WritePicture(picture, 240, 180, RGB(0, 160, 0)));
    Share(picture, "plan.bmp");
    ASSERT_FALSE(HasFatalFailure());
    for (HWND list : {hostFiles, aliceFiles}) {
        LRESULT rows = 0;
        EXPECT_TRUE(WaitUntil(
            [&] { return (rows = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) == 2; }, 120000))
            << rows << " rows in " << (list == hostFiles ? "the host's" : "alice's") << " list";
    }
    OpenOnBoards(1);
    int green = 0;
    for (HWND frame : {hostFrame, aliceFrame})
        EXPECT_TRUE(WaitUntil(
            [&] {
                HWND page = ShownHtmlPage(FrameOfTabs(frame, ID_BOARD_TABS));
                return page && (green = CountShown(frame, page, IsPictureGreen)) > 15000;
            },
            90000))
            << green << " picture pixels on " << (frame == hostFrame ? "the host's" : "alice's")
            << " board\n"
            << Describe(frame == hostFrame ? host : alice);
}

namespace {
// The board's view shown now (the page window inside it is hidden while
// the view shows why it did not open an address).
HWND ShownBoardView(HWND frame)
{
    enum : int { ID_POOL = 0xE900 };
    HWND board = FrameOfTabs(frame, ID_BOARD_TABS);
    return ShownChild(board ? GetDlgItem(board, ID_POOL) : nullptr);
}
// The dark red of the line that says an address was not opened, and the
// blue of the local page.
bool IsRefusalRed(COLORREF c)
{
    return GetRValue(c) > 100 && GetRValue(c) < 160 && GetGValue(c) < 40 && GetBValue(c) < 40;
}
bool IsSecretBlue(COLORREF c) { return c == RGB(0, 0, 255); }
} // namespace

void PresentationBoardEndToEnd::ListedLocalAddressesOpenNothing()
{
    StandInClient carol;
    ASSERT_TRUE(carol.Login(server->GetPort(), "carol", "c", 2)) << carol.text;
    const std::string local = host.folder + "secret.htm";
    ASSERT_TRUE(WriteWholeFile(local, "<body bgcolor=\"#0000ff\">secret</body>"));
    const std::string listed[] = {"file:///" + local, "\\\\peerhost\\share\\secret.htm"};
    // What the room is sent from here on, as carol's client receives it.
    std::string heard;
    auto hear = [&](DWORD ms) {
        std::vector<uint8_t> message;
        while (carol.Next(message, ms))
            heard.append(message.begin(), message.end());
    };
    LRESULT rows = SendMessageA(hostFiles, LVM_GETITEMCOUNT, 0, 0);
    int shot = 0;
    for (const std::string& address : listed) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(carol.manager.SendDocumentCategory(2, 0xFFFFFFFFu, 2, "secret.htm",
                                                       "secret.htm", address.c_str()));
        ++rows;
        ASSERT_TRUE(WaitUntil(
            [&] { return SendMessageA(hostFiles, LVM_GETITEMCOUNT, 0, 0) == rows; }, 60000))
            << Describe(host);
        OpenOnBoards(static_cast<int>(rows - 1));
        ASSERT_FALSE(HasFatalFailure());
        // The host's board shows why, in place of the page.
        Picture picture;
        int red = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                HWND view = ShownBoardView(hostFrame);
                if (!view || ShownHtmlPage(FrameOfTabs(hostFrame, ID_BOARD_TABS)))
                    return false;
                picture = SavePicture(hostFrame, view,
                                      std::string(host.program.substr(0, 7)) + "-board-refused-" +
                                          std::to_string(++shot));
                return (red = picture.Count(IsRefusalRed)) > 40;
            },
            60000))
            << red << " pixels of the refusal's heading\n"
            << Describe(host);
        EXPECT_EQ(0, picture.Count(IsSecretBlue)) << "the local page shows";
        hear(0);
    }
    // The host opens the first document again: its store address reaches
    // the room, and nothing that went before named the listed addresses.
    const std::string store =
        "http://127.0.0.1:" + std::to_string(server->FileStore()->GetPort()) + "/";
    OpenOnBoards(0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            hear(100);
            return heard.find(store) != std::string::npos;
        },
        60000))
        << "the room heard no store address";
    const std::string before = heard.substr(0, heard.find(store));
    for (const std::string& address : listed)
        EXPECT_EQ(std::string::npos, before.find(address)) << address << " went to the room";
    carol.manager.Close();
    DeleteFileA(local.c_str());
}

void PresentationBoardEndToEnd::Share(const std::string& file, const char* name)
{
    Click(GetDlgItem(GetParent(hostFiles), ID_UPLOAD_PRESENTATION));
    HWND properties = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (properties = TitledWindow(host, "属性")) != nullptr; }, 30000))
        << Describe(host);
    HWND path = Control(properties, ID_DOC_PATH), shown = Control(properties, ID_DOC_NAME);
    ASSERT_NE(nullptr, path);
    ASSERT_NE(nullptr, shown);
    SetWindowTextA(path, file.c_str());
    SetWindowTextA(shown, name);
    ASSERT_TRUE(ClickControl(properties, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(properties); }, 30000)) << Describe(host);
}

void PresentationBoardEndToEnd::OpenOnBoards(int row)
{
    PostMessageA(hostFiles, WM_KEYDOWN, row == 0 ? VK_HOME : VK_END, 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return SendMessageA(hostFiles, LVM_GETSELECTIONMARK, 0, 0) == row; }, 10000));
    PostMessageA(hostFiles, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
}

TEST_F(PresentationBoardEndToEnd, ASharedDocumentShowsAsPagesOnEveryBoardAndItsPagesTurnForAll)
{
    Join("Halvern.exe");
    ASSERT_FALSE(HasFatalFailure());
    ShareOpenAndTurn();
    ASSERT_FALSE(HasFatalFailure());
    ListedLocalAddressesOpenNothing();
}

// The earlier edition announces its pages with records of its own; two of
// its clients show the same document and follow the same turns.
TEST_F(PresentationBoardEndToEnd, TheEarlierEditionShowsAndTurnsTheSharedPagesToo)
{
    Join("Quillet.exe");
    ASSERT_FALSE(HasFatalFailure());
    ShareOpenAndTurn();
    ASSERT_FALSE(HasFatalFailure());
    ListedLocalAddressesOpenNothing();
}
