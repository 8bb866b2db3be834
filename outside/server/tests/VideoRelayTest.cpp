#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "CStandInServer.h"
#include "CTcpLink.h"
#include "CVideoRelay.h"
#include "StandInTestKit.h"

namespace {

// One UDP endpoint of a client's video library, on the loopback address.
class CUdpPeer
{
public:
    CUdpPeer()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~CUdpPeer() { closesocket(m_socket); }
    void SendTo(uint16_t port, const std::vector<uint8_t>& datagram)
    {
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        sendto(m_socket, reinterpret_cast<const char*>(datagram.data()), (int)datagram.size(), 0,
               reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // The next datagram within the time; empty when none came.
    std::vector<uint8_t> Receive(uint32_t timeoutMs, uint16_t* fromPort = nullptr)
    {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval wait = {(long)(timeoutMs / 1000), (long)(timeoutMs % 1000) * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            return {};
        std::vector<uint8_t> data(2048);
        sockaddr_in from = {};
        int length = sizeof from;
        int got = recvfrom(m_socket, reinterpret_cast<char*>(data.data()), (int)data.size(), 0,
                           reinterpret_cast<sockaddr*>(&from), &length);
        data.resize(got > 0 ? got : 0);
        if (fromPort)
            *fromPort = ntohs(from.sin_port);
        return data;
    }

private:
    SOCKET m_socket;
};

void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) { memcpy(&d[at], &v, 4); }

// A receiver's report: head, then room id and the reporter's user id.
std::vector<uint8_t> Report(uint32_t room, uint32_t user)
{
    std::vector<uint8_t> d(20, 0);
    d[0] = 0x80;
    d[1] = 110;
    PutU32(d, 12, room);
    PutU32(d, 16, user);
    return d;
}

// One frame of a sender that fits one packet: head, stream id, picture bytes.
std::vector<uint8_t> Frame(uint32_t stream, uint8_t number)
{
    std::vector<uint8_t> d(12 + 4 + 40, number);
    d[0] = 0x80;
    d[1] = 110;
    PutU32(d, 12, stream);
    return d;
}

// A piece of a longer frame (with the fragment extension).
std::vector<uint8_t> Piece(uint32_t stream, uint16_t index)
{
    std::vector<uint8_t> d(24 + 500, 0x33);
    d[0] = 0x90;
    d[1] = 110;
    uint32_t length = 900;
    memcpy(&d[16], &length, 4);
    uint16_t count = 2;
    memcpy(&d[20], &count, 2);
    memcpy(&d[22], &index, 2);
    if (index == 0)
        PutU32(d, 24, stream);
    return d;
}

class VideoRelayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWinsock()); }
    static void TearDownTestSuite() { WSACleanup(); }
    void SetUp() override { ASSERT_TRUE(server.Start(0)); }

    std::unique_ptr<StandInClient> Join(const char* user, const char* password, uint32_t room = 1)
    {
        std::unique_ptr<StandInClient> client(new StandInClient());
        EXPECT_TRUE(client->Login(server.GetPort(), user, password, room)) << client->text;
        return client;
    }
    // Starts a participant's broadcast; his port from 2069.
    uint16_t Broadcast(StandInClient& who)
    {
        std::vector<uint8_t> m;
        EXPECT_TRUE(who.manager.SendVideoBroadcast(who.login.userId, 1));
        EXPECT_TRUE(who.WaitFor(CMD_START_SEND_VIDEO, m));
        return static_cast<uint16_t>(m.size() >= 4 ? m[2] | m[3] << 8 : 0);
    }
    // The port a participant is told (2059) for the sender's video; 0 when
    // he is told none.
    static uint16_t PortFor(StandInClient& receiver, uint32_t senderId)
    {
        std::vector<uint8_t> m;
        // He may still hold the news of other broadcasts.
        while (receiver.WaitFor(CMD_RECEIVE_VIDEO_REPLY, m))
            if (m.size() >= 12 && ReadU32(m, 4) == senderId)
                return m[2] == 0 ? ReadU16(m, 8) : 0;
        return 0;
    }
    // Reports until the relay counts one more receiver (the first report
    // may race the port's set-up).
    bool Subscribe(CUdpPeer& peer, uint16_t port, uint32_t reporter, uint32_t sender)
    {
        const size_t before = server.VideoRelay()->GetReceiverCount(sender);
        for (int i = 0; i < 50; ++i) {
            peer.SendTo(port, Report(1, reporter));
            Sleep(20);
            if (server.VideoRelay()->GetReceiverCount(sender) > before)
                return true;
        }
        return false;
    }

    CStandInServer server{StandInTestConfig()};
};

} // namespace

TEST_F(VideoRelayTest, TwoParticipantsSeeEachOthersFrames)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId;
    uint16_t hostPort = Broadcast(*host);
    uint16_t aliceSeesHost = PortFor(*alice, hostId);
    uint16_t alicePort = Broadcast(*alice);
    uint16_t hostSeesAlice = PortFor(*host, aliceId);
    ASSERT_NE(0, hostPort);
    ASSERT_NE(0, alicePort);
    ASSERT_NE(0, aliceSeesHost);
    ASSERT_NE(0, hostSeesAlice);
    // Every port is told to one participant only.
    std::set<uint16_t> ports = {hostPort, alicePort, aliceSeesHost, hostSeesAlice};
    EXPECT_EQ(4u, ports.size());

    CUdpPeer hostSender, hostReceiver, aliceSender, aliceReceiver;
    ASSERT_TRUE(Subscribe(hostReceiver, hostSeesAlice, hostId, aliceId));
    ASSERT_TRUE(Subscribe(aliceReceiver, aliceSeesHost, aliceId, hostId));
    for (uint8_t n = 1; n <= 3; ++n) {
        aliceSender.SendTo(alicePort, Frame(aliceId, n));
        hostSender.SendTo(hostPort, Frame(hostId, (uint8_t)(n + 10)));
        uint16_t from = 0;
        EXPECT_EQ(Frame(aliceId, n), hostReceiver.Receive(2000, &from));
        EXPECT_EQ(hostSeesAlice, from); // frames come from the port the reports go to
        EXPECT_EQ(Frame(hostId, (uint8_t)(n + 10)), aliceReceiver.Receive(2000, &from));
        EXPECT_EQ(aliceSeesHost, from);
    }
    // A longer frame travels as its pieces.
    aliceSender.SendTo(alicePort, Piece(aliceId, 0));
    aliceSender.SendTo(alicePort, Piece(aliceId, 1));
    EXPECT_EQ(Piece(aliceId, 0), hostReceiver.Receive(2000));
    EXPECT_EQ(Piece(aliceId, 1), hostReceiver.Receive(2000));
}

TEST_F(VideoRelayTest, ReportsInAnotherNameOrRoomOrOnTheSendersPortGetNoVideo)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    auto bob = Join("bob", "b");
    auto carol = Join("carol", "c", 2); // of room two, which broadcasts too
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId, bobId = bob->login.userId,
             carolId = carol->login.userId;
    uint16_t port = Broadcast(*alice);
    uint16_t hostSees = PortFor(*host, aliceId);
    uint16_t bobSees = PortFor(*bob, aliceId);
    uint16_t carolPort = Broadcast(*carol);
    uint16_t carolSees = PortFor(*carol, carolId);
    ASSERT_NE(0, hostSees);
    ASSERT_NE(0, bobSees);
    ASSERT_NE(0, carolSees);
    EXPECT_EQ(0u, server.VideoRelay()->GetCounters().refused);

    CUdpPeer sender, receiver, bobPeer, carolPeer;
    // Bob on his own port in the host's name or for room two; the room's
    // ids on the sender's port; room one's ids on room two's ports and room
    // two's on the host's. (The host's own ids on the host's port are his:
    // knowing that port is what his login proves.)
    struct Case
    {
        CUdpPeer* from;
        uint16_t port;
        uint32_t room, user;
    } cases[] = {
        {&bobPeer, bobSees, 1, hostId},      {&bobPeer, bobSees, 2, bobId},
        {&bobPeer, port, 1, bobId},          {&bobPeer, port, 1, hostId},
        {&carolPeer, carolSees, 1, carolId}, {&carolPeer, carolPort, 1, carolId},
        {&carolPeer, hostSees, 2, hostId},   {&carolPeer, hostSees, 2, carolId},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> report(Report(c.room, c.user));
        c.from->SendTo(c.port, report);
    }
    // All of them are counted as refused, and none made a receiver.
    for (int i = 0; i < 100 && server.VideoRelay()->GetCounters().refused < 8; ++i)
        Sleep(20);
    EXPECT_EQ(8u, server.VideoRelay()->GetCounters().refused);
    EXPECT_EQ(0u, server.VideoRelay()->GetReceiverCount(aliceId));
    EXPECT_EQ(0u, server.VideoRelay()->GetReceiverCount(carolId));
    // The host's own report on his port makes him a receiver; her frames
    // reach him and nobody who tried the ports.
    ASSERT_TRUE(Subscribe(receiver, hostSees, hostId, aliceId));
    sender.SendTo(port, Frame(aliceId, 1));
    EXPECT_EQ(Frame(aliceId, 1), receiver.Receive(2000));
    EXPECT_TRUE(bobPeer.Receive(300).empty());
    EXPECT_TRUE(carolPeer.Receive(0).empty());
}

TEST_F(VideoRelayTest, ASpoofedFirstPacketIsRefusedAndTheSendersStreamGoesThrough)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId;
    uint16_t port = Broadcast(*alice);
    uint16_t hostSees = PortFor(*host, aliceId);
    CUdpPeer sender, receiver, stranger;
    ASSERT_TRUE(Subscribe(receiver, hostSees, hostId, aliceId));
    // The stranger knows only the port he was told: the host's receiving
    // one. Her stream id sent there is no packet of hers.
    stranger.SendTo(hostSees, Frame(aliceId, 7));
    // A frame without the sender's stream id does not make its source the sender.
    stranger.SendTo(port, Frame(hostId, 8));
    sender.SendTo(port, Frame(aliceId, 1));
    EXPECT_EQ(Frame(aliceId, 1), receiver.Receive(2000));
    // Once known, only the sender's endpoint is relayed; junk is dropped.
    stranger.SendTo(port, Frame(aliceId, 9));
    stranger.SendTo(port, std::vector<uint8_t>{0x40, 1, 2});
    sender.SendTo(port, Frame(aliceId, 2));
    EXPECT_EQ(Frame(aliceId, 2), receiver.Receive(2000));
    EXPECT_TRUE(receiver.Receive(300).empty());
    CVideoRelay::Counters counters = server.VideoRelay()->GetCounters();
    EXPECT_EQ(3u, counters.refused);
    EXPECT_EQ(1u, counters.malformed);
    EXPECT_EQ(2u, counters.relayed);
}

TEST_F(VideoRelayTest, BroadcasterWatchesHisOwnPictureThroughTheRelay)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t aliceId = alice->login.userId;
    uint16_t port = Broadcast(*alice);
    // She is told of her own broadcast like the others, on a port of her own.
    uint16_t ownPort = PortFor(*alice, aliceId);
    ASSERT_NE(0, ownPort);
    EXPECT_NE(port, ownPort);

    CUdpPeer sender, ownReceiver;
    // Her report on the sending port is one of her packets, never a report.
    sender.SendTo(port, Frame(aliceId, 1));
    sender.SendTo(port, Report(1, aliceId));
    Sleep(100);
    EXPECT_EQ(0u, server.VideoRelay()->GetReceiverCount(aliceId));
    // On her receiving port it makes her a receiver, who gets her frames.
    ASSERT_TRUE(Subscribe(ownReceiver, ownPort, aliceId, aliceId));
    sender.SendTo(port, Frame(aliceId, 2));
    EXPECT_EQ(Frame(aliceId, 2), ownReceiver.Receive(2000));
}

TEST_F(VideoRelayTest, AJoinerIsToldAPortOfHisOwnAndGetsTheVideo)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId;
    uint16_t port = Broadcast(*alice);
    uint16_t hostSees = PortFor(*host, aliceId);
    auto bob = Join("bob", "b");
    uint32_t bobId = bob->login.userId;
    uint16_t bobSees = PortFor(*bob, aliceId);
    ASSERT_NE(0, bobSees);
    EXPECT_NE(hostSees, bobSees);
    EXPECT_NE(port, bobSees);
    CUdpPeer sender, hostPeer, bobPeer;
    ASSERT_TRUE(Subscribe(hostPeer, hostSees, hostId, aliceId));
    ASSERT_TRUE(Subscribe(bobPeer, bobSees, bobId, aliceId));
    sender.SendTo(port, Frame(aliceId, 1));
    EXPECT_EQ(Frame(aliceId, 1), hostPeer.Receive(2000));
    EXPECT_EQ(Frame(aliceId, 1), bobPeer.Receive(2000));
    // Bob leaves: his port closes and her frames reach the host alone.
    const size_t ports = server.VideoRelay()->GetPortCount();
    bob->manager.Close();
    std::vector<uint8_t> m;
    ASSERT_TRUE(host->WaitFor(CMD_USER_QUIT, m));
    EXPECT_EQ(ports - 1, server.VideoRelay()->GetPortCount());
    sender.SendTo(port, Frame(aliceId, 2));
    EXPECT_EQ(Frame(aliceId, 2), hostPeer.Receive(2000));
    EXPECT_TRUE(bobPeer.Receive(300).empty());
}

TEST_F(VideoRelayTest, StoppedBroadcastReleasesThePorts)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId;
    uint16_t port = Broadcast(*alice);
    uint16_t hostSees = PortFor(*host, aliceId);
    CUdpPeer sender, receiver;
    ASSERT_TRUE(Subscribe(receiver, hostSees, hostId, aliceId));
    EXPECT_EQ(3u, server.VideoRelay()->GetPortCount()); // hers, the host's and her own view
    std::vector<uint8_t> m;
    ASSERT_TRUE(alice->manager.SendVideoBroadcast(aliceId, 0));
    ASSERT_TRUE(alice->WaitFor(CMD_STOP_SEND_VIDEO, m));
    EXPECT_EQ(0, server.VideoRelay()->GetSenderPort(aliceId));
    EXPECT_EQ(0u, server.VideoRelay()->GetPortCount());
    sender.SendTo(port, Frame(aliceId, 1));
    EXPECT_TRUE(receiver.Receive(300).empty());
}

TEST_F(VideoRelayTest, BroadcasterWhoLeavesReleasesThePorts)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    uint32_t hostId = host->login.userId, aliceId = alice->login.userId;
    uint16_t port = Broadcast(*alice);
    uint16_t hostSees = PortFor(*host, aliceId);
    CUdpPeer sender, receiver;
    ASSERT_TRUE(Subscribe(receiver, hostSees, hostId, aliceId));
    // She quits while broadcasting.
    alice->manager.Close();
    std::vector<uint8_t> m;
    ASSERT_TRUE(host->WaitFor(CMD_USER_QUIT, m));
    EXPECT_EQ(0, server.VideoRelay()->GetSenderPort(aliceId));
    EXPECT_EQ(0u, server.VideoRelay()->GetPortCount());
    sender.SendTo(port, Frame(aliceId, 1));
    EXPECT_TRUE(receiver.Receive(300).empty());
}
