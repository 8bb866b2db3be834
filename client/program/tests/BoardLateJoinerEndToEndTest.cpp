// A participant who comes into a meeting after the board was drawn on sees
// the board as it stands: two installed clients on the stand-in server of
// this process, the second started only once the first has opened a picture
// and drawn on it.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

// Start-up under a loaded machine: Wine, COM and the media libraries take
// their seconds.
const DWORD kStartMs = 150000;

enum : int {
    ID_BROADCAST = 2050,
    ID_LEFT_CONTROL = 1004,
    ID_PAGE_WHITEBOARD = 32812,
    ID_WB_OPEN = 32773,
    ID_WB_LINE = 32780,
    WM_WB_SET_COLOUR = 2025,
    WM_WB_SET_WIDTH = 1632,
};

class BoardLateJoiner : public TwoClientMeeting
{};

} // namespace

TEST_F(BoardLateJoiner, AClientThatJoinsLaterSeesThePictureAndTheStrokesOnIt)
{
    ASSERT_NE(nullptr, server->FileStore()) << "no file store for the pictures";
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    HWND hostFrame = MainWindow(host, "参与人数1", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    HWND hostBoard = BoardOf(hostFrame);
    ASSERT_NE(nullptr, hostBoard);

    // Alone in the room, the host takes the meeting control (and with it
    // the edit right: a blank document opens), opens a picture and draws a
    // thick red line across it.
    PostMessageA(hostFrame, WM_COMMAND, ID_PAGE_WHITEBOARD, 0);
    HWND broadcast = Control(hostFrame, ID_BROADCAST);
    ASSERT_NE(nullptr, broadcast);
    PostMessageA(GetParent(broadcast), WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    HWND blank = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (blank = ShownPage(hostBoard)) != nullptr; }, 30000))
        << "the host's board opened no document\n"
        << Describe(host);
    const std::string picture = host.folder + "late-green.bmp";
    ASSERT_TRUE(WritePicture(picture, 320, 240, RGB(0, 160, 0)));
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_OPEN, 0);
    HWND chooser = host.WaitForWindow("#32770", 60000);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, picture));
    HWND hostPage = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            hostPage = ShownPage(hostBoard);
            return hostPage && hostPage != blank &&
                   CountShown(hostFrame, hostPage, IsPictureGreen) > 5000;
        },
        60000))
        << "the host's board shows no picture\n"
        << Describe(host);
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(hostBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(hostBoard, WM_WB_SET_COLOUR, RGB(255, 0, 0), 0);
    SetWindowPos(hostFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(hostPage, POINT{40, 60}, POINT{300, 60});
    SetWindowPos(hostFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return CountShown(hostFrame, hostPage, IsRed) > 500; }, 30000))
        << "the host's own line\n"
        << Describe(host);

    // Only now alice comes in: her board shows the picture with the line.
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    HWND aliceBoard = BoardOf(aliceFrame);
    ASSERT_NE(nullptr, aliceBoard);
    PostMessageA(aliceFrame, WM_COMMAND, ID_PAGE_WHITEBOARD, 0);
    int green = 0, red = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(aliceBoard);
            if (!page)
                return false;
            green = CountShown(aliceFrame, page, IsPictureGreen);
            red = CountShown(aliceFrame, page, IsRed);
            return green > 5000 && red > 500;
        },
        90000))
        << green << " picture pixels and " << red << " red pixels on alice's page\n"
        << Describe(alice);
}
