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

// The presentation board of a main window (the parent of its tab strip).
HWND BoardFrameOf(HWND frame)
{
    for (HWND tabs : Controls(frame, ID_BOARD_TABS))
        if (HWND parent = GetParent(tabs))
            return parent;
    return nullptr;
}

// The page window the board shows (its active view's).
HWND ShownBoardPage(HWND board)
{
    struct Search
    {
        static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
        {
            char cls[64] = "";
            GetClassNameA(wnd, cls, sizeof cls);
            if (strcmp(cls, "HalvernHtmlPage") != 0 || !IsWindowVisible(wnd))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = wnd;
            return FALSE;
        }
    };
    HWND page = nullptr;
    if (board)
        EnumChildWindows(board, Search::Visit, (LPARAM)&page);
    return page;
}

// The client area of wnd as the screen shows it, frame kept on top while
// it is read; row by row from the top. Empty when it cannot be read.
std::vector<COLORREF> ShownClient(HWND frame, HWND wnd, int* width, int* height)
{
    std::vector<COLORREF> out;
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    RECT r;
    POINT origin = {0, 0};
    GetClientRect(wnd, &r);
    ClientToScreen(wnd, &origin);
    const int w = r.right, h = r.bottom;
    if (w > 0 && h > 0) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
        SelectObject(dc, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels((size_t)w * h);
        if (GetDIBits(dc, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) == h) {
            out.reserve(pixels.size());
            for (DWORD p : pixels)
                out.push_back(RGB((p >> 16) & 255, (p >> 8) & 255, p & 255));
        }
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    *width = w;
    *height = h;
    return out;
}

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
    HWND page = ShownBoardPage(BoardFrameOf(frame));
    if (!page)
        return shot;
    int w = 0, h = 0;
    const std::vector<COLORREF> pixels = ShownClient(frame, page, &w, &h);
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
        ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
        ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
        hostFrame = MainWindow(host, "参与人数2", kStartMs);
        aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
        ASSERT_NE(nullptr, hostFrame) << Describe(host);
        ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    }

    HWND hostFrame = nullptr, aliceFrame = nullptr;
};

} // namespace

TEST_F(PresentationBoardEndToEnd, ASharedDocumentShowsAsPagesOnEveryBoardAndItsPagesTurnForAll)
{
    HWND hostFiles = Control(hostFrame, ID_DISK_FILES, "SysListView32");
    HWND aliceFiles = Control(aliceFrame, ID_DISK_FILES, "SysListView32");
    ASSERT_NE(nullptr, hostFiles) << "no network-disk page";
    ASSERT_NE(nullptr, aliceFiles);
    HWND upload = GetDlgItem(GetParent(hostFiles), ID_UPLOAD_PRESENTATION);
    ASSERT_NE(nullptr, upload);

    // The host takes the meeting control, granted at once in this free
    // room: it brings the upload buttons and the lead of the board.
    PostMessageA(GetParent(Control(hostFrame, ID_BROADCAST)), WM_COMMAND,
                 MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, 30000))
        << "the upload stays disabled\n"
        << Describe(host);

    // He shares the document as a presentation file: the properties dialog
    // takes its path and name.
    const std::string document = host.folder + "agenda.txt";
    ASSERT_TRUE(WriteWholeFile(document, Agenda()));
    Click(upload);
    HWND properties = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (properties = TitledWindow(host, "属性")) != nullptr; }, 30000))
        << Describe(host);
    HWND path = Control(properties, ID_DOC_PATH), name = Control(properties, ID_DOC_NAME);
    ASSERT_NE(nullptr, path);
    ASSERT_NE(nullptr, name);
    SetWindowTextA(path, document.c_str());
    SetWindowTextA(name, "议程.txt");
    ASSERT_TRUE(ClickControl(properties, IDOK));

    // Converted, stored and announced: both lists show it.
    for (HWND list : {hostFiles, aliceFiles})
        EXPECT_TRUE(
            WaitUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1; }, 120000))
            << (list == hostFiles ? Describe(host) : Describe(alice));
    ASSERT_EQ(1, SendMessageA(hostFiles, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(nullptr, TitledWindow(host, "转换")) << "the conversion dialog stays";

    // Alice shows her board; the host opens the document from his list,
    // which shows his own board and leads every other one to its first page.
    Command(aliceFrame, ID_PAGE_PRESENTATION);
    PostMessageA(hostFiles, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(hostFiles, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 10000));
    PostMessageA(hostFiles, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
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
    HWND hostPage = ShownBoardPage(BoardFrameOf(hostFrame));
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
}
