#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CScreenRelay.h"
#include "CStandInServer.h"
#include "CTcpLink.h"
#include "ScreenRelaySockets.h"
#include "ScreenRelayWire.h"
#include "StandInTestKit.h"
#include "WireReader.h"
#include "WireWriter.h"

namespace {

// One screen-sharing program's connection to the application port.
class CScreenPeer
{
public:
    // From the loopback address, or from another one of the loopback range
    // (another machine, as the server sees it); a receive buffer of the
    // given size (0: the system's).
    explicit CScreenPeer(uint16_t port, const char* from = nullptr, int receiveBuffer = 0)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (receiveBuffer > 0)
            setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF,
                       reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
        if (from) {
            sockaddr_in local = {};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = inet_addr(from);
            bound = bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        }
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected = connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~CScreenPeer() { closesocket(m_socket); }

    void Send(uint8_t kind, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> m = {static_cast<uint8_t>(body.size()),
                                  static_cast<uint8_t>(body.size() >> 8),
                                  static_cast<uint8_t>(body.size() >> 16),
                                  0,
                                  kind,
                                  0,
                                  0,
                                  0};
        m.insert(m.end(), body.begin(), body.end());
        send(m_socket, reinterpret_cast<const char*>(m.data()), (int)m.size(), 0);
    }
    // The kind of the answer to a hello with that session key; a viewer
    // names the sharer it watches.
    uint8_t Hello(uint32_t room, uint32_t user, uint8_t role, const uint8_t* key,
                  uint32_t watched = 0)
    {
        std::vector<uint8_t> body(sizeof(SCREEN_HELLO), 0);
        WireWriter w(body.data(), body.size());
        w.U32(room);
        w.U32(user);
        w.U8(role);
        w.Zeros(3);
        w.Bytes(key, SCREEN_KEY_SIZE);
        w.Zeros(1);
        w.U32(watched);
        Send(SCREEN_RELAY_HELLO, body);
        return Receive(body, 3000);
    }
    // A participant's own hello: his login's key.
    uint8_t Hello(const StandInClient& who, uint8_t role, uint32_t watched = 0)
    {
        return Hello(who.login.roomId, who.login.userId, role, who.login.sessionBytes, watched);
    }
    // The kind of the next message (0: none within the time, or closed).
    uint8_t Receive(std::vector<uint8_t>& body, DWORD timeoutMs)
    {
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                   sizeof timeoutMs);
        uint8_t head[8];
        if (!ReadAll(head, 8))
            return 0;
        const uint32_t length = head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24;
        body.resize(length);
        return length <= (1u << 20) && ReadAll(body.data(), length) ? head[4] : 0;
    }

    // The next message of a kind, skipping others (0: none within the time).
    uint8_t ReceiveKind(uint8_t kind, std::vector<uint8_t>& body, DWORD timeoutMs)
    {
        const uint64_t end = SteadyMs() + timeoutMs;
        while (SteadyMs() < end) {
            const uint8_t got = Receive(body, timeoutMs);
            if (got == 0 || got == kind)
                return got;
        }
        return 0;
    }
    // Many input messages at once.
    void Inputs(uint32_t message, int count)
    {
        std::vector<uint8_t> all;
        for (int i = 0; i < count; ++i) {
            uint8_t m[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_INPUT)] = {};
            WireWriter w(m, sizeof m);
            w.U32(sizeof(SCREEN_INPUT));
            w.U8(SCREEN_RELAY_INPUT);
            w.Zeros(3);
            w.U32(message);
            w.I32(i % 100);
            w.I32(i / 100);
            all.insert(all.end(), m, m + sizeof m);
        }
        ScreenSendAll(m_socket, all.data(), all.size());
    }
    // The head of a message announcing length bytes, and only the first
    // sent of them.
    void Announce(uint8_t kind, uint32_t length, size_t sent)
    {
        std::vector<uint8_t> m(sizeof(SCREEN_RELAY_HEAD) + sent, 0);
        WireWriter w(m.data(), m.size());
        w.U32(length);
        w.U8(kind);
        ScreenSendAll(m_socket, m.data(), m.size());
    }
    // The server ended the connection (or it was never made) within the wait.
    bool Ended(DWORD timeoutMs)
    {
        std::vector<uint8_t> body;
        const uint64_t end = SteadyMs() + timeoutMs;
        while (SteadyMs() < end) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(m_socket, &readable);
            timeval slice = {0, 100 * 1000};
            const int ready = select(0, &readable, nullptr, nullptr, &slice);
            if (ready < 0)
                return true;
            char byte;
            if (ready > 0 && recv(m_socket, &byte, 1, 0) <= 0)
                return true;
        }
        return false;
    }
    void Input(uint32_t message, int32_t x, int32_t y)
    {
        std::vector<uint8_t> body(16, 0);
        WireWriter w(body.data(), body.size());
        w.U32(message);
        w.I32(x);
        w.I32(y);
        Send(SCREEN_RELAY_INPUT, body);
    }

    bool connected = false;
    bool bound = true;

private:
    bool ReadAll(uint8_t* p, size_t n)
    {
        while (n) {
            const int got = recv(m_socket, reinterpret_cast<char*>(p), (int)n, 0);
            if (got <= 0)
                return false;
            p += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    SOCKET m_socket;
};

template <typename Pred>
bool WaitUntil(Pred pred, uint64_t timeoutMs = 5000)
{
    const uint64_t end = SteadyMs() + timeoutMs;
    while (!pred()) {
        if (SteadyMs() > end)
            return false;
        Sleep(10);
    }
    return true;
}

std::vector<uint8_t> Picture(uint32_t claimedSender)
{
    // 2 x 1 pixels, one run of each colour.
    return {static_cast<uint8_t>(claimedSender),
            0,
            0,
            0,
            2,
            0,
            1,
            0,
            SCREEN_FORMAT_RUNS24,
            0,
            0,
            0,
            1,
            0,
            0,
            255,
            1,
            255,
            0,
            0};
}

// A command of the client's, 12 bytes: code, id at 4, byte at 8.
bool SendControlCommand(StandInClient& from, uint16_t code, uint32_t id, uint8_t value)
{
    return code == 2078 ? from.manager.SendCommand2078(id, value)
                        : from.manager.SendCommand2080(id, value);
}

// The control notice the sharer got: viewer id and granted flag.
bool ReadControl(CScreenPeer& sharer, uint32_t* viewer, uint8_t* granted)
{
    std::vector<uint8_t> body;
    if (sharer.ReceiveKind(SCREEN_RELAY_CONTROL, body, 5000) != SCREEN_RELAY_CONTROL ||
        body.size() != sizeof(SCREEN_CONTROL))
        return false;
    WireReader r(body.data(), body.size());
    r.U32(*viewer);
    r.U8(*granted);
    return true;
}

class ScreenRelay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWinsock());
        ASSERT_TRUE(server.Start(0));
        ASSERT_TRUE(server.StartScreenRelay(0));
        relay = server.ScreenRelay();
        ASSERT_TRUE(host.Login(server.GetPort(), "host", "pw", 1));
        ASSERT_TRUE(alice.Login(server.GetPort(), "alice", "a", 1));
        ASSERT_TRUE(bob.Login(server.GetPort(), "bob", "b", 2));
    }
    void TearDown() override
    {
        host.manager.Close();
        alice.manager.Close();
        bob.manager.Close();
        server.Stop();
        WSACleanup();
    }

    CStandInServer server{StandInTestConfig()};
    CScreenRelay* relay = nullptr;
    StandInClient host, alice, bob;
};

} // namespace

// Only a participant's own program is taken: it shows the session key his
// login was given, which no one else saw. Ids, room and the address of his
// computer prove nothing.
TEST_F(ScreenRelay, AHelloIsTakenOnlyWithTheKeyOfThatLogin)
{
    // Her key with its first or its last byte changed.
    uint8_t zero[SCREEN_KEY_SIZE] = {}, flipped[SCREEN_KEY_SIZE], flippedFirst[SCREEN_KEY_SIZE];
    memcpy(flipped, alice.login.sessionBytes, sizeof flipped);
    flipped[SCREEN_KEY_SIZE - 1] ^= 1;
    memcpy(flippedFirst, alice.login.sessionBytes, sizeof flippedFirst);
    flippedFirst[0] ^= 0x80;
    EXPECT_NE(0, memcmp(alice.login.sessionBytes, bob.login.sessionBytes, SCREEN_KEY_SIZE))
        << "each login has a key of its own";
    const uint32_t a = alice.login.userId, h = host.login.userId;
    struct Case
    {
        uint32_t room, user;
        uint8_t role;
        const uint8_t* key;
        uint32_t watched;
        const char* from;
    } refused[] = {
        {1, 4242, SCREEN_ROLE_VIEWER, alice.login.sessionBytes, h, nullptr},
        {2, a, SCREEN_ROLE_VIEWER, alice.login.sessionBytes, h, nullptr},
        {1, a, 7, alice.login.sessionBytes, h, nullptr},
        // Her id from her own computer, without her key: another program
        // there, or anybody behind the same gateway.
        {1, a, SCREEN_ROLE_VIEWER, zero, h, nullptr},
        {1, a, SCREEN_ROLE_VIEWER, flipped, h, nullptr},
        {1, a, SCREEN_ROLE_VIEWER, flippedFirst, h, nullptr},
        {1, a, SCREEN_ROLE_VIEWER, bob.login.sessionBytes, h, nullptr},
        {1, h, SCREEN_ROLE_SHARER, alice.login.sessionBytes, 0, nullptr},
        // A viewer watches somebody else.
        {1, a, SCREEN_ROLE_VIEWER, alice.login.sessionBytes, 0, nullptr},
        {1, a, SCREEN_ROLE_VIEWER, alice.login.sessionBytes, a, nullptr},
    };
    for (const Case& c : refused) {
        CScreenPeer peer(relay->GetPort(), c.from);
        ASSERT_TRUE(peer.bound && peer.connected);
        EXPECT_EQ(SCREEN_RELAY_REFUSED, peer.Hello(c.room, c.user, c.role, c.key, c.watched))
            << c.room << " " << c.user << " " << int(c.role) << " watching " << c.watched;
    }
    EXPECT_EQ(sizeof refused / sizeof refused[0], relay->GetCounters().refused);
    EXPECT_EQ(0u, relay->GetViewerCount(1));

    // With her key she is taken, from wherever she connects.
    CScreenPeer own(relay->GetPort()), elsewhere(relay->GetPort(), "127.0.0.2");
    ASSERT_TRUE(elsewhere.bound && elsewhere.connected);
    EXPECT_EQ(SCREEN_RELAY_WELCOME, own.Hello(alice, SCREEN_ROLE_VIEWER, h));
    EXPECT_EQ(SCREEN_RELAY_WELCOME, elsewhere.Hello(alice, SCREEN_ROLE_VIEWER, h));
    EXPECT_EQ(SCREEN_RELAY_WELCOME, CScreenPeer(relay->GetPort()).Hello(host, SCREEN_ROLE_SHARER));

    // Her key is that login's: logged in again, the old one is worth nothing.
    uint8_t old[SCREEN_KEY_SIZE];
    memcpy(old, alice.login.sessionBytes, sizeof old);
    alice.manager.Close();
    ASSERT_TRUE(server.WaitForRoomCount(1, 1, 5000));
    StandInClient again;
    ASSERT_TRUE(again.Login(server.GetPort(), "alice", "a", 1));
    EXPECT_EQ(
        SCREEN_RELAY_REFUSED,
        CScreenPeer(relay->GetPort()).Hello(1, again.login.userId, SCREEN_ROLE_VIEWER, old, h));
    EXPECT_EQ(SCREEN_RELAY_WELCOME,
              CScreenPeer(relay->GetPort()).Hello(again, SCREEN_ROLE_VIEWER, h));
}

// A sharer's pictures reach the viewers that watch him, stamped with his id,
// while his broadcast runs; a participant who only connects as a sharer
// paints into nobody's view, nor does a sharer into the view of another's
// broadcast.
TEST_F(ScreenRelay, PicturesReachOnlyTheWatchersOfARunningBroadcast)
{
    StandInClient carol;
    ASSERT_TRUE(carol.Login(server.GetPort(), "carol", "c", 1));
    CScreenPeer sharer(relay->GetPort()), poser(relay->GetPort()), viewer(relay->GetPort()),
        other(relay->GetPort()), elsewhere(relay->GetPort());
    ASSERT_EQ(SCREEN_RELAY_WELCOME, sharer.Hello(host, SCREEN_ROLE_SHARER));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, poser.Hello(carol, SCREEN_ROLE_SHARER));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, viewer.Hello(alice, SCREEN_ROLE_VIEWER, host.login.userId));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, other.Hello(carol, SCREEN_ROLE_VIEWER, alice.login.userId));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, elsewhere.Hello(bob, SCREEN_ROLE_VIEWER, host.login.userId));
    ASSERT_TRUE(
        WaitUntil([&] { return relay->GetViewerCount(1) == 2 && relay->GetViewerCount(2) == 1; }));
    std::vector<uint8_t> body;

    // No broadcast runs: the pictures reach nobody and are counted.
    sharer.Send(SCREEN_RELAY_PICTURE, Picture(99));
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().withheld == 1; }));
    EXPECT_EQ(0, viewer.Receive(body, 300));

    // The host's broadcast runs: his picture reaches alice, who watches him,
    // with his id as the server knows it, and nobody else.
    ASSERT_TRUE(host.manager.SendCommand2076(1));
    ASSERT_TRUE(alice.WaitFor(2077, body, 5000));
    sharer.Send(SCREEN_RELAY_PICTURE, Picture(99));
    ASSERT_EQ(SCREEN_RELAY_PICTURE, viewer.Receive(body, 5000));
    std::vector<uint8_t> expected = Picture(0);
    expected[0] = static_cast<uint8_t>(host.login.userId);
    expected[1] = static_cast<uint8_t>(host.login.userId >> 8);
    EXPECT_EQ(expected, body);
    EXPECT_EQ(0, elsewhere.Receive(body, 300));
    EXPECT_EQ(0, other.Receive(body, 300));

    // Carol's pictures, whatever sender they claim, reach nobody: she
    // broadcasts nothing, and alice watches the host.
    const uint64_t relayed = relay->GetCounters().relayed;
    poser.Send(SCREEN_RELAY_PICTURE, Picture(host.login.userId));
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().withheld == 2; }));
    EXPECT_EQ(0, viewer.Receive(body, 300));
    EXPECT_EQ(relayed, relay->GetCounters().relayed);

    // The broadcast stopped: nothing more.
    ASSERT_TRUE(host.manager.SendCommand2076(0));
    do
        ASSERT_TRUE(alice.WaitFor(2077, body, 5000));
    while (body.size() < 9 || body[8] != 0);
    sharer.Send(SCREEN_RELAY_PICTURE, Picture(99));
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().withheld == 3; }));
    EXPECT_EQ(0, viewer.Receive(body, 300));

    // A viewer who left the room sees no more of it.
    ASSERT_TRUE(host.manager.SendCommand2076(1));
    ASSERT_TRUE(alice.WaitFor(2077, body, 5000));
    alice.manager.Close();
    ASSERT_TRUE(server.WaitForRoomCount(1, 2, 5000));
    sharer.Send(SCREEN_RELAY_PICTURE, Picture(99));
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().pictures == 5; }));
    EXPECT_EQ(0, viewer.Receive(body, 300));

    // A viewer's picture ends its connection.
    const uint64_t refused = relay->GetCounters().refused;
    elsewhere.Send(SCREEN_RELAY_PICTURE, Picture(bob.login.userId));
    EXPECT_TRUE(WaitUntil([&] { return relay->GetViewerCount(2) == 0; }));
    EXPECT_EQ(refused + 1, relay->GetCounters().refused);
    carol.manager.Close();
}

TEST_F(ScreenRelay, InputReachesASharerOnlyFromTheViewerHeGrantedControl)
{
    StandInClient carol;
    ASSERT_TRUE(carol.Login(server.GetPort(), "carol", "c", 1));
    CScreenPeer sharer(relay->GetPort()), granted(relay->GetPort()), other(relay->GetPort());
    ASSERT_EQ(SCREEN_RELAY_WELCOME, sharer.Hello(host, SCREEN_ROLE_SHARER));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, granted.Hello(alice, SCREEN_ROLE_VIEWER, host.login.userId));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, other.Hello(carol, SCREEN_ROLE_VIEWER, host.login.userId));
    ASSERT_TRUE(WaitUntil([&] { return relay->GetViewerCount(1) == 2; }));
    std::vector<uint8_t> body;

    // Before any grant, input from anyone is dropped and counted.
    granted.Input(WM_LBUTTONDOWN, 5, 5);
    other.Input(WM_LBUTTONDOWN, 6, 6);
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().inputsDropped == 2; }));
    EXPECT_EQ(0, sharer.Receive(body, 300));

    // Alice asks to control the host's computer (a request grants nothing);
    // the host accepts, which the relay learns from the answer it carries.
    ASSERT_TRUE(SendControlCommand(alice, 2078, host.login.userId, 1));
    ASSERT_TRUE(server.WaitForFrame(2078, alice.login.userId, 5000));
    other.Input(WM_MOUSEMOVE, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().inputsDropped == 3; }));
    EXPECT_FALSE(relay->HasControl(1, host.login.userId, alice.login.userId));
    // Nor does an end of a control that never was.
    uint32_t viewerId = 0;
    uint8_t on = 1;
    ASSERT_TRUE(SendControlCommand(alice, 2078, host.login.userId, 0));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(0, on);
    EXPECT_FALSE(relay->HasControl(1, host.login.userId, alice.login.userId));
    ASSERT_TRUE(SendControlCommand(host, 2080, alice.login.userId, 1));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(alice.login.userId, viewerId);
    EXPECT_EQ(1, on);

    // Alice's input arrives, stamped with her id; carol's still does not.
    other.Input(WM_LBUTTONDOWN, 7, 7);
    granted.Input(WM_LBUTTONDOWN, 40, 30);
    ASSERT_EQ(SCREEN_RELAY_INPUT_FROM, sharer.ReceiveKind(SCREEN_RELAY_INPUT_FROM, body, 5000));
    ASSERT_EQ(sizeof(SCREEN_INPUT_FROM), body.size());
    WireReader r(body.data(), body.size());
    uint32_t sender = 0, message = 0;
    int32_t x = 0, y = 0;
    r.U32(sender);
    r.U32(message);
    r.I32(x);
    r.I32(y);
    EXPECT_EQ(alice.login.userId, sender);
    EXPECT_EQ(static_cast<uint32_t>(WM_LBUTTONDOWN), message);
    EXPECT_EQ(40, x);
    EXPECT_EQ(30, y);
    // Carol's click came on a connection of its own: its reader may count
    // it after alice's input was relayed.
    EXPECT_TRUE(WaitUntil([&] { return relay->GetCounters().inputsDropped == 4; }))
        << relay->GetCounters().inputsDropped << " inputs dropped";
    EXPECT_EQ(1u, relay->GetCounters().inputs);

    // Either side's end stops the input at once: here the controller's 0.
    ASSERT_TRUE(SendControlCommand(alice, 2078, host.login.userId, 0));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(alice.login.userId, viewerId);
    EXPECT_EQ(0, on);
    granted.Input(WM_LBUTTONUP, 40, 30);
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().inputsDropped == 5; }));
    EXPECT_EQ(0, sharer.ReceiveKind(SCREEN_RELAY_INPUT_FROM, body, 300));

    // The host's refusal or end (2080 with 0) ends a grant just the same.
    ASSERT_TRUE(SendControlCommand(host, 2080, alice.login.userId, 1));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    ASSERT_TRUE(relay->HasControl(1, host.login.userId, alice.login.userId));
    ASSERT_TRUE(SendControlCommand(host, 2080, alice.login.userId, 0));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(0, on);
    EXPECT_FALSE(relay->HasControl(1, host.login.userId, alice.login.userId));
    carol.manager.Close();
}

TEST_F(ScreenRelay, ABroadcastersGrantLastsUntilRevokedOrTheBroadcastEnds)
{
    CScreenPeer sharer(relay->GetPort()), viewer(relay->GetPort());
    ASSERT_EQ(SCREEN_RELAY_WELCOME, sharer.Hello(host, SCREEN_ROLE_SHARER));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, viewer.Hello(alice, SCREEN_ROLE_VIEWER, host.login.userId));
    std::vector<uint8_t> body;
    ASSERT_TRUE(host.manager.SendCommand2076(1));
    ASSERT_TRUE(alice.WaitFor(2077, body, 5000));
    uint32_t viewerId = 0;
    uint8_t on = 0;

    // Granted (2108): alice's input arrives. Revoked: dropped from then on.
    ASSERT_TRUE(server.GrantScreenControl(alice.login.userId, 1));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(1, on);
    viewer.Input(WM_MOUSEMOVE, 3, 4);
    EXPECT_EQ(SCREEN_RELAY_INPUT_FROM, sharer.ReceiveKind(SCREEN_RELAY_INPUT_FROM, body, 5000));
    ASSERT_TRUE(server.GrantScreenControl(alice.login.userId, 0));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(0, on);
    EXPECT_FALSE(relay->HasControl(1, host.login.userId, alice.login.userId));
    viewer.Input(WM_MOUSEMOVE, 3, 4);
    ASSERT_TRUE(WaitUntil([&] { return relay->GetCounters().inputsDropped == 1; }));

    // A grant ends with the broadcast: a later broadcast starts without it.
    ASSERT_TRUE(server.GrantScreenControl(alice.login.userId, 1));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    ASSERT_TRUE(host.manager.SendCommand2076(0));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(0, on);
    EXPECT_FALSE(relay->HasControl(1, host.login.userId, alice.login.userId));

    // A sharer that connects again is told of the grants that stand.
    ASSERT_TRUE(host.manager.SendCommand2076(1));
    // (The notice of the stop comes first.)
    do
        ASSERT_TRUE(alice.WaitFor(2077, body, 5000));
    while (body.size() < 9 || body[8] != 1);
    ASSERT_TRUE(server.GrantScreenControl(alice.login.userId, 1));
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    CScreenPeer again(relay->GetPort());
    ASSERT_EQ(SCREEN_RELAY_WELCOME, again.Hello(host, SCREEN_ROLE_SHARER));
    ASSERT_TRUE(ReadControl(again, &viewerId, &on));
    EXPECT_EQ(alice.login.userId, viewerId);
    EXPECT_EQ(1, on);

    // The viewer leaving ends his grant.
    alice.manager.Close();
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    EXPECT_EQ(0, on);
}

// A sharer's program that reads nothing holds at most the bound of input at
// the relay: the rest is dropped and counted, and what was kept still
// arrives once it reads again.
TEST_F(ScreenRelay, InputWaitingForOneSharerIsBounded)
{
    // A small receive window: the relay's writes to it soon block.
    CScreenPeer sharer(relay->GetPort(), nullptr, 2048), viewer(relay->GetPort());
    ASSERT_EQ(SCREEN_RELAY_WELCOME, sharer.Hello(host, SCREEN_ROLE_SHARER));
    ASSERT_EQ(SCREEN_RELAY_WELCOME, viewer.Hello(alice, SCREEN_ROLE_VIEWER, host.login.userId));
    ASSERT_TRUE(host.manager.SendCommand2080(alice.login.userId, 1));
    uint32_t viewerId = 0;
    uint8_t on = 0;
    ASSERT_TRUE(ReadControl(sharer, &viewerId, &on));
    ASSERT_EQ(1, on);

    // More than the relay's queue and the connection's buffers hold
    // together (CScreenRelay::SEND_BUFFER_BYTES, which the system doubles).
    const int sent = 8000;
    viewer.Inputs(WM_MOUSEMOVE, sent);
    // The relay takes them one by one: a loaded machine takes its time, but
    // each minute sees progress until all are taken.
    uint64_t taken = 0, before = 0;
    do {
        before = taken;
        WaitUntil(
            [&] {
                const CScreenRelay::Counters c = relay->GetCounters();
                taken = c.inputs + c.inputsOverflowed;
                return taken == static_cast<uint64_t>(sent);
            },
            60000);
    } while (taken != static_cast<uint64_t>(sent) && taken > before);
    ASSERT_EQ(static_cast<uint64_t>(sent), taken)
        << relay->GetCounters().inputs << " passed, " << relay->GetCounters().inputsOverflowed
        << " dropped";
    // What did not fit in his queue and the connection's buffers was
    // dropped, not held.
    const CScreenRelay::Counters held = relay->GetCounters();
    EXPECT_GT(held.inputsOverflowed, 0u);

    // Read now: exactly what was passed on arrives (the relay's writer may
    // take its time to wake on a loaded machine), and nothing more.
    uint64_t received = 0;
    std::vector<uint8_t> body;
    while (received < held.inputs &&
           sharer.ReceiveKind(SCREEN_RELAY_INPUT_FROM, body, 30000) == SCREEN_RELAY_INPUT_FROM)
        ++received;
    EXPECT_EQ(held.inputs, received);
    EXPECT_NE(SCREEN_RELAY_INPUT_FROM, sharer.ReceiveKind(SCREEN_RELAY_INPUT_FROM, body, 1000));
}

// One participant's program opening connection after connection, each
// announcing the largest picture and sending a byte of it: the relay keeps a
// few connections of that login, holds the announced bytes of only a few
// pictures, ends the bodies that stopped arriving, and answers another
// participant's hello all the while.
TEST_F(ScreenRelay, OneLoginsFloodOfAnnouncedPicturesIsBoundedAndOthersAreAnswered)
{
    const CScreenRelay::Limits limits;
    const uint32_t kFlood = 12;
    std::vector<std::unique_ptr<CScreenPeer>> flood;
    uint32_t welcomed = 0;
    for (uint32_t i = 0; i < kFlood; ++i) {
        flood.emplace_back(new CScreenPeer(server.ScreenRelay()->GetPort()));
        ASSERT_TRUE(flood.back()->connected);
        const uint8_t answer = flood.back()->Hello(alice, SCREEN_ROLE_SHARER);
        welcomed += answer == SCREEN_RELAY_WELCOME;
        EXPECT_TRUE(answer == SCREEN_RELAY_WELCOME || answer == SCREEN_RELAY_REFUSED) << i;
    }
    EXPECT_EQ(limits.maxPerLogin, welcomed);
    EXPECT_EQ(kFlood - limits.maxPerLogin, relay->GetCounters().overLogin);
    EXPECT_EQ(0u, relay->GetCounters().refused);
    for (uint32_t i = 0; i < welcomed; ++i)
        flood[i]->Announce(SCREEN_RELAY_PICTURE, SCREEN_RELAY_MAX_BODY, 1);
    // Two whole pictures of this login are being received; the others'
    // connections ended at their announcement.
    const uint64_t beyond = welcomed - limits.maxReceivingPerLogin / SCREEN_RELAY_MAX_BODY;
    EXPECT_TRUE(WaitUntil([&] { return relay->GetCounters().overBytes == beyond; }));

    // Bob (another room) and the host are answered during the flood.
    CScreenPeer bobs(relay->GetPort()), hosts(relay->GetPort());
    EXPECT_EQ(SCREEN_RELAY_WELCOME, bobs.Hello(bob, SCREEN_ROLE_SHARER));
    EXPECT_EQ(SCREEN_RELAY_WELCOME, hosts.Hello(host, SCREEN_ROLE_VIEWER, alice.login.userId));

    // The bodies that stopped arriving end with their connections.
    size_t ended = 0;
    for (auto& peer : flood)
        ended += peer->Ended(limits.bodyWaitMs + 10000);
    EXPECT_EQ(static_cast<size_t>(kFlood), ended);
    EXPECT_EQ(2u, relay->GetCounters().stalled);

    // Alice's program is let in again once they are gone, and her picture
    // reaches the host, who watches her while her broadcast runs.
    std::vector<uint8_t> body;
    ASSERT_TRUE(alice.manager.SendCommand2076(1));
    ASSERT_TRUE(host.WaitFor(2077, body, 5000));
    CScreenPeer again(relay->GetPort());
    EXPECT_EQ(SCREEN_RELAY_WELCOME, again.Hello(alice, SCREEN_ROLE_SHARER));
    again.Send(SCREEN_RELAY_PICTURE, Picture(alice.login.userId));
    EXPECT_EQ(SCREEN_RELAY_PICTURE, hosts.ReceiveKind(SCREEN_RELAY_PICTURE, body, 5000));
}
