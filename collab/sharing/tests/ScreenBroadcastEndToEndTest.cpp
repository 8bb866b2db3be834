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

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The page's host over a real connection to the server.
class CMeetingHost : public IRCHost
{
public:
    explicit CMeetingHost(StandInClient& client) : m_client(client) {}

    bool SendBroadcastState(uint8_t on) override { return m_client.manager.SendCommand2076(on); }
    bool SendControlRequest(uint32_t id, uint8_t v) override
    {
        return m_client.manager.SendCommand2078(id, v);
    }
    bool SendControlAnswer(uint32_t id, uint8_t v) override
    {
        return m_client.manager.SendCommand2080(id, v);
    }
    void ShowInformation(const char* text) override { shown += text; }
    void ShowPlain(const char* text) override { shown += text; }
    bool HasControlRight() override { return true; }
    HWND GetMainWindow() override { return NULL; }
    void ShowScreenPage() override {}
    void RepaintTabArea() override {}
    void OpenScreenSettings() override {}
    void ShowControlled(bool) override {}
    bool GetBroadcastFlag() override { return flag; }
    void SetBroadcastFlag(bool on) override { flag = on; }
    unsigned RunHidden(const std::string& line) override
    {
        return ::WinExec(line.c_str(), SW_HIDE);
    }

    std::string shown;
    bool flag = false;

private:
    StandInClient& m_client;
};

// A top-most window painted red on its left half and blue on its right.
class CPatternWnd : public CWnd
{
public:
    BOOL Make(int x, int y, int cx, int cy)
    {
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                         (HBRUSH)::GetStockObject(WHITE_BRUSH));
        return CreateEx(WS_EX_TOPMOST, cls, "shared pattern", WS_POPUP | WS_VISIBLE, x, y, cx, cy,
                        NULL, NULL);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            RECT left = r, right = r;
            left.right = right.left = r.right / 2;
            HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0)),
                   blue = ::CreateSolidBrush(RGB(0, 0, 255));
            ::FillRect(dc, &left, red);
            ::FillRect(dc, &right, blue);
            ::DeleteObject(red);
            ::DeleteObject(blue);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        if (message == WM_LBUTTONDOWN)
            ++clicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    int clicks = 0;
};

// One pixel of a window where the screen shows it (its client point x, y).
COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    POINT at = {x, y};
    ::ClientToScreen(hWnd, &at);
    HDC dc = ::GetDC(NULL);
    const COLORREF c = ::GetPixel(dc, at.x, at.y);
    ::ReleaseDC(NULL, dc);
    return c;
}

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

bool Reddish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

bool Bluish(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60; }

bool Greenish(COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60 && GetBValue(c) < 60; }

struct Participant
{
    explicit Participant(CStandInServer& server, uint16_t relayPort, const char* user,
                         const char* password, int x)
        : host(client)
    {
        ok = client.Login(server.GetPort(), user, password, 1);
        LPCSTR cls =
            AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        // On top: the page is read off the screen.
        ok =
            ok && parent.CreateEx(WS_EX_TOPMOST, cls, user, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  x, 300, 480, 360, NULL, NULL);
        RC_SETUP setup;
        setup.users = &client.users;
        setup.host = &host;
        setup.ownUserId = client.login.userId;
        setup.roomId = 1;
        setup.serverAddress = "127.0.0.1";
        setup.applicationPort = relayPort;
        setup.programFolder = ProgramFolder();
        memcpy(setup.sessionKey, client.login.sessionBytes, sizeof setup.sessionKey);
        page.reset(new CRCManager(setup));
        ok = ok && page->CreatePage(&parent);
        if (ok) {
            page->MoveWindow(0, 0, 480, 360);
            page->ShowWindow(SW_SHOW);
        }
    }
    ~Participant()
    {
        if (page && page->m_hWnd)
            page->DestroyWindow();
        parent.DestroyWindow();
    }
    bool ShellReady()
    {
        return CTestKit::PumpUntil(
            [&] {
                return ::IsWindow((HWND)(uintptr_t)page->Block().U32(RC_OFF_MESSAGE_WINDOW)) !=
                       FALSE;
            },
            30000);
    }
    // Hands the server messages of one code to the page as the dispatcher does.
    bool Take(uint16_t code, std::vector<uint8_t>& message)
    {
        return client.WaitFor(code, message, 10000);
    }
    // The page's view, once it shows.
    HWND ShownView()
    {
        HWND view = page->ViewHost().m_hWnd;
        return CTestKit::PumpUntil([&] { return ::IsWindowVisible(view) != FALSE; }, 15000) ? view
                                                                                            : NULL;
    }

    StandInClient client;
    CMeetingHost host;
    CWnd parent;
    std::unique_ptr<CRCManager> page;
    bool ok = false;
};

class ScreenBroadcastEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
        server.reset(new CStandInServer(StandInTestConfig()));
        ASSERT_TRUE(server->Start(0));
        ASSERT_TRUE(server->StartScreenRelay(0));
        relay = server->ScreenRelay();
    }
    void TearDown() override
    {
        relay->Stop();
        server->Stop();
        WSACleanup();
    }

    std::unique_ptr<CStandInServer> server;
    CScreenRelay* relay = nullptr;
};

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

// Only the participant granted control of a broadcast moves the shared
// screen: the broadcaster's Shell injects his clicks, a stranger's are
// dropped and counted by the relay, nothing past the picture's edge is
// injected, and taking the control back stops it at once.
TEST_F(ScreenBroadcastEndToEnd, OnlyTheGrantedViewerClicksOnTheSharedScreen)
{
    // The shared window, and right beside it a window that a click past the
    // picture's right edge would hit.
    CPatternWnd pattern, beside;
    ASSERT_TRUE(pattern.Make(0, 0, 240, 160));
    ASSERT_TRUE(beside.Make(240, 0, 80, 160));
    Participant sharer(*server, relay->GetPort(), "host", "pw", 260);
    Participant viewer(*server, relay->GetPort(), "alice", "a", 760);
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

    // Granted: the viewer's click lands on the shared window.
    ASSERT_TRUE(server->GrantScreenControl(alice, 1));
    std::vector<uint8_t> grant;
    ASSERT_TRUE(viewer.Take(CMD_SCREEN_CONTROL_GRANT, grant));
    viewer.page->OnScreenControlGrant(grant[8]);
    clickView(atX, atY);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 1; }, 20000))
        << pattern.clicks << " clicks";
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return relay->GetCounters().inputs == start.inputs + 2; }, 10000))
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
    Participant sharer(*server, relay->GetPort(), "host", "pw", 260);
    Participant viewer(*server, relay->GetPort(), "alice", "a", 760);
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

// The application port as the test plays it: takes one sharing program's
// connection, reads its hello, welcomes it and sends what the test says.
class CTestRelay
{
public:
    CTestRelay()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof a;
        ok = bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
             listen(m_listener, 4) == 0 &&
             getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length) == 0;
        port = ntohs(a.sin_port);
    }
    ~CTestRelay()
    {
        Drop();
        closesocket(m_listener);
    }

    // The next connection (pumping meanwhile), its hello read and welcomed.
    bool Accept()
    {
        Drop();
        const bool came = CTestKit::PumpUntil(
            [&] {
                fd_set ready;
                FD_ZERO(&ready);
                FD_SET(m_listener, &ready);
                timeval none = {0, 0};
                if (select(0, &ready, nullptr, nullptr, &none) <= 0)
                    return false;
                m_link = accept(m_listener, nullptr, nullptr);
                return m_link != INVALID_SOCKET;
            },
            15000);
        uint8_t head[sizeof(SCREEN_RELAY_HEAD)];
        if (!came || !ScreenReceiveAll(m_link, head, sizeof head) ||
            !ScreenReceiveAll(m_link, hello, sizeof hello))
            return false;
        const uint8_t welcome[sizeof(SCREEN_RELAY_HEAD)] = {0, 0, 0, 0, SCREEN_RELAY_WELCOME,
                                                            0, 0, 0};
        return ScreenSendAll(m_link, welcome, sizeof welcome);
    }
    // The connection ends, as a relay that stopped would end it.
    void Drop()
    {
        if (m_link != INVALID_SOCKET)
            closesocket(m_link);
        m_link = INVALID_SOCKET;
    }
    // The hello's fields.
    uint8_t Role() const { return hello[8]; }
    uint32_t Watched() const { return ReadU32(std::vector<uint8_t>(hello, hello + 24), 20); }
    bool KeyIs(const uint8_t* key) const { return memcmp(hello + 12, key, SCREEN_KEY_SIZE) == 0; }

    // Reads until a picture of that size arrives from the sharer.
    bool PictureOfSize(int width, int height)
    {
        for (;;) {
            uint8_t head[sizeof(SCREEN_RELAY_HEAD)];
            if (!ScreenReceiveAll(m_link, head, sizeof head))
                return false;
            std::vector<uint8_t> body(head[0] | head[1] << 8 | head[2] << 16);
            if (!ScreenReceiveAll(m_link, body.data(), body.size()))
                return false;
            if (head[4] == SCREEN_RELAY_PICTURE && body.size() >= 8 &&
                (body[4] | body[5] << 8) == width && (body[6] | body[7] << 8) == height)
                return true;
        }
    }
    void Click(uint32_t sender, int32_t x, int32_t y)
    {
        for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            uint8_t m[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_INPUT_FROM)] = {};
            WireWriter w(m, sizeof m);
            w.U32(sizeof(SCREEN_INPUT_FROM));
            w.U8(SCREEN_RELAY_INPUT_FROM);
            w.Zeros(3);
            w.U32(sender);
            w.U32(message);
            w.I32(x);
            w.I32(y);
            ScreenSendAll(m_link, m, sizeof m);
        }
    }
    void Control(uint32_t viewer, uint8_t granted)
    {
        uint8_t m[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_CONTROL)] = {};
        WireWriter w(m, sizeof m);
        w.U32(sizeof(SCREEN_CONTROL));
        w.U8(SCREEN_RELAY_CONTROL);
        w.Zeros(3);
        w.U32(viewer);
        w.U8(granted);
        ScreenSendAll(m_link, m, sizeof m);
    }
    // A picture of one colour, 240 x 160, stamped with a sender.
    void Picture(uint32_t sender, COLORREF colour)
    {
        std::vector<uint8_t> runs;
        for (int n = 240 * 160; n > 0; n -= 255) {
            runs.push_back(static_cast<uint8_t>(n > 255 ? 255 : n));
            runs.push_back(GetBValue(colour));
            runs.push_back(GetGValue(colour));
            runs.push_back(GetRValue(colour));
        }
        std::vector<uint8_t> m(sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_PICTURE) + runs.size());
        WireWriter w(m.data(), m.size());
        w.U32(static_cast<uint32_t>(sizeof(SCREEN_PICTURE) + runs.size()));
        w.U8(SCREEN_RELAY_PICTURE);
        w.Zeros(3);
        w.U32(sender);
        w.U16(240);
        w.U16(160);
        w.U8(SCREEN_FORMAT_RUNS24);
        w.Zeros(3);
        w.Bytes(runs.data(), runs.size());
        ScreenSendAll(m_link, m.data(), m.size());
    }

    bool ok = false;
    uint16_t port = 0;
    uint8_t hello[sizeof(SCREEN_HELLO)] = {};

private:
    SOCKET m_listener = INVALID_SOCKET;
    SOCKET m_link = INVALID_SOCKET;
};

// What arrives takes a moment; what must not arrive is judged after one.
void Settle()
{
    CTestKit::PumpUntil([] { return false; }, 1500);
}

// The broadcaster's own program injects only input the server stamped with
// a participant it was told holds control: even a relay that passed every
// input on would not move the screen for anybody else. Its program shows
// the server the key of the client's login. The relay here is the test's
// own.
TEST_F(ScreenBroadcastEndToEnd, TheSharersProgramInjectsOnlyFromTheParticipantNamedToIt)
{
    CPatternWnd pattern;
    ASSERT_TRUE(pattern.Make(0, 0, 240, 160));
    CTestRelay testRelay;
    ASSERT_TRUE(testRelay.ok);
    Participant sharer(*server, testRelay.port, "host", "pw", 260);
    ASSERT_TRUE(sharer.ok);
    ASSERT_TRUE(sharer.ShellReady());
    sharer.client.users.SetControlState(sharer.client.login.userId, 2);
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(testRelay.Accept());
    EXPECT_EQ(SCREEN_ROLE_SHARER, testRelay.Role());
    EXPECT_TRUE(testRelay.KeyIs(sharer.client.login.sessionBytes));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000));
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    // Its pictures show the shared window from now on.
    ASSERT_TRUE(testRelay.PictureOfSize(240, 160));
    // Nobody named yet, then somebody else than the sender: not injected.
    // The one named: injected, after both.
    testRelay.Click(4242, 60, 80);
    testRelay.Control(4343, 1);
    testRelay.Click(4242, 60, 80);
    testRelay.Click(4343, 100, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks >= 1; }, 20000));
    Settle();
    EXPECT_EQ(1, pattern.clicks);
    // Named no more: not injected.
    testRelay.Control(4343, 0);
    testRelay.Click(4343, 100, 80);
    Settle();
    EXPECT_EQ(1, pattern.clicks);

    // Named again, then the connection ends: a new broadcast's connection
    // starts with nobody named, whatever was named on the last one.
    testRelay.Control(4343, 1);
    testRelay.Click(4343, 100, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 2; }, 20000));
    testRelay.Drop();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !sharer.host.flag; }, 15000));
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(testRelay.Accept());
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000));
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    ASSERT_TRUE(testRelay.PictureOfSize(240, 160));
    testRelay.Click(4343, 100, 80);
    Settle();
    EXPECT_EQ(2, pattern.clicks) << "injected from a participant named on an earlier connection";
    testRelay.Control(4343, 1);
    testRelay.Click(4343, 100, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 3; }, 20000));
    pattern.DestroyWindow();
}

// While another participant controls this computer, the sharing program
// injects only that participant's input, the one the user accepted, even
// when the server names others too.
TEST_F(ScreenBroadcastEndToEnd, UnderRemoteControlOnlyTheAcceptedParticipantMovesTheScreen)
{
    // Alice is in the room first, so that the host's table holds her.
    StandInClient alice;
    ASSERT_TRUE(alice.Login(server->GetPort(), "alice", "a", 1));
    CPatternWnd pattern;
    ASSERT_TRUE(pattern.Make(0, 0, 240, 160));
    CTestRelay testRelay;
    ASSERT_TRUE(testRelay.ok);
    Participant sharer(*server, testRelay.port, "host", "pw", 260);
    ASSERT_TRUE(sharer.ok);
    ASSERT_TRUE(sharer.ShellReady());
    const uint32_t asker = alice.login.userId, other = 4343;
    sharer.page->OnControlRequest(asker, 1);
    ASSERT_NE(nullptr, sharer.page->GetQuestion());
    sharer.page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    ASSERT_TRUE(testRelay.Accept());
    EXPECT_EQ(SCREEN_ROLE_SHARER, testRelay.Role());
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.page->IsControlled(); }, 15000));
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    ASSERT_TRUE(testRelay.PictureOfSize(240, 160));

    // Both named by the server; only the accepted asker's click lands.
    testRelay.Control(other, 1);
    testRelay.Control(asker, 1);
    testRelay.Click(other, 60, 80);
    Settle();
    EXPECT_EQ(0, pattern.clicks) << "injected from a participant the user did not accept";
    testRelay.Click(asker, 60, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 1; }, 20000));
    Settle();
    EXPECT_EQ(1, pattern.clicks);
    sharer.page->EndControlled();
    pattern.DestroyWindow();
}

// The viewer's program shows the pictures of the participant whose
// broadcast it was told to watch, and nobody else's, whatever a relay
// passes on; the page's view shows them. The relay here is the test's own.
TEST_F(ScreenBroadcastEndToEnd, TheViewersProgramShowsOnlyTheParticipantItWatches)
{
    CTestRelay testRelay;
    ASSERT_TRUE(testRelay.ok);
    Participant viewer(*server, testRelay.port, "alice", "a", 760);
    ASSERT_TRUE(viewer.ok);
    ASSERT_TRUE(viewer.ShellReady());
    const uint32_t broadcaster = 4343, stranger = 4242;
    viewer.page->StartReceiving(broadcaster);
    ASSERT_TRUE(testRelay.Accept());
    // It asks the relay for that broadcaster, with the key of its login.
    EXPECT_EQ(SCREEN_ROLE_VIEWER, testRelay.Role());
    EXPECT_EQ(broadcaster, testRelay.Watched());
    EXPECT_TRUE(testRelay.KeyIs(viewer.client.login.sessionBytes));
    HWND view = viewer.ShownView();
    ASSERT_NE(nullptr, view);
    RECT r = {};
    ::GetClientRect(view, &r);
    const int x = r.right / 2, y = r.bottom / 2;

    // Another participant's green picture does not show.
    testRelay.Picture(stranger, RGB(0, 255, 0));
    Settle();
    EXPECT_FALSE(Greenish(ScreenPixel(view, x, y))) << std::hex << ScreenPixel(view, x, y);
    // The broadcaster's red one does.
    testRelay.Picture(broadcaster, RGB(255, 0, 0));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return Reddish(ScreenPixel(view, x, y)); }, 20000))
        << std::hex << ScreenPixel(view, x, y);
    // And stays, whatever else comes.
    testRelay.Picture(stranger, RGB(0, 255, 0));
    Settle();
    EXPECT_TRUE(Reddish(ScreenPixel(view, x, y))) << std::hex << ScreenPixel(view, x, y);
}

} // namespace
