// Two participants of one meeting, each with the screen-broadcast page and
// its own sharing program (Shell.exe) in a process of its own, against the
// stand-in server and its application port: what one shares, the other sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CAutoDialog.h"
#include "CRCManager.h"
#include "CScreenRelay.h"
#include "CTestKit.h"
#include "IRCHost.h"
#include "RCShareBlock.h"
#include "ScreenRelaySockets.h"
#include "ScreenRelayWire.h"
#include "StandInTestKit.h"
#include "WireWriter.h"
#include "CPatternWnd.h"
#include "ScreenBroadcastEndToEnd.h"

namespace {
using namespace screen_e2e;

// The whole screen into a bitmap file beside the test (kept when the
// viewer did not show the picture, to see what it showed instead).
void SaveScreen(const char* file)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD stride = ((w * 3) + 3) & ~3u, size = stride * h;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + size;
    if (FILE* f = fopen(file, "wb")) {
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        fwrite(bits, size, 1, f);
        fclose(f);
    }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
}

// A screen-sharing connection of the test's own to the application port,
// as a viewer: what a participant's program could send besides his Shell.
class CRawViewer
{
public:
    CRawViewer(uint16_t port, uint32_t room, uint32_t user, const uint8_t* key, uint32_t watched)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        DWORD wait = 5000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait),
                   sizeof wait);
        uint8_t hello[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_HELLO)] = {};
        WireWriter w(hello, sizeof hello);
        w.U32(sizeof(SCREEN_HELLO));
        w.U8(SCREEN_RELAY_HELLO);
        w.Zeros(3);
        w.U32(room);
        w.U32(user);
        w.U8(SCREEN_ROLE_VIEWER);
        w.Zeros(3);
        w.Bytes(key, SCREEN_KEY_SIZE);
        w.Zeros(1);
        w.U32(watched);
        uint8_t answer[sizeof(SCREEN_RELAY_HEAD)] = {};
        welcomed =
            connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            send(m_socket, reinterpret_cast<const char*>(hello), sizeof hello, 0) == sizeof hello &&
            ScreenReceiveAll(m_socket, answer, sizeof answer) && answer[4] == SCREEN_RELAY_WELCOME;
    }
    ~CRawViewer() { closesocket(m_socket); }

    // A left click (down and up) at picture coordinates.
    void Click(int32_t x, int32_t y)
    {
        for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            uint8_t m[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_INPUT)] = {};
            WireWriter w(m, sizeof m);
            w.U32(sizeof(SCREEN_INPUT));
            w.U8(SCREEN_RELAY_INPUT);
            w.Zeros(3);
            w.U32(message);
            w.I32(x);
            w.I32(y);
            send(m_socket, reinterpret_cast<const char*>(m), sizeof m, 0);
        }
    }

    bool welcomed = false;

private:
    SOCKET m_socket;
};

bool Bluish(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60; }

TEST_F(ScreenBroadcastEndToEnd, ASharedWindowReachesTheViewer)
{
    CPatternWnd pattern;
    ASSERT_TRUE(pattern.Make(0, 0, 240, 160));
    Participant sharer(*server, relay->GetPort(), "host", "pw", 260);
    Participant viewer(*server, relay->GetPort(), "alice", "a", 760);
    ASSERT_TRUE(sharer.ok && viewer.ok);
    ASSERT_TRUE(sharer.ShellReady());
    ASSERT_TRUE(viewer.ShellReady());

    // The sharer holds the meeting control and starts from the button.
    sharer.client.users.SetControlState(sharer.client.login.userId, 2);
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000)) << sharer.host.shown;
    EXPECT_TRUE(sharer.page->IsBroadcasting());
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);

    // The viewer learns of the broadcast from the server and starts watching.
    std::vector<uint8_t> notice;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_BROADCAST_NOTICE, notice));
    ASSERT_EQ(12u, notice.size());
    EXPECT_EQ(sharer.client.login.userId, ReadU32(notice, 4));
    EXPECT_EQ(1, notice[8]);
    viewer.page->StartReceiving(ReadU32(notice, 4));
    CRCManager& page = *viewer.page;
    HWND view = viewer.ShownView();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(page.IsReceiving());
    // The view fills the page below its band, inset by a pixel.
    RECT inPage = {};
    ::GetWindowRect(view, &inPage);
    ::MapWindowPoints(NULL, page.m_hWnd, reinterpret_cast<POINT*>(&inPage), 2);
    RECT client = {};
    ::GetClientRect(page.m_hWnd, &client);
    EXPECT_EQ(CRCManager::BAND_HEIGHT + 1, inPage.top);
    EXPECT_EQ(client.right - 1, inPage.right);

    // The page shows the shared window where its view lies, read off the
    // screen inside it: the fitted picture fills the view's width, red on
    // the left, blue on the right, about the middle of its height.
    RECT r = {};
    ::GetClientRect(view, &r);
    const int y = r.bottom / 2, left = r.right / 4, right = r.right * 3 / 4;
    const bool seen = CTestKit::PumpUntil(
        [&] { return Reddish(ScreenPixel(view, left, y)) && Bluish(ScreenPixel(view, right, y)); },
        20000);
    if (!seen)
        SaveScreen("ScreenBroadcastEndToEnd.bmp");
    EXPECT_TRUE(seen) << std::hex << ScreenPixel(view, left, y) << " "
                      << ScreenPixel(view, right, y);
    EXPECT_GE(relay->GetCounters().relayed, 1u);
    // The sharing program's own window stays hidden over the page's view.
    HWND own = page.Block().Window(RC_OFF_VIEW_WINDOW);
    EXPECT_FALSE(::IsWindowVisible(own));
    RECT ownRect = {}, viewRect = {};
    ::GetWindowRect(own, &ownRect);
    ::GetWindowRect(view, &viewRect);
    EXPECT_TRUE(::EqualRect(&ownRect, &viewRect));

    // Stopping the broadcast ends it at the sharer and tells the viewer.
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !sharer.page->IsBroadcasting(); }, 15000));
    EXPECT_FALSE(sharer.host.flag);
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_BROADCAST_NOTICE, notice));
    EXPECT_EQ(0, notice[8]);
    viewer.page->EndReceiving();
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return !viewer.page->IsReceiving(); }, 15000));
    pattern.DestroyWindow();
}

// Only the participant granted control of a broadcast, by the server and by
// the broadcaster, moves the shared screen: the broadcaster's Shell injects
// his clicks, a stranger's are dropped and counted by the relay, nothing
// past the picture's edge is injected, and taking the control back stops it
// at once.
TEST_F(ScreenBroadcastEndToEnd, OnlyTheGrantedViewerClicksOnTheSharedScreen)
{
    // The shared window, and right beside it a window that a click past the
    // picture's right edge would hit.
    CPatternWnd pattern, beside;
    ASSERT_TRUE(pattern.Make(0, 0, 240, 160));
    ASSERT_TRUE(beside.Make(240, 0, 80, 160));
    // The viewer is in the room first, so that the sharer's table holds her.
    Participant viewer(*server, relay->GetPort(), "alice", "a", 760);
    Participant sharer(*server, relay->GetPort(), "host", "pw", 260);
    StandInClient bob;
    ASSERT_TRUE(bob.Login(server->GetPort(), "bob", "b", 1));
    ASSERT_TRUE(sharer.ok && viewer.ok);
    ASSERT_TRUE(sharer.ShellReady());
    ASSERT_TRUE(viewer.ShellReady());
    const uint32_t host = sharer.client.login.userId, alice = viewer.client.login.userId;

    sharer.client.users.SetControlState(host, 2);
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000)) << sharer.host.shown;
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    std::vector<uint8_t> notice;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_BROADCAST_NOTICE, notice));
    viewer.page->StartReceiving(ReadU32(notice, 4));
    HWND view = viewer.ShownView();
    ASSERT_NE(nullptr, view);
    // The page shows the picture: clicks on its view map onto it from now
    // on (the fitted picture fills the view's width).
    RECT r = {};
    ::GetClientRect(view, &r);
    const int midY = r.bottom / 2;
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] {
            return Reddish(ScreenPixel(view, r.right / 4, midY)) &&
                   Bluish(ScreenPixel(view, r.right * 3 / 4, midY));
        },
        20000));
    // A point of the shared window, (60, 80) of its 240 x 160, in the view.
    const int atX = r.right / 4, atY = midY;
    auto clickView = [&](int x, int y) {
        ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    // What arrives takes a moment; what must not arrive is judged after one.
    auto settle = [] { CTestKit::PumpUntil([] { return false; }, 1500); };

    // Not granted: the viewer's program sends nothing at all.
    const CScreenRelay::Counters start = relay->GetCounters();
    clickView(atX, atY);
    settle();
    EXPECT_EQ(start.inputs, relay->GetCounters().inputs);
    EXPECT_EQ(start.inputsDropped, relay->GetCounters().inputsDropped);
    EXPECT_EQ(0, pattern.clicks);

    // A participant who was never granted: dropped by the relay and counted.
    CRawViewer stranger(relay->GetPort(), 1, bob.login.userId, bob.login.sessionBytes, host);
    ASSERT_TRUE(stranger.welcomed);
    stranger.Click(60, 80);
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] { return relay->GetCounters().inputsDropped == start.inputsDropped + 2; }, 10000));
    settle();
    EXPECT_EQ(0, pattern.clicks);

    // Granted by the server alone: the relay passes the viewer's click on,
    // the broadcaster's Shell does not inject it, and he is asked.
    ASSERT_TRUE(server->GrantScreenControl(alice, 1));
    std::vector<uint8_t> grant;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_CONTROL_GRANT, grant));
    viewer.page->OnScreenControlGrant(grant[8]);
    clickView(atX, atY);
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return relay->GetCounters().inputs == start.inputs + 2; }, 10000))
        << relay->GetCounters().inputs;
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return sharer.page->GetQuestionUser() == alice; }, 15000));
    settle();
    EXPECT_EQ(0, pattern.clicks) << "injected on the server's grant alone";

    // Granted by the broadcaster too: the viewer's click lands on the
    // shared window.
    sharer.page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    clickView(atX, atY);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 1; }, 20000))
        << pattern.clicks << " clicks";
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return relay->GetCounters().inputs == start.inputs + 4; }, 10000))
        << relay->GetCounters().inputs;

    // From the granted participant, a click just past the picture's right
    // edge is not injected; one just inside is.
    CRawViewer granted(relay->GetPort(), 1, alice, viewer.client.login.sessionBytes, host);
    ASSERT_TRUE(granted.welcomed);
    granted.Click(240, 80);
    granted.Click(239, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 2; }, 20000))
        << pattern.clicks << " clicks";
    settle();
    EXPECT_EQ(0, beside.clicks);

    // Taken back: the relay drops at once, the viewer's program stops sending.
    ASSERT_TRUE(server->GrantScreenControl(alice, 0));
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_CONTROL_GRANT, grant));
    viewer.page->OnScreenControlGrant(grant[8]);
    const CScreenRelay::Counters revoked = relay->GetCounters();
    granted.Click(60, 80);
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] { return relay->GetCounters().inputsDropped == revoked.inputsDropped + 2; }, 10000));
    clickView(atX, atY);
    settle();
    EXPECT_EQ(revoked.inputs, relay->GetCounters().inputs);
    EXPECT_EQ(revoked.inputsDropped + 2, relay->GetCounters().inputsDropped);
    EXPECT_EQ(2, pattern.clicks);
    beside.DestroyWindow();
    pattern.DestroyWindow();
}

// Both participants at one computer: the controller's view of the whole
// shared screen lies on that screen, so the pointer his input moves passes
// over his own view. Each move and click he makes is injected once, where
// he pointed; what the injected input does to his view is not sent back
// as his input (it would steer the pointer on, step by step, to the view's
// edge, and click wherever it stopped).
TEST_F(ScreenBroadcastEndToEnd, InputInjectedOverTheControllersOwnViewIsNotSentBack)
{
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    ASSERT_LE(screenW, 1600);
    ASSERT_LE(screenH, 1200);
    // The pointer is this test's alone while it runs (other test programs
    // take it the same way).
    CTestKit::MoveCursor(NULL, POINT{2, 2});
    Participant viewer(*server, relay->GetPort(), "alice", "a", 760);
    Participant sharer(*server, relay->GetPort(), "host", "pw", 260);
    ASSERT_TRUE(sharer.ok && viewer.ok);
    ASSERT_TRUE(sharer.ShellReady());
    ASSERT_TRUE(viewer.ShellReady());
    const uint32_t alice = viewer.client.login.userId;

    // The whole screen is shared (the broadcast's default).
    sharer.client.users.SetControlState(sharer.client.login.userId, 2);
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000)) << sharer.host.shown;
    std::vector<uint8_t> notice;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_BROADCAST_NOTICE, notice));
    viewer.page->StartReceiving(ReadU32(notice, 4));
    CRCManager& page = *viewer.page;
    HWND view = viewer.ShownView();
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(server->GrantScreenControl(alice, 1));
    std::vector<uint8_t> grant;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_CONTROL_GRANT, grant));
    viewer.page->OnScreenControlGrant(grant[8]);
    // The broadcaster lets her.
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return sharer.page->GetQuestionUser() == alice; }, 15000));
    sharer.page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);

    // His page, with the view in it, on top in the middle of the screen at
    // half its size.
    ::SetWindowPos(viewer.parent.m_hWnd, HWND_TOPMOST, screenW / 4, screenH / 4, screenW / 2,
                   screenH / 2, SWP_SHOWWINDOW);
    page.MoveWindow(0, 0, screenW / 2, screenH / 2);
    // Where the fitted picture lies in the view (its proportions kept,
    // centred), and a point of it that stands for a point of the screen
    // inside the view, not the one point of it that stands for itself.
    RECT client = {};
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] {
            ::GetClientRect(view, &client);
            return client.right > screenW / 4 && client.bottom > screenH / 4;
        },
        10000));
    const int cw = client.right, ch = client.bottom;
    int w = cw, h = screenH * cw / screenW;
    if (h > ch) {
        h = ch;
        w = screenW * ch / screenH;
    }
    const POINT picture = {(cw - w) / 2, (ch - h) / 2};
    const POINT point = {picture.x + w * 5 / 8, picture.y + h * 9 / 16};
    const POINT target = {(point.x - picture.x) * screenW / w, (point.y - picture.y) * screenH / h};
    POINT origin = {0, 0};
    ::ClientToScreen(view, &origin);
    ASSERT_TRUE(target.x > origin.x + picture.x && target.x < origin.x + picture.x + w &&
                target.y > origin.y + picture.y && target.y < origin.y + picture.y + h)
        << target.x << "," << target.y << " lies outside the view";
    const LPARAM at = MAKELPARAM(point.x, point.y);
    auto pointerAt = [&](POINT p) {
        POINT now = {};
        ::GetCursorPos(&now);
        return std::abs(now.x - p.x) <= 1 && std::abs(now.y - p.y) <= 1;
    };
    auto settle = [] { CTestKit::PumpUntil([] { return false; }, 1500); };

    // He moves over his view until his program takes it (it waits for the
    // first picture): the pointer goes to the point and stays there.
    const uint64_t before = relay->GetCounters().inputs;
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] {
            ::PostMessage(view, WM_MOUSEMOVE, 0, at);
            return CTestKit::PumpUntil([&] { return relay->GetCounters().inputs > before; }, 1000);
        },
        30000));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pointerAt(target); }, 10000));
    const uint64_t moved = relay->GetCounters().inputs;
    settle();
    POINT now = {};
    ::GetCursorPos(&now);
    EXPECT_TRUE(pointerAt(target)) << "the pointer went on to " << now.x << "," << now.y;
    EXPECT_EQ(moved, relay->GetCounters().inputs);

    // A click there: down and up are injected once each.
    ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessage(view, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return relay->GetCounters().inputs >= moved + 2; }, 10000));
    settle();
    ::GetCursorPos(&now);
    EXPECT_TRUE(pointerAt(target)) << "the pointer went on to " << now.x << "," << now.y;
    EXPECT_EQ(moved + 2, relay->GetCounters().inputs);
    CTestKit::ParkCursor();
}
} // namespace
