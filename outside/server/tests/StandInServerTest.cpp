#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioRelayWire.h"
#include "CAudioDatagram.h"
#include "CCommandManager.h"
#include "CStandInServer.h"
#include "CStringTable.h"
#include "CTcpLink.h"
#include "StandInTestKit.h"

namespace {

class StandInServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWinsock()); }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override { ASSERT_TRUE(server.Start(0)); }

    // Logs a client in and drains what the login brought.
    std::unique_ptr<StandInClient> Join(const char* user, const char* password, uint32_t room = 1)
    {
        std::unique_ptr<StandInClient> client(new StandInClient());
        EXPECT_TRUE(client->Login(server.GetPort(), user, password, room)) << client->text;
        return client;
    }

    // True when nothing with this code arrives within a short time.
    static bool Silent(StandInClient& client, uint16_t code)
    {
        std::vector<uint8_t> message;
        return !client.WaitFor(code, message, 300);
    }

    CStandInServer server{StandInTestConfig()};
};

std::vector<uint8_t> Chat(uint32_t recipient, uint32_t claimedSender, const char* text)
{
    std::vector<uint8_t> m(20 + strlen(text) + 1, 0);
    m[0] = 2088 & 0xFF;
    m[1] = 2088 >> 8;
    memcpy(&m[4], &recipient, 4);
    memcpy(&m[8], &claimedSender, 4);
    uint16_t length = static_cast<uint16_t>(strlen(text) + 1);
    memcpy(&m[16], &length, 2);
    memcpy(&m[20], text, length);
    return m;
}

} // namespace

TEST_F(StandInServerTest, JoinAndQuitNoticesGoToTheOthers)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    std::vector<uint8_t> m;
    ASSERT_TRUE(host->WaitFor(CMD_USER_JOINED, m));
    ASSERT_EQ(m.size(), 32u);
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    EXPECT_STREQ(reinterpret_cast<const char*>(&m[8]), "alice");
    EXPECT_EQ(m[29], 2);
    EXPECT_TRUE(Silent(*alice, CMD_USER_JOINED));

    alice->manager.Close();
    ASSERT_TRUE(host->WaitFor(CMD_USER_QUIT, m));
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    EXPECT_EQ(server.GetRoomUsers(1), std::vector<uint32_t>{host->login.userId});
}

TEST_F(StandInServerTest, ChatGoesToItsRecipientWithTheTrueSender)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    auto bob = Join("bob", "b");
    std::vector<uint8_t> m;
    // Private line to alice, claiming to come from someone else.
    std::vector<uint8_t> line = Chat(alice->login.userId, 12345, "hello");
    ASSERT_TRUE(host->manager.SendFrame(line.data(), static_cast<uint32_t>(line.size())));
    ASSERT_TRUE(alice->WaitFor(CMD_CHAT, m));
    EXPECT_EQ(ReadU32(m, 8), host->login.userId);
    EXPECT_STREQ(reinterpret_cast<const char*>(&m[20]), "hello");
    EXPECT_TRUE(Silent(*bob, CMD_CHAT));

    // To everybody: every other participant, not the sender.
    ASSERT_TRUE(alice->manager.SendChat(0, 0xFF, "all", 4));
    ASSERT_TRUE(host->WaitFor(CMD_CHAT, m));
    ASSERT_TRUE(bob->WaitFor(CMD_CHAT, m));
    EXPECT_EQ(ReadU32(m, 8), alice->login.userId);
    EXPECT_TRUE(Silent(*alice, CMD_CHAT));

    // A chat whose declared length is off by one is not relayed.
    line = Chat(0, 0, "x");
    line.push_back(0);
    ASSERT_TRUE(host->manager.SendFrame(line.data(), static_cast<uint32_t>(line.size())));
    EXPECT_TRUE(Silent(*bob, CMD_CHAT));
}

TEST_F(StandInServerTest, RelaysReachTheOthersAndListedRecipients)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    auto bob = Join("bob", "b");
    std::vector<uint8_t> m;
    unsigned char board[3] = {0x07, 1, 2};
    ASSERT_TRUE(alice->manager.SendWhiteboardData(board, 3));
    ASSERT_TRUE(host->WaitFor(CMD_RELAY, m));
    EXPECT_EQ(m, (std::vector<uint8_t>{0x21, 0x08, 3, 0, 0x07, 1, 2}));
    ASSERT_TRUE(bob->WaitFor(CMD_RELAY, m));
    EXPECT_TRUE(Silent(*alice, CMD_RELAY));

    unsigned char layout[12] = {0, 0, 1, 2, 4};
    ASSERT_TRUE(host->manager.SendWindowLayout(layout, 12));
    ASSERT_TRUE(alice->WaitFor(CMD_WINDOW_LAYOUT, m));
    EXPECT_EQ(m.size(), 16u);

    // 2109 to bob only arrives as 2110 from host.
    uint32_t to[1] = {bob->login.userId};
    unsigned char data[4] = {2, 0, 9, 9};
    ASSERT_TRUE(host->manager.SendBroadcastData(to, 1, data, 4));
    ASSERT_TRUE(bob->WaitFor(CMD_PARTICIPANT_DATA, m));
    ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(ReadU32(m, 4), host->login.userId);
    EXPECT_EQ(ReadU16(m, 8), 4);
    EXPECT_EQ(m[12], 2);
    EXPECT_EQ(m[15], 9);
    EXPECT_TRUE(Silent(*alice, CMD_PARTICIPANT_DATA));

    // A file offer reaches the listed participant as 2072.
    uint32_t toAlice[1] = {alice->login.userId};
    ASSERT_TRUE(bob->manager.SendFileOffer(500, 77, "f.txt", toAlice, 1));
    ASSERT_TRUE(alice->WaitFor(CMD_FILE_OFFER_NOTICE, m));
    ASSERT_EQ(m.size(), 25u);
    EXPECT_EQ(ReadU32(m, 4), bob->login.userId);
    EXPECT_EQ(ReadU32(m, 8), 500u);
    EXPECT_EQ(ReadU32(m, 12), 77u);
    EXPECT_EQ(ReadU16(m, 16), 5);
    EXPECT_EQ(std::string(m.begin() + 20, m.end()), "f.txt");

    // Camera command, device choice, remote control request and answer.
    ASSERT_TRUE(host->manager.SendCameraControl(bob->login.userId, "\x03", 1));
    ASSERT_TRUE(bob->WaitFor(CMD_CAMERA_COMMAND, m));
    EXPECT_EQ(m, (std::vector<uint8_t>{0x2B, 0x08, 1, 0, 3}));
    ASSERT_TRUE(host->manager.SendCommand2105(bob->login.userId, 4));
    ASSERT_TRUE(bob->WaitFor(CMD_DEVICE_STATE, m));
    EXPECT_EQ(m, (std::vector<uint8_t>{0x3A, 0x08, 4, 0}));
    ASSERT_TRUE(host->manager.SendCommand2078(bob->login.userId, 1));
    ASSERT_TRUE(bob->WaitFor(CMD_REMOTE_CONTROL_NOTICE, m));
    EXPECT_EQ(ReadU32(m, 4), host->login.userId);
    ASSERT_TRUE(bob->manager.SendCommand2080(host->login.userId, 1));
    ASSERT_TRUE(host->WaitFor(CMD_REMOTE_CONTROL_REPLY, m));
    EXPECT_EQ(ReadU32(m, 4), bob->login.userId);
    EXPECT_EQ(m[8], 1);
}

TEST_F(StandInServerTest, SpeechAndControlRequestsAndTheirAnswers)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    auto bob = Join("bob", "b");
    auto carol = Join("carol", "c"); // role 4: never chair
    std::vector<uint8_t> m;
    const uint32_t a = alice->login.userId;

    // Chair-controlled room: a request is announced, the host grants it.
    ASSERT_TRUE(alice->manager.SendSpeechRequest());
    ASSERT_TRUE(host->WaitFor(CMD_SPEAK_STATE, m));
    EXPECT_EQ(ReadU32(m, 4), a);
    EXPECT_EQ(m[8], 1);
    ASSERT_TRUE(host->manager.SendGrantSpeak(a, 1));
    ASSERT_TRUE(alice->WaitFor(CMD_SPEAK_STATE, m));
    ASSERT_TRUE(alice->WaitFor(CMD_SPEAK_STATE, m));
    EXPECT_EQ(m[8], 2);
    // Only the host may grant; two speakers at most, the third grant tells the host.
    ASSERT_TRUE(alice->manager.SendGrantSpeak(bob->login.userId, 1));
    ASSERT_TRUE(host->manager.SendGrantSpeak(bob->login.userId, 1));
    ASSERT_TRUE(host->manager.SendGrantSpeak(host->login.userId, 1));
    int bobSpeaking = 0;
    bool full = false;
    while (host->Next(m, 500)) {
        if (ReadU16(m, 0) == CMD_SPEAK_STATE && ReadU32(m, 4) == bob->login.userId && m[8] == 2)
            ++bobSpeaking;
        full = full || ReadU16(m, 0) == CMD_SPEAKERS_FULL;
    }
    EXPECT_EQ(bobSpeaking, 1);
    EXPECT_TRUE(full);

    // Meeting control moves from one holder to the next.
    ASSERT_TRUE(host->manager.SendMeetingControl(a, 1));
    ASSERT_TRUE(bob->WaitFor(CMD_DATA_CONTROL, m));
    EXPECT_EQ(ReadU32(m, 4), a);
    EXPECT_EQ(m[8], 2);
    ASSERT_TRUE(host->manager.SendMeetingControl(bob->login.userId, 1));
    ASSERT_TRUE(carol->WaitFor(CMD_DATA_CONTROL, m));
    ASSERT_TRUE(carol->WaitFor(CMD_DATA_CONTROL, m));
    EXPECT_EQ(ReadU32(m, 4), a);
    EXPECT_EQ(m[8], 0);
    ASSERT_TRUE(carol->WaitFor(CMD_DATA_CONTROL, m));
    EXPECT_EQ(ReadU32(m, 4), bob->login.userId);
    EXPECT_EQ(m[8], 2);
    ASSERT_TRUE(host->manager.SendMeetingControl(carol->login.userId, 1));
    EXPECT_TRUE(Silent(*carol, CMD_DATA_CONTROL));

    // Rights, role and temporary host go to everybody.
    ASSERT_TRUE(host->manager.SendWhiteboardRight(a, 1));
    ASSERT_TRUE(bob->WaitFor(CMD_WHITEBOARD_RIGHT, m));
    EXPECT_EQ(ReadU32(m, 4), a);
    ASSERT_TRUE(host->manager.SendTemporaryHost(a, 1));
    ASSERT_TRUE(alice->WaitFor(CMD_ROLE, m));
    EXPECT_EQ(m[8], 1);
}

TEST_F(StandInServerTest, FreeRoomGrantsRequestsAtOnce)
{
    auto alice = Join("alice", "a", 2);
    std::vector<uint8_t> m;
    ASSERT_TRUE(alice->manager.SendSpeechRequest());
    ASSERT_TRUE(alice->WaitFor(CMD_SPEAK_STATE, m));
    EXPECT_EQ(m[8], 2);
    ASSERT_TRUE(alice->manager.SendControlRequest());
    ASSERT_TRUE(alice->WaitFor(CMD_DATA_CONTROL, m));
    EXPECT_EQ(m[8], 2);
}

TEST_F(StandInServerTest, VideoBroadcastStartsTheSenderAndTellsTheOthers)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    std::vector<uint8_t> m;
    ASSERT_TRUE(host->manager.SendVideoBroadcast(alice->login.userId, 1));
    ASSERT_TRUE(alice->WaitFor(CMD_START_SEND_VIDEO, m));
    ASSERT_EQ(4u, m.size());
    EXPECT_EQ(m[0] | m[1] << 8, CMD_START_SEND_VIDEO);
    uint16_t port = static_cast<uint16_t>(m[2] | m[3] << 8); // the sender's own relay port
    EXPECT_NE(0, port);
    EXPECT_NE(7000, port); // the clients' file-transfer port stays theirs
    // Each receiver is told a relay port of his own, never the sender's.
    ASSERT_TRUE(host->WaitFor(CMD_RECEIVE_VIDEO_REPLY, m));
    EXPECT_EQ(m[2], 0);
    const uint16_t hostPort = static_cast<uint16_t>(m[8] | m[9] << 8);
    EXPECT_NE(0, hostPort);
    EXPECT_NE(port, hostPort);
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    EXPECT_EQ(m[10], 1);
    // The broadcaster hears of his own broadcast too: it sets his flag.
    ASSERT_TRUE(alice->WaitFor(CMD_RECEIVE_VIDEO_REPLY, m));
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    EXPECT_EQ(m[10], 1);
    const uint16_t alicePort = static_cast<uint16_t>(m[8] | m[9] << 8);
    EXPECT_NE(0, alicePort);
    EXPECT_NE(port, alicePort);
    EXPECT_NE(hostPort, alicePort);
    ASSERT_TRUE(host->manager.SendVideoBroadcast(alice->login.userId, 0));
    ASSERT_TRUE(host->WaitFor(CMD_STOP_VIDEO, m));
    EXPECT_EQ(m[8], 1);
    ASSERT_TRUE(alice->WaitFor(CMD_STOP_VIDEO, m));
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    ASSERT_TRUE(alice->WaitFor(CMD_STOP_SEND_VIDEO, m));
}

TEST_F(StandInServerTest, MeetingStateIsKeptAndHandedOut)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    std::vector<uint8_t> m;
    ASSERT_TRUE(alice->manager.SendStartNotice());
    ASSERT_TRUE(alice->WaitFor(CMD_MEETING_STATE_ALL, m));
    ASSERT_EQ(m.size(), 1392u);
    EXPECT_EQ(m[1304], 0);

    std::vector<uint8_t> state(1392, 0);
    memcpy(&state[1304], "bulletin", 9);
    ASSERT_TRUE(host->manager.SendMeetingState(state.data()));
    ASSERT_TRUE(alice->WaitFor(CMD_MEETING_STATE_ALL, m));
    EXPECT_STREQ(reinterpret_cast<const char*>(&m[1304]), "bulletin");
    ASSERT_TRUE(alice->manager.SendStartNotice());
    ASSERT_TRUE(alice->WaitFor(CMD_MEETING_STATE_ALL, m));
    EXPECT_STREQ(reinterpret_cast<const char*>(&m[1304]), "bulletin");

    ASSERT_TRUE(alice->manager.SendKeepAlive());
    ASSERT_TRUE(alice->WaitFor(CMD_KEEP_ALIVE, m));
    EXPECT_EQ(m.size(), 2u);
}

TEST_F(StandInServerTest, KickedUserLeavesAndIsTurnedAwayForTheMinutes)
{
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    std::vector<uint8_t> m;
    ASSERT_TRUE(host->manager.SendKickUser(alice->login.userId, 10));
    ASSERT_TRUE(alice->WaitFor(CMD_KICK_USER, m));
    EXPECT_EQ(m.size(), 2u);
    ASSERT_TRUE(host->WaitFor(CMD_USER_QUIT, m));
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);

    StandInClient again;
    EXPECT_FALSE(again.Login(server.GetPort(), "alice", "a"));
    char expected[260];
    snprintf(expected, sizeof expected, CStringTable::Find(61452), 10);
    EXPECT_STREQ(again.text, expected);
}

TEST_F(StandInServerTest, SilentOrMalformedClientsAreDroppedAndTheServerGoesOn)
{
    server.Stop();
    server.Config().keepAliveSeconds = 1;
    // The server runs on after this body (to the fixture's end), and its
    // sessions may still log as they end: the lines go where they outlive it.
    struct Log
    {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    auto log = std::make_shared<Log>();
    server.SetLog([log](const std::string& line) {
        std::lock_guard<std::mutex> lock(log->lock);
        log->lines.push_back(line);
    });
    ASSERT_TRUE(server.Start(0));
    auto host = Join("host", "pw");
    auto alice = Join("alice", "a");
    std::vector<uint8_t> m;
    // alice says nothing; the host keeps his connection alive.
    for (int i = 0; i < 6 && !host->WaitFor(CMD_USER_QUIT, m, 300); ++i)
        host->manager.SendKeepAlive();
    EXPECT_EQ(ReadU32(m, 4), alice->login.userId);
    bool lost = false;
    while (alice->Next(m, 3000, &lost) && !lost) {}
    EXPECT_TRUE(lost);
    {
        // The server's log says who was dropped, and why.
        std::lock_guard<std::mutex> lock(log->lock);
        const std::string expected =
            "user " + std::to_string(alice->login.userId) +
            " left the meeting: the client was silent for longer than the keep-alive time";
        EXPECT_EQ(log->lines, std::vector<std::string>{expected});
    }

    // A frame with an empty payload ends the sender's connection only.
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.GetPort());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char bad[] = {'\xFF', 0, 0, 0, '\xFF', 0};
    send(s, bad, sizeof bad, 0);
    char reply[32];
    EXPECT_LE(recv(s, reply, sizeof reply, 0), 0);
    closesocket(s);
    EXPECT_TRUE(host->manager.SendKeepAlive());
    char version[12];
    CCommandManager probe;
    EXPECT_TRUE(probe.GetServerVersion("127.0.0.1", server.GetPort(), version, host->text));
}

// Idle connections that never send a request: from one address only a few
// are held, and those only for a few seconds, so clients elsewhere get in
// at once and the place is soon free again.
TEST_F(StandInServerTest, IdleHalfOpenConnectionsLockNobodyOut)
{
    std::vector<SOCKET> idle;
    sockaddr_in server4 = {};
    server4.sin_family = AF_INET;
    server4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server4.sin_port = htons(server.GetPort());
    const uint32_t flood = server.Config().maxConnections;
    for (uint32_t i = 0; i < flood; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = inet_addr("127.0.0.2");
        ASSERT_EQ(0, bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local));
        ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&server4), sizeof server4));
        idle.push_back(s);
    }
    // All but the few held are refused and counted.
    const uint64_t refused = flood - server.Config().maxPendingPerAddress;
    const uint64_t start = SteadyMs();
    while (server.GetRefusedCount() < refused && SteadyMs() - start < 60000)
        Sleep(20);
    EXPECT_EQ(refused, server.GetRefusedCount()) << SteadyMs() - start << " ms";

    // A client from elsewhere finds a place: the idle ones hold only a few.
    auto host = Join("host", "pw");
    EXPECT_NE(0u, host->login.userId);

    // The held ones are closed for their silence, within the settings' wait
    // (and a margin for a loaded machine). A read that only ran out of time
    // found the connection still open.
    const uint32_t seconds = server.Config().requestWaitSeconds;
    ASSERT_GT(seconds, 0u) << "the settings must drop a silent connection";
    const uint64_t deadline = SteadyMs() + seconds * 1000ull + 30000;
    int closed = 0, open = 0;
    for (SOCKET s : idle) {
        const uint64_t now = SteadyMs();
        DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 1;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
        // A refused one is told first that the server is full.
        char bytes[64];
        int got = 0;
        do {
            got = recv(s, bytes, sizeof bytes, 0);
        } while (got > 0);
        if (got == 0 || (got < 0 && WSAGetLastError() != WSAETIMEDOUT))
            ++closed;
        else if (got < 0)
            ++open;
        closesocket(s);
    }
    EXPECT_EQ(static_cast<int>(flood), closed) << open << " still open";
    EXPECT_TRUE(host->manager.SendKeepAlive());
}

TEST_F(StandInServerTest, StoppedReadingHoldsFramesUntilResumed)
{
    auto alice = Join("alice", "a");
    const uint32_t id = alice->login.userId;
    ASSERT_TRUE(server.SetReading(id, false));
    server.ClearFrames();
    for (uint8_t i = 0; i < 5; ++i)
        ASSERT_TRUE(alice->manager.SendCommand2076(i));
    Sleep(200);
    EXPECT_TRUE(server.GetFrames().empty());
    ASSERT_TRUE(server.SetReading(id, true));
    for (uint8_t i = 0; i < 5; ++i) {
        SERVER_FRAME frame;
        ASSERT_TRUE(server.WaitForFrame(CMD_SCREEN_BROADCAST, id, 3000, &frame));
        EXPECT_EQ(frame.payload, (std::vector<uint8_t>{0x1C, 0x08, i, 0}));
    }
    EXPECT_FALSE(server.SetReading(999, false));
}

namespace {

// Whether a connection to the port at the address is taken.
bool Answers(const char* address, uint16_t port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = inet_addr(address);
    const bool taken = connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    closesocket(s);
    return taken;
}

// The rooms of the audio port's answers to a join sent to it at each
// address in turn, in the order they came (a join for a room that does not
// exist is refused, and the refusal says the room). An address where nobody
// listens gets no answer.
std::vector<uint32_t> AudioAnswers(const std::vector<const char*>& addresses, uint16_t port)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    const DWORD waitMs = 20000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof waitMs);
    uint32_t room = 9000;
    for (const char* address : addresses) {
        uint8_t join[AUDIO_RELAY_MAX_DATAGRAM];
        const size_t n =
            CAudioDatagram::Build(AUDIO_RELAY_JOIN, ++room, 1, nullptr, 0, join, sizeof join);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = inet_addr(address);
        sendto(s, reinterpret_cast<const char*>(join), static_cast<int>(n), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // Answers until the last address's has come (a datagram sent where
    // nobody listens may show as a reset on the next read).
    std::vector<uint32_t> rooms;
    for (int reads = 0; reads < 10 && (rooms.empty() || rooms.back() != room); ++reads) {
        uint8_t answer[AUDIO_RELAY_MAX_DATAGRAM];
        const int n = recv(s, reinterpret_cast<char*>(answer), sizeof answer, 0);
        if (n < 0 && WSAGetLastError() != WSAECONNRESET)
            break;
        AUDIO_RELAY_HEAD head = {};
        const uint8_t* packet = nullptr;
        size_t packetLength = 0;
        if (n > 0 &&
            CAudioDatagram::Parse(answer, static_cast<size_t>(n), &head, &packet, &packetLength))
            rooms.push_back(head.roomId);
    }
    closesocket(s);
    return rooms;
}

} // namespace

TEST(StandInServerProgramTest, RunsOnItsOwnFromItsSettingsFile)
{
    ASSERT_TRUE(StartWinsock());
    // Free ports for all of it, which it names on its output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char command[] = "ConferenceServer.exe ConferenceServer.ini -free-ports -seconds 60";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &process));
    CloseHandle(writeEnd);
    std::string said;
    for (DWORD start = GetTickCount();
         said.find("listening on port") == std::string::npos && GetTickCount() - start < 60000;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr))
            break;
        char text[512];
        DWORD n = 0;
        if (available &&
            ReadFile(readEnd, text, available < sizeof text ? available : sizeof text, &n, nullptr))
            said.append(text, n);
        else
            Sleep(50);
    }
    CloseHandle(readEnd);
    unsigned server = 0, store = 0, application = 0, audio = 0;
    const size_t line = said.find("ports:");
    ASSERT_NE(std::string::npos, line) << said;
    ASSERT_EQ(4, sscanf(said.c_str() + line,
                        "ports: server %u, file store %u, application %u, audio %u", &server,
                        &store, &application, &audio))
        << said;
    const uint16_t port = static_cast<uint16_t>(server);
    // None of them is the settings file's fixed one, where another server
    // of this machine may listen.
    for (unsigned fixed : {6999u, 7000u, 7002u, 7100u})
        for (unsigned taken : {server, store, application, audio})
            EXPECT_NE(fixed, taken) << said;
    // Each listens on the loopback address alone: another address of this
    // machine (all of 127/8 is) finds nobody there.
    for (unsigned tcp : {server, store, application}) {
        EXPECT_TRUE(Answers("127.0.0.1", static_cast<uint16_t>(tcp))) << tcp << "\n" << said;
        EXPECT_FALSE(Answers("127.0.0.2", static_cast<uint16_t>(tcp))) << tcp << "\n" << said;
    }
    // The audio port too: a join sent to it at another address of this
    // machine is not answered, the one sent after it to the loopback
    // address is (rooms 9001 and 9002).
    EXPECT_EQ(std::vector<uint32_t>{9002},
              AudioAnswers({"127.0.0.2", "127.0.0.1"}, static_cast<uint16_t>(audio)))
        << said;

    CCommandManager manager;
    char version[12] = {};
    char text[260];
    EXPECT_TRUE(manager.GetServerVersion("127.0.0.1", port, version, text)) << text;
    EXPECT_STREQ(version, "1.0.0.1");
    CPtrArray rooms;
    EXPECT_TRUE(manager.GetConferenceList("127.0.0.1", "host", "host", port, &rooms, text));
    ASSERT_EQ(rooms.GetSize(), 2);
    EXPECT_STREQ(static_cast<CONF_INFO*>(rooms[0])->name, "第一会议室");
    FreeConferenceList(rooms);

    LOGIN_INFO login = {};
    strcpy(login.serverAddress, "127.0.0.1");
    login.serverPort = port;
    strcpy(login.userName, "host");
    strcpy(login.password, "host");
    login.roomId = 1;
    CUserTable users;
    CCommandManager client(&users, &login);
    EXPECT_TRUE(client.Login(&login, text));
    EXPECT_EQ(login.role, 1);
    // The clients are told the audio port it took.
    EXPECT_EQ(audio, login.audioPort);
    client.Close();

    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    WSACleanup();
}

// A shared item is deleted or renamed only by the participant who added it,
// the host or the holder of the meeting control; anybody else is told it
// failed and the others see nothing. One participant's items are bounded.
TEST_F(StandInServerTest, OnlyTheOwnerOrTheChairDeletesOrRenamesAnItem)
{
    std::unique_ptr<StandInClient> host = Join("host", "pw");
    std::unique_ptr<StandInClient> alice = Join("alice", "a");
    std::unique_ptr<StandInClient> bob = Join("bob", "b");
    std::vector<uint8_t> m;
    // Adds an item and returns its id as everybody was told it.
    auto add = [&](StandInClient& who, const char* name) -> uint32_t {
        EXPECT_TRUE(who.manager.SendDocumentCategory(2, 7, 0, name, "", ""));
        if (!who.WaitFor(CMD_DOCUMENT_ADDED, m) || ReadU16(m, 2) != 0)
            return 0;
        const uint32_t id = ReadU32(m, 4);
        for (StandInClient* other : {host.get(), alice.get(), bob.get()}) {
            if (other != &who) {
                EXPECT_TRUE(other->WaitFor(CMD_DOCUMENT_ADDED, m));
            }
        }
        return id;
    };
    const uint32_t alices = add(*alice, "alice.txt");
    const uint32_t bobs = add(*bob, "bob.txt");
    ASSERT_NE(0u, alices);
    ASSERT_NE(0u, bobs);

    struct Case
    {
        const char* what;
        StandInClient* who;
        bool rename;
        uint32_t id;
        uint16_t result; // 0 done and told to everybody, 1 refused to the sender
    };
    const Case cases[] = {
        {"bob renames alice's", bob.get(), true, alices, 1},
        {"bob deletes alice's", bob.get(), false, alices, 1},
        {"alice renames her own", alice.get(), true, alices, 0},
        {"the host renames bob's", host.get(), true, bobs, 0},
        {"alice deletes bob's", alice.get(), false, bobs, 1},
        {"the host deletes bob's", host.get(), false, bobs, 0},
        {"alice deletes her own", alice.get(), false, alices, 0},
        {"alice deletes it again", alice.get(), false, alices, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t answer = c.rename ? CMD_DOCUMENT_RENAMED : CMD_DOCUMENT_DELETED;
        ASSERT_TRUE(c.rename ? c.who->manager.SendDocumentRename(c.id, 0, "renamed")
                             : c.who->manager.SendDocumentDelete(c.id, 0));
        ASSERT_TRUE(c.who->WaitFor(answer, m));
        EXPECT_EQ(c.result, ReadU16(m, 2));
        EXPECT_EQ(c.id, ReadU32(m, 4));
        for (StandInClient* other : {host.get(), alice.get(), bob.get()}) {
            if (other == c.who)
                continue;
            if (c.result == 0) {
                EXPECT_TRUE(other->WaitFor(answer, m));
            } else {
                EXPECT_TRUE(Silent(*other, answer));
            }
        }
    }

    // Bob's items up to his bound are taken, the next is refused to him alone
    // with its name, and the room keeps no more of his.
    const int kOwnBound = 256;
    for (int i = 0; i < kOwnBound; ++i)
        ASSERT_TRUE(bob->manager.SendDocumentCategory(2, 7, 0, "many.txt", "", ""));
    for (int i = 0; i < kOwnBound; ++i) {
        ASSERT_TRUE(bob->WaitFor(CMD_DOCUMENT_ADDED, m)) << i;
        ASSERT_EQ(0, ReadU16(m, 2)) << i;
    }
    ASSERT_TRUE(bob->manager.SendDocumentCategory(2, 7, 0, "one.too.many", "", ""));
    ASSERT_TRUE(bob->WaitFor(CMD_DOCUMENT_ADDED, m));
    EXPECT_EQ(1, ReadU16(m, 2));
    EXPECT_EQ(std::string("one.too.many"), std::string(m.begin() + 28, m.begin() + 40));
    ASSERT_TRUE(alice->manager.SendDocumentListRequest(0xFFFFFFFF, 1));
    size_t listed = 0;
    ASSERT_TRUE(alice->WaitFor(CMD_DOCUMENT_LIST, m));
    for (size_t at = 4; at + 24 <= m.size(); ++listed)
        at += 24 + m[at + 20] + m[at + 21] + ReadU16(m, at + 22);
    EXPECT_EQ(static_cast<size_t>(kOwnBound), listed);
}

// Beyond the bound of open connections a client is told that the server is
// full, in its own words, whatever it asked; once a place is free it is let
// in again.
TEST_F(StandInServerTest, AClientBeyondTheConnectionBoundIsToldTheServerIsFull)
{
    server.Stop();
    server.Config().maxConnections = 2;
    ASSERT_TRUE(server.Start(0));
    std::unique_ptr<StandInClient> alice = Join("alice", "a");
    std::unique_ptr<StandInClient> bob = Join("bob", "b");
    const std::string full = CStringTable::Find(61458);
    ASSERT_FALSE(full.empty());

    CCommandManager manager;
    char version[12] = {};
    char text[CCommandManager::TEXT_SIZE] = {};
    EXPECT_FALSE(manager.GetServerVersion("127.0.0.1", server.GetPort(), version, text));
    EXPECT_EQ(full, text);
    StandInClient beyond;
    EXPECT_FALSE(beyond.Login(server.GetPort(), "host", "pw"));
    EXPECT_EQ(full, beyond.text);
    EXPECT_EQ(2u, server.GetRefusedCount());

    bob->manager.Close();
    ASSERT_TRUE(server.WaitForRoomCount(1, 1, 5000));
    bool in = false;
    for (uint64_t end = SteadyMs() + 10000; !in && SteadyMs() < end;) {
        StandInClient again;
        in = again.Login(server.GetPort(), "host", "pw");
        if (!in) {
            EXPECT_EQ(full, again.text);
            Sleep(50);
        }
    }
    EXPECT_TRUE(in);
}
