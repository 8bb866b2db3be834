// The sharing programs of two participants against a relay the test plays:
// each program acts only on what the server says of whom it concerns.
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
// a participant it was told holds control and whom the broadcaster let
// control it: even a relay that passed every input on, or named anybody,
// would not move the screen for anybody else. Its program shows the server
// the key of the client's login. The relay here is the test's own.
TEST_F(ScreenBroadcastEndToEnd, TheSharersProgramInjectsOnlyFromTheParticipantNamedToIt)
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
    const uint32_t viewer = alice.login.userId, stranger = 4242;
    // The server names her; the broadcaster is asked and lets her.
    auto grant = [&] {
        testRelay.Control(viewer, 1);
        ASSERT_TRUE(
            CTestKit::PumpUntil([&] { return sharer.page->GetQuestionUser() == viewer; }, 15000));
        sharer.page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    };
    sharer.client.users.SetControlState(sharer.client.login.userId, 2);
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(testRelay.Accept());
    EXPECT_EQ(SCREEN_ROLE_SHARER, testRelay.Role());
    EXPECT_TRUE(testRelay.KeyIs(sharer.client.login.sessionBytes));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000));
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    // Its pictures show the shared window from now on.
    ASSERT_TRUE(testRelay.PictureOfSize(240, 160));
    // Nobody named yet, then named by the server alone, then somebody else
    // than the sender: not injected. The one both named: injected, after all.
    testRelay.Click(stranger, 60, 80);
    testRelay.Control(viewer, 1);
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return sharer.page->GetQuestionUser() == viewer; }, 15000));
    testRelay.Click(viewer, 100, 80);
    Settle();
    EXPECT_EQ(0, pattern.clicks) << "injected on the server's word alone";
    sharer.page->SendMessage(WM_AUTODIALOG_RESULT, CAutoDialog::RESULT_OK, 0);
    testRelay.Click(stranger, 60, 80);
    testRelay.Click(viewer, 100, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks >= 1; }, 20000));
    Settle();
    EXPECT_EQ(1, pattern.clicks);
    // Named no more: not injected.
    testRelay.Control(viewer, 0);
    testRelay.Click(viewer, 100, 80);
    Settle();
    EXPECT_EQ(1, pattern.clicks);

    // Named again, then the connection ends: a new broadcast's connection
    // starts with nobody named, whatever was named on the last one.
    grant();
    testRelay.Click(viewer, 100, 80);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return pattern.clicks == 2; }, 20000));
    testRelay.Drop();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !sharer.host.flag; }, 15000));
    sharer.page->OnBroadcastButton();
    ASSERT_TRUE(testRelay.Accept());
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return sharer.host.flag; }, 15000));
    sharer.page->ApplyOptions(true, false, pattern.m_hWnd);
    ASSERT_TRUE(testRelay.PictureOfSize(240, 160));
    testRelay.Click(viewer, 100, 80);
    Settle();
    EXPECT_EQ(2, pattern.clicks) << "injected from a participant named on an earlier connection";
    grant();
    testRelay.Click(viewer, 100, 80);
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
