// Connections that never say who they are, held open against the server
// program by the hundred from several addresses: each port holds only a few
// of them, closes them when they stay silent, answers a fresh address at
// once and a malformed request with its status, and the server lives on.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CCommandManager.h"
#include "CConnectionAdmission.h"
#include "CFileStore.h"
#include "CPendingGate.h"
#include "CScreenRelay.h"
#include "CStandInServer.h"
#include "CStoreSocket.h"
#include "CTcpLink.h"
#include "PassStoreWire.h"
#include "ScreenRelayWire.h"
#include "ServerSockets.h"
#include "StandInTestKit.h"

namespace {

uint16_t FreePort()
{
    SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    return ntohs(address.sin_port);
}

// A connection from one of the loopback addresses (127.0.0.x); invalid when
// it could not be made.
SOCKET ConnectFrom(const char* from, uint16_t port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(from);
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

enum class Ending { CLOSED, STILL_OPEN };

// Whether the server ended the connection within the wait (its close or a
// reset), or it was still open: a wait that ran out is never taken for a
// close.
Ending WaitForEnd(SOCKET s, uint64_t deadline)
{
    for (;;) {
        const uint64_t now = SteadyMs();
        const uint64_t left = deadline > now ? deadline - now : 0;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready < 0)
            return Ending::CLOSED;
        if (ready == 0)
            return Ending::STILL_OPEN;
        char byte;
        if (recv(s, &byte, 1, 0) <= 0)
            return Ending::CLOSED;
        // A byte from the server (a refusal's answer): read on.
    }
}

// The idle flood: count connections from each of the addresses
// 127.0.0.2 onwards, made one after another and all kept.
std::vector<SOCKET> Flood(uint16_t port, int addresses, int each)
{
    std::vector<SOCKET> idle;
    for (int i = 0; i < each; ++i)
        for (int a = 0; a < addresses; ++a) {
            char from[32];
            snprintf(from, sizeof from, "127.0.0.%d", 2 + a);
            SOCKET s = ConnectFrom(from, port);
            if (s != INVALID_SOCKET)
                idle.push_back(s);
        }
    return idle;
}

// The connections of the flood the server still holds now (those it has
// not closed or reset).
int HeldNow(const std::vector<SOCKET>& idle)
{
    int held = 0;
    for (SOCKET s : idle) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval now = {0, 0};
        // Readable: its end (or a refusal's answer) has come.
        held += select(0, &readable, nullptr, nullptr, &now) == 0;
    }
    return held;
}

// Every connection of the flood ends within the wait; the count of those
// still open.
int StillOpen(std::vector<SOCKET>& idle, uint64_t waitMs)
{
    const uint64_t deadline = SteadyMs() + waitMs;
    int open = 0;
    for (SOCKET s : idle) {
        if (WaitForEnd(s, deadline) == Ending::STILL_OPEN)
            ++open;
        closesocket(s);
    }
    idle.clear();
    return open;
}

// A whole HTTP exchange on the store's port: what came back up to the
// close ("" when the connection was reset before any answer).
std::string HttpExchange(uint16_t port, const std::string& request)
{
    SOCKET s = ConnectFrom("127.0.0.1", port);
    if (s == INVALID_SOCKET)
        return std::string();
    send(s, request.data(), static_cast<int>(request.size()), 0);
    std::string answer;
    const uint64_t deadline = SteadyMs() + 10000;
    char buffer[4096];
    for (;;) {
        const uint64_t now = SteadyMs();
        if (now >= deadline)
            break;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        const uint64_t left = deadline - now;
        timeval wait = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            break;
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    closesocket(s);
    return answer;
}

// A hello to the application port of a participant nobody knows; the
// kind of the relay's answer, 0 when none came.
uint8_t HelloOfNobody(SOCKET s)
{
    std::vector<uint8_t> hello(sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_HELLO), 0);
    hello[0] = sizeof(SCREEN_HELLO);
    hello[4] = SCREEN_RELAY_HELLO;
    hello[8] = 1;    // room 1
    hello[12] = 123; // nobody's id
    hello[16] = SCREEN_ROLE_VIEWER;
    send(s, reinterpret_cast<const char*>(hello.data()), static_cast<int>(hello.size()), 0);
    DWORD wait = 5000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    uint8_t answer[sizeof(SCREEN_RELAY_HEAD)] = {};
    int got = 0;
    while (got < static_cast<int>(sizeof answer)) {
        const int n = recv(s, reinterpret_cast<char*>(answer) + got,
                           static_cast<int>(sizeof answer) - got, 0);
        if (n <= 0)
            return 0;
        got += n;
    }
    return answer[4];
}

// A system with no thread to give for the first connection, and threads
// again after; keeps the lines logged.
class FirstThreadFails
{
public:
    CConnectionAdmission::ThreadStarter Starter()
    {
        return [this](std::function<void()> run) {
            if (m_starts++ == 0)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(run));
        };
    }
    CConnectionAdmission::Log Log()
    {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(line);
        };
    }
    // The lines that tell of a connection without a thread.
    std::vector<std::string> NoThreadLines()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> lines;
        for (const std::string& line : m_lines)
            if (line.find("no thread") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

private:
    std::atomic<int> m_starts{0};
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// The stand-in server as its own program, with its settings file: short
// waits for a silent connection, the screen relay and the file store on
// ports of their own.
class ServerProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWinsock()); }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override
    {
        port = FreePort();
        applicationPort = FreePort();
        storePort = FreePort();
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        settings = std::string(folder) + "bounds_" + std::to_string(GetCurrentProcessId()) + ".ini";
        FILE* f = fopen(settings.c_str(), "w");
        ASSERT_TRUE(f);
        fprintf(f,
                "[Server]\nPort=%u\nApplicationPort=%u\nFtpServerPort=%u\nAudioPort=0\n"
                "KeepAliveSeconds=60\nRequestWaitSeconds=10\nMaxConnections=64\n"
                "MaxPendingPerAddress=8\nMaxPendingTotal=32\n"
                "[Room1]\nId=1\nName=one\nMode=0\n[Accounts]\nhost=host,1\n",
                port, applicationPort, storePort);
        fclose(f);
        std::string command = "ConferenceServer.exe \"" + settings + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                   nullptr, nullptr, &startup, &process));
        ASSERT_TRUE(VersionAnswered(10000)) << "the server program did not start";
    }

    void TearDown() override
    {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 5000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        DeleteFileA(settings.c_str());
    }

    bool Running() { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }

    // A version check from 127.0.0.1 answered within the time.
    bool VersionAnswered(uint64_t withinMs)
    {
        const uint64_t end = SteadyMs() + withinMs;
        CCommandManager manager;
        char version[12] = {};
        char text[260];
        do {
            if (manager.GetServerVersion("127.0.0.1", port, version, text))
                return true;
            Sleep(50);
        } while (SteadyMs() < end && Running());
        return false;
    }

    uint16_t port = 0, applicationPort = 0, storePort = 0;
    std::string settings;
    PROCESS_INFORMATION process = {};
};

} // namespace

TEST(PendingGate, FewFromOneAddressAndAFreshAddressAlwaysGetsIn)
{
    const uint32_t a = 1, b = 2, c = 3, fresh = 9;
    struct Case
    {
        const char* name;
        std::vector<uint32_t> pending; // oldest first
        uint32_t address;
        CPendingGate::Verdict verdict;
        size_t victim;
    };
    const Case cases[] = {
        {"room left", {a, a, b}, c, CPendingGate::ADMIT, 0},
        {"room left, the address below its bound", {a, a, b}, a, CPendingGate::ADMIT, 0},
        {"the address at its bound", {a, a, a, b}, a, CPendingGate::REFUSE, 0},
        {"full: a fresh address displaces the oldest of the most held",
         {b, a, a, b, a, c},
         fresh,
         CPendingGate::ADMIT_EVICTING,
         1},
        {"full of one each: the oldest goes",
         {c, b, a, c + 1, c + 2, c + 3},
         fresh,
         CPendingGate::ADMIT_EVICTING,
         0},
        {"full: an address holding fewer displaces",
         {a, a, a, b, b, c},
         b,
         CPendingGate::ADMIT_EVICTING,
         0},
        {"full: an address holding the most is refused",
         {a, a, b, b, c, c},
         a,
         CPendingGate::REFUSE,
         0},
    };
    for (const Case& k : cases) {
        size_t victim = 99;
        EXPECT_EQ(k.verdict, CPendingGate::Decide(k.pending, k.address, 6, 3, &victim)) << k.name;
        if (k.verdict == CPendingGate::ADMIT_EVICTING) {
            EXPECT_EQ(k.victim, victim) << k.name;
        }
    }
    EXPECT_EQ(CPendingGate::REFUSE, CPendingGate::Decide({}, a, 0, 3, nullptr));
}

// 64 connections held open from 8 addresses once took every place of the
// command port for seconds; now a version check from a fresh address, a
// room list and a login go through at once, and every held one is closed
// for its silence.
TEST_F(ServerProgram, HalfOpenConnectionsFromManyAddressesLockNobodyOut)
{
    std::vector<SOCKET> idle = Flood(port, 8, 8);
    ASSERT_EQ(64u, idle.size());
    EXPECT_TRUE(VersionAnswered(1500));
    // The server holds at most its bound of them; the version check from
    // the fresh address took the place of one.
    EXPECT_LE(HeldNow(idle), 32);
    CCommandManager manager;
    CPtrArray rooms;
    char text[260];
    EXPECT_TRUE(manager.GetConferenceList("127.0.0.1", "host", "host", port, &rooms, text));
    EXPECT_EQ(1, rooms.GetSize());
    FreeConferenceList(rooms);
    EXPECT_EQ(0, StillOpen(idle, 30000));
    EXPECT_TRUE(Running());
}

// Idle connections to the screen relay, 600 of them from 8 addresses (900
// once ended the server): a fresh address is still answered, every idle one
// is closed, and the server still answers.
TEST_F(ServerProgram, IdleScreenConnectionsAreBoundedAndClosed)
{
    std::vector<SOCKET> idle = Flood(applicationPort, 8, 75);
    EXPECT_GE(idle.size(), 500u);
    EXPECT_TRUE(Running());

    // A hello of nobody from a fresh address gets its answer.
    SOCKET fresh = ConnectFrom("127.0.0.1", applicationPort);
    ASSERT_NE(INVALID_SOCKET, fresh);
    EXPECT_EQ(SCREEN_RELAY_REFUSED, HelloOfNobody(fresh));
    closesocket(fresh);
    // The relay took the flood in order before the fresh connection: it
    // holds at most its bound of those that said nothing.
    EXPECT_LE(HeldNow(idle), 32);

    EXPECT_EQ(0, StillOpen(idle, 30000));
    EXPECT_TRUE(Running());
    EXPECT_TRUE(VersionAnswered(3000));
}

// Idle connections to the file store, 600 from 8 addresses: an item is
// still stored and read over HTTP from a fresh address, requests of another
// method or of no protocol are answered with their status (not reset), and
// every idle one is closed.
// A store on its own, without a server's logins: every room's.
bool AnyRoom(uint32_t, uint32_t) { return true; }

// A create's reply and the new item's HTTP key that follows it.
bool ReadCreated(CStoreSocket& socket, STORE_REPLY& reply, std::string& name,
                 std::string* key = nullptr)
{
    if (!socket.ReadReply(reply, name) || reply.size > 64)
        return false;
    std::string bytes(reply.size, '\0');
    if (reply.size && !socket.RecvAll(&bytes[0], bytes.size()))
        return false;
    if (key)
        *key = bytes;
    return true;
}

TEST_F(ServerProgram, IdleStoreConnectionsAreBoundedAndBadRequestsAnswered)
{
    std::vector<SOCKET> idle = Flood(storePort, 8, 75);
    EXPECT_GE(idle.size(), 500u);

    // An item stored over the store's own protocol, by a participant of
    // the room (the store takes requests from his address only).
    StandInClient member;
    ASSERT_TRUE(member.Login(port, "host", "host", 1)) << member.text;
    CStoreSocket store;
    ASSERT_TRUE(store.Connect("127.0.0.1", storePort, 5000)) << store.Error();
    STORE_REPLY reply = {};
    std::string stored;
    ASSERT_TRUE(store.SendRequest(STORE_OP_CREATE, 1, 1, 0, "page.txt"));
    std::string key;
    ASSERT_TRUE(ReadCreated(store, reply, stored, &key));
    ASSERT_EQ(STORE_OK, reply.status);
    ASSERT_EQ(32u, key.size());
    const std::string body = "stored while the port was flooded";
    ASSERT_TRUE(store.SendRequest(STORE_OP_PUT, 1, 0, static_cast<uint32_t>(body.size()), stored));
    ASSERT_TRUE(store.SendAll(body.data(), body.size()));
    std::string name;
    ASSERT_TRUE(store.ReadReply(reply, name));
    ASSERT_EQ(STORE_OK, reply.status);
    store.Close();
    // The store took the flood in order before this connection: it holds
    // at most its bound of those that made no request.
    EXPECT_LE(HeldNow(idle), 32);

    struct Case
    {
        const char* request;
        const char* status;
        const char* contains;
    };
    const std::string get =
        "GET /1/" + stored + "." + key + "/page.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string keyless = "GET /1/" + stored + "/page.txt HTTP/1.1\r\n\r\n";
    const Case cases[] = {
        {get.c_str(), "HTTP/1.0 200 ", body.c_str()},
        {keyless.c_str(), "HTTP/1.0 404 ", "No such document"},
        {"POST /1/1/page.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.0 405 ",
         "Allow: GET"},
        {"HEAD / HTTP/1.0\r\n\r\n", "HTTP/1.0 405 ", "Allow: GET"},
        {"GET /no/such HTTP/1.0\r\n\r\n", "HTTP/1.0 400 ", "Bad request"},
        {"hello there\r\n\r\n", "HTTP/1.0 400 ", "Bad request"},
    };
    for (const Case& c : cases) {
        const std::string answer = HttpExchange(storePort, c.request);
        EXPECT_EQ(0u, answer.find(c.status)) << c.request << "\n-> " << answer;
        EXPECT_NE(std::string::npos, answer.find(c.contains)) << c.request << "\n-> " << answer;
    }

    EXPECT_EQ(0, StillOpen(idle, 30000));
    EXPECT_TRUE(Running());
}

// When no thread can be started for a connection, each port closes that
// one, logs it and counts it refused, and serves the next connection: the
// server port answers a version check, the file store a request, the
// application port a hello.
TEST(ConnectionAdmission, AConnectionWithoutAThreadIsLoggedAndTheNextIsServed)
{
    ASSERT_TRUE(StartWinsock());
    FirstThreadFails serverThreads, storeThreads, relayThreads;
    // One connection not yet known from an address at a time: one that got
    // no thread and stayed listed would keep the next one out.
    CServerConfig config = StandInTestConfig();
    config.maxPendingPerAddress = 1;
    CStandInServer server(config);
    server.SetLog(serverThreads.Log());
    server.SetThreadStarter(serverThreads.Starter());
    ASSERT_TRUE(server.Start(0));
    CFileStore store;
    store.SetMembers(AnyRoom);
    CFileStore::Limits storeLimits;
    storeLimits.maxPendingPerAddress = 1;
    store.SetLimits(storeLimits);
    store.SetLog(storeThreads.Log());
    store.SetThreadStarter(storeThreads.Starter());
    ASSERT_TRUE(store.Start(0, true));
    CScreenRelay::Limits relayLimits;
    relayLimits.maxPendingPerAddress = 1;
    CScreenRelay relay([](uint32_t, uint32_t, const uint8_t*) { return false; },
                       [](uint32_t, uint32_t) { return false; }, relayLimits);
    relay.SetLog(relayThreads.Log());
    relay.SetThreadStarter(relayThreads.Starter());
    ASSERT_TRUE(relay.Start(0));

    struct Port
    {
        const char* name;
        uint16_t port;
        FirstThreadFails* threads;
    };
    const Port ports[] = {
        {"server port", server.GetPort(), &serverThreads},
        {"file store", store.GetPort(), &storeThreads},
        {"application port", relay.GetPort(), &relayThreads},
    };
    for (const Port& p : ports) {
        SOCKET first = ConnectFrom("127.0.0.1", p.port);
        ASSERT_NE(INVALID_SOCKET, first) << p.name;
        EXPECT_EQ(Ending::CLOSED, WaitForEnd(first, SteadyMs() + 10000)) << p.name;
        closesocket(first);
        const std::vector<std::string> lines = p.threads->NoThreadLines();
        ASSERT_EQ(1u, lines.size()) << p.name;
        EXPECT_EQ(0u, lines[0].find(p.name)) << lines[0];
    }

    CCommandManager manager;
    char version[12] = {};
    char text[260];
    EXPECT_TRUE(manager.GetServerVersion("127.0.0.1", server.GetPort(), version, text));
    EXPECT_STREQ("2.5.0.7", version);

    CStoreSocket stored;
    ASSERT_TRUE(stored.Connect("127.0.0.1", store.GetPort(), 5000)) << stored.Error();
    STORE_REPLY reply = {};
    std::string name;
    ASSERT_TRUE(stored.SendRequest(STORE_OP_CREATE, 1, 1, 0, "page.txt"));
    ASSERT_TRUE(stored.ReadReply(reply, name));
    EXPECT_EQ(STORE_OK, reply.status);
    stored.Close();

    SOCKET viewer = ConnectFrom("127.0.0.1", relay.GetPort());
    ASSERT_NE(INVALID_SOCKET, viewer);
    EXPECT_EQ(SCREEN_RELAY_REFUSED, HelloOfNobody(viewer));
    closesocket(viewer);

    EXPECT_EQ(1u, server.GetRefusedCount());
    EXPECT_EQ(1u, store.GetCounters().refused);
    EXPECT_EQ(1u, relay.GetCounters().connectionsRefused);
    for (const Port& p : ports)
        EXPECT_EQ(1u, p.threads->NoThreadLines().size()) << p.name;

    relay.Stop();
    store.Stop();
    server.Stop();
    WSACleanup();
}

// At its bound of open connections a port closes the next one at once, even
// when the bound on those not yet known leaves room, and lets one in again
// once a place is free.
TEST(ConnectionAdmission, BeyondTheBoundOfOpenConnectionsOneIsClosedUntilAPlaceIsFree)
{
    ASSERT_TRUE(StartWinsock());
    CFileStore store;
    store.SetMembers(AnyRoom);
    CFileStore::Limits limits;
    limits.maxConnections = 2;
    limits.maxPendingTotal = 8;
    limits.maxPendingPerAddress = 8;
    limits.firstRequestWaitMs = 120000; // the held ones stay for the whole test
    store.SetLimits(limits);
    ASSERT_TRUE(store.Start(0, true));

    std::vector<SOCKET> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(ConnectFrom("127.0.0.1", store.GetPort()));
        ASSERT_NE(INVALID_SOCKET, held.back());
    }
    SOCKET beyond = ConnectFrom("127.0.0.1", store.GetPort());
    ASSERT_NE(INVALID_SOCKET, beyond);
    EXPECT_EQ(Ending::CLOSED, WaitForEnd(beyond, SteadyMs() + 10000));
    closesocket(beyond);
    EXPECT_EQ(1u, store.GetCounters().refused);
    EXPECT_EQ(2, HeldNow(held));

    // The held ones end; a request is served again once their threads have.
    for (SOCKET s : held)
        closesocket(s);
    bool served = false;
    const uint64_t deadline = SteadyMs() + 30000;
    while (!served && SteadyMs() < deadline) {
        CStoreSocket request;
        STORE_REPLY reply = {};
        std::string name;
        served = request.Connect("127.0.0.1", store.GetPort(), 5000) &&
                 request.SendRequest(STORE_OP_CREATE, 1, 1, 0, "page.txt") &&
                 request.ReadReply(reply, name) && reply.status == STORE_OK;
        if (!served)
            Sleep(50);
    }
    EXPECT_TRUE(served);
    store.Stop();
    WSACleanup();
}

// With every place for connections not yet known taken by one address, a
// connection from another address takes the place of the oldest: that one
// is closed at once, the fresh one served.
TEST(ConnectionAdmission, AFreshAddressDisplacesTheOldestOfTheAddressHoldingTheMost)
{
    ASSERT_TRUE(StartWinsock());
    CFileStore store;
    store.SetMembers(AnyRoom);
    CFileStore::Limits limits;
    limits.maxPendingTotal = 2;
    limits.maxPendingPerAddress = 2;
    limits.firstRequestWaitMs = 120000; // none is closed for its silence here
    store.SetLimits(limits);
    ASSERT_TRUE(store.Start(0, true));

    SOCKET oldest = ConnectFrom("127.0.0.2", store.GetPort());
    ASSERT_NE(INVALID_SOCKET, oldest);
    SOCKET newer = ConnectFrom("127.0.0.2", store.GetPort());
    ASSERT_NE(INVALID_SOCKET, newer);
    CStoreSocket fresh;
    ASSERT_TRUE(fresh.Connect("127.0.0.1", store.GetPort(), 5000)) << fresh.Error();
    EXPECT_EQ(Ending::CLOSED, WaitForEnd(oldest, SteadyMs() + 10000));
    STORE_REPLY reply = {};
    std::string name;
    ASSERT_TRUE(fresh.SendRequest(STORE_OP_CREATE, 1, 1, 0, "page.txt"));
    ASSERT_TRUE(fresh.ReadReply(reply, name));
    EXPECT_EQ(STORE_OK, reply.status);
    EXPECT_EQ(1, HeldNow({newer}));
    EXPECT_EQ(1u, store.GetCounters().displaced);
    EXPECT_EQ(0u, store.GetCounters().refused);
    fresh.Close();
    closesocket(oldest);
    closesocket(newer);
    store.Stop();
    WSACleanup();
}

// An error that ends one connection's work is logged with what was dropped,
// and the port serves the next connection.
TEST(ConnectionAdmission, AnErrorEndingOneConnectionIsLoggedAndTheNextIsServed)
{
    ASSERT_TRUE(StartWinsock());
    struct Open
    {
        SOCKET socket = INVALID_SOCKET;
        uint32_t address = 0;
        bool displaced = false;
    };
    std::mutex lock;
    std::vector<std::string> lines;
    CConnectionAdmission admission("test port", CConnectionAdmission::Limits());
    admission.SetLog([&](const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    });
    std::vector<std::shared_ptr<Open>> open;
    std::atomic<int> served{0};
    uint16_t port = 0;
    SOCKET listener = OpenTcpListener(0, true, &port);
    ASSERT_NE(INVALID_SOCKET, listener);
    const char* const errors[] = {"bad_alloc", "runtime", "unknown", nullptr};
    std::vector<SOCKET> clients;
    for (const char* error : errors) {
        SOCKET client = ConnectFrom("127.0.0.1", port);
        ASSERT_NE(INVALID_SOCKET, client);
        clients.push_back(client);
        auto connection = std::make_shared<Open>();
        connection->socket = accept(listener, nullptr, nullptr);
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(admission.Admit(
            open, connection, [](const Open&) { return true; },
            [error, &served] {
                if (!error) {
                    ++served;
                    return;
                }
                if (strcmp(error, "bad_alloc") == 0)
                    throw std::bad_alloc();
                if (strcmp(error, "runtime") == 0)
                    throw std::runtime_error("a runtime error");
                throw 7;
            }));
    }
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(lock);
        threads = admission.TakeThreads();
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(1, served.load());
    ASSERT_EQ(3u, lines.size());
    // One line for each error, in whatever order the threads ended.
    for (const char* expected : {"bad_alloc", "a runtime error", "unknown error"}) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(expected) != std::string::npos;
        });
        ASSERT_NE(lines.end(), line) << expected;
        EXPECT_EQ(0u, line->find("test port: a connection ended by")) << *line;
        EXPECT_NE(std::string::npos, line->find("dropped")) << *line;
    }
    for (auto& connection : open)
        closesocket(connection->socket);
    for (SOCKET s : clients)
        closesocket(s);
    closesocket(listener);
    WSACleanup();
}

// Items are bounded in all and per address: a create beyond either is
// refused while the others' go on; the stored names follow no order, and an
// address made of a room and a guessed number finds nothing.
TEST(FileStore, CreatesAreBoundedAndTheirNamesCannotBeForetold)
{
    ASSERT_TRUE(StartWinsock());
    CFileStore store;
    store.SetMembers(AnyRoom);
    CFileStore::Limits limits;
    limits.maxItems = 6;
    limits.maxItemsPerAddress = 4;
    store.SetLimits(limits);
    ASSERT_TRUE(store.Start(0, true));

    // Creates from one address on one connection until one is refused.
    std::vector<std::string> names;
    auto createFrom = [&](const char* from, int tries) {
        SOCKET s = ConnectFrom(from, store.GetPort());
        if (s == INVALID_SOCKET)
            return -1;
        CStoreSocket socket(s);
        int created = 0;
        for (int i = 0; i < tries; ++i) {
            STORE_REPLY reply = {};
            std::string name;
            if (!socket.SendRequest(STORE_OP_CREATE, 1, 1024, 0, "flood.bin") ||
                !ReadCreated(socket, reply, name) || reply.status != STORE_OK)
                break;
            EXPECT_EQ(std::to_string(reply.value), name);
            names.push_back(name);
            ++created;
        }
        return created;
    };
    EXPECT_EQ(4, createFrom("127.0.0.2", 10));
    EXPECT_EQ(0, createFrom("127.0.0.2", 1));
    EXPECT_EQ(2, createFrom("127.0.0.3", 10));
    EXPECT_EQ(0, createFrom("127.0.0.4", 1));
    EXPECT_EQ(6u, store.GetItemCount());
    EXPECT_EQ(4u, store.GetCounters().full);

    std::vector<uint32_t> ids;
    for (const std::string& name : names)
        ids.push_back(static_cast<uint32_t>(std::stoul(name)));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::unique(ids.begin(), ids.end()));
    EXPECT_NE(ids.back() - ids.front(), ids.size() - 1) << "names in a row";
    EXPECT_LT(ids.back(), 0x80000000u);
    for (const char* guess : {"1", "2", "6"}) {
        const std::string answer = HttpExchange(store.GetPort(), std::string("GET /1/") + guess +
                                                                     "/flood.bin HTTP/1.0\r\n\r\n");
        EXPECT_EQ(0u, answer.find("HTTP/1.0 404 ")) << guess << "\n-> " << answer;
    }
    store.Stop();
    WSACleanup();
}

// A part's announced size is held against the store's bound while it is
// put: announcing alone takes room from nobody beyond that, and the room
// comes back when the part is given up.
TEST(FileStore, APartBeingPutHoldsItsAnnouncedBytesUntilItEnds)
{
    ASSERT_TRUE(StartWinsock());
    CFileStore store;
    store.SetMembers(AnyRoom);
    store.SetMaxBytes(1 << 20);
    ASSERT_TRUE(store.Start(0, true));
    auto put = [&](CStoreSocket& socket, uint32_t size, size_t sent) -> uint16_t {
        STORE_REPLY reply = {};
        std::string name;
        if (!socket.SendRequest(STORE_OP_CREATE, 1, 1, 0, "part.bin") ||
            !ReadCreated(socket, reply, name) || reply.status != STORE_OK)
            return 0xFFFF;
        const std::vector<uint8_t> bytes(sent, 'x');
        if (!socket.SendRequest(STORE_OP_PUT, 1, 0, size, name) ||
            !socket.SendAll(bytes.data(), bytes.size()))
            return 0xFFFF;
        if (sent < size)
            return STORE_WAITING; // still being put
        return socket.ReadReply(reply, name) ? reply.status : 0xFFFF;
    };
    CStoreSocket holder, other;
    ASSERT_TRUE(holder.Connect("127.0.0.1", store.GetPort(), 5000)) << holder.Error();
    ASSERT_TRUE(other.Connect("127.0.0.1", store.GetPort(), 5000)) << other.Error();
    EXPECT_EQ(STORE_WAITING, put(holder, (1 << 20) - 100, 1));
    // The store holds a byte of it, yet the rest is promised.
    EXPECT_EQ(STORE_REFUSED, put(other, 200, 200));
    EXPECT_EQ(1u, store.GetCounters().full);
    holder.Close();
    bool stored = false;
    const uint64_t deadline = SteadyMs() + 20000;
    while (!stored && SteadyMs() < deadline) {
        CStoreSocket again;
        stored =
            again.Connect("127.0.0.1", store.GetPort(), 5000) && put(again, 200, 200) == STORE_OK;
        if (!stored)
            Sleep(50);
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(200u, store.GetStoredBytes());
    store.Stop();
    WSACleanup();
}

// The store of a running server takes a request only from the address of a
// participant logged in to its room, while he is in it, and serves an item
// over HTTP only by its key and to its room.
TEST(FileStore, RequestsComeFromTheAddressOfALoginOfTheirRoom)
{
    ASSERT_TRUE(StartWinsock());
    {
        CStandInServer server(StandInTestConfig());
        ASSERT_TRUE(server.Start(0));
        ASSERT_NE(nullptr, server.FileStore());
        const uint16_t port = server.FileStore()->GetPort();
        auto create = [&](uint32_t room, std::string* name, std::string* key) {
            CStoreSocket socket;
            STORE_REPLY reply = {};
            if (!socket.Connect("127.0.0.1", port, 5000) ||
                !socket.SendRequest(STORE_OP_CREATE, room, 1, 0, "page.htm") ||
                !ReadCreated(socket, reply, *name, key))
                return uint16_t(0xFFFF);
            if (reply.status == STORE_OK) {
                const std::string body = "<p>minutes</p>";
                std::string none;
                if (!socket.SendRequest(STORE_OP_PUT, room, 0, (uint32_t)body.size(), *name) ||
                    !socket.SendAll(body.data(), body.size()) || !socket.ReadReply(reply, none))
                    return uint16_t(0xFFFF);
            }
            return reply.status;
        };
        auto get = [&](uint32_t room, const std::string& name) {
            CStoreSocket socket;
            STORE_REPLY reply = {};
            std::string got;
            if (!socket.Connect("127.0.0.1", port, 5000) ||
                !socket.SendRequest(STORE_OP_GET, room, 0, 0, name) ||
                !socket.ReadReply(reply, got))
                return uint16_t(0xFFFF);
            return reply.status;
        };
        std::string name, key;
        // Nobody logged in: nothing is made.
        EXPECT_EQ(STORE_REFUSED, create(1, &name, &key));
        EXPECT_EQ(0u, server.FileStore()->GetItemCount());

        StandInClient alice, bob;
        ASSERT_TRUE(alice.Login(server.GetPort(), "alice", "a", 1)) << alice.text;
        ASSERT_TRUE(bob.Login(server.GetPort(), "bob", "b", 1)) << bob.text;
        // Room two has nobody from here.
        EXPECT_EQ(STORE_REFUSED, create(2, &name, &key));
        ASSERT_EQ(STORE_OK, create(1, &name, &key));
        ASSERT_EQ(32u, key.size());
        EXPECT_EQ(STORE_OK, get(1, name));
        EXPECT_EQ(STORE_REFUSED, get(2, name));
        EXPECT_EQ(3u, server.FileStore()->GetCounters().strangers);

        const std::string path = "/1/" + name + "." + key + "/page.htm";
        struct Case
        {
            std::string path;
            const char* status;
        } cases[] = {
            {path, "HTTP/1.0 200 "},
            {"/1/" + name + "/page.htm", "HTTP/1.0 404 "},
            {"/1/" + name + "." + key.substr(0, 31) + "/page.htm", "HTTP/1.0 404 "},
            {"/1/" + name + "." + key + "0/page.htm", "HTTP/1.0 404 "},
            {"/2/" + name + "." + key + "/page.htm", "HTTP/1.0 404 "},
        };
        for (const Case& c : cases) {
            const std::string answer = HttpExchange(port, "GET " + c.path + " HTTP/1.0\r\n\r\n");
            EXPECT_EQ(0u, answer.find(c.status)) << c.path << "\n-> " << answer;
        }

        // Once both left, their address proves nothing for the room.
        std::vector<uint8_t> m;
        alice.manager.Close();
        ASSERT_TRUE(bob.WaitFor(CMD_USER_QUIT, m));
        EXPECT_EQ(STORE_OK, get(1, name));
        bob.manager.Close();
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            gone = get(1, name) == STORE_REFUSED;
            if (!gone)
                Sleep(50);
        }
        EXPECT_TRUE(gone);
        server.Stop();
    }
    WSACleanup();
}
