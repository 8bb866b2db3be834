// The keep-alive answer of a logged-in client while 300 scripted clients
// join the same room as fast as they can, against the client's keep-alive
// interval (the answer must come before the next one is due), with the same
// answer in a quiet room of the same server run as the reference figure.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "../BenchRow.h"
#include "CTcpLink.h"
#include "ServerWire.h"
#include "StandInTestKit.h"
#include "WireWriter.h"

namespace {

const int kJoiners = 300;
// The client's keep-alive timer (CMainFrame's TIMER_KEEP_ALIVE).
const double kKeepAliveIntervalMs = 2000;

// One keep-alive round trip of the client, in milliseconds; negative when
// no answer came within the wait.
double KeepAliveMs(StandInClient& client)
{
    auto t0 = std::chrono::steady_clock::now();
    if (!client.manager.SendKeepAlive())
        return -1;
    std::vector<uint8_t> m;
    if (!client.WaitFor(CMD_KEEP_ALIVE, m, 60000))
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A nickname login of a scripted client that never reads; the socket, or
// INVALID_SOCKET when it could not connect.
SOCKET ScriptedJoin(uint16_t port, int index)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    LOGIN_REQUEST request = {};
    request.kind = REQ_LOGIN_MODE1;
    request.roomId = 1;
    snprintf(request.user, sizeof request.user, "joiner%d", index);
    uint8_t frame[6 + sizeof request];
    WireWriter out(frame, sizeof frame);
    out.U8(0xFF);
    out.U8(0);
    out.U16(sizeof request);
    out.U8(0xFF);
    out.U8(0);
    out.Record(request);
    send(s, reinterpret_cast<const char*>(frame), sizeof frame, 0);
    return s;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    if (!StartWinsock()) {
        printf("no Winsock 2.2\n");
        return 1;
    }
    CServerConfig config = StandInTestConfig();
    config.maxConnections = kJoiners + 16;
    config.maxPendingTotal = kJoiners + 16;
    config.maxPendingPerAddress = kJoiners + 16;
    config.rooms[0].capacity = kJoiners + 16;
    config.rooms[0].nicknames = true;
    CStandInServer server(config);
    server.SetRecording(false);
    if (!server.Start(0)) {
        printf("the server did not start\n");
        return 1;
    }
    StandInClient watcher;
    if (!watcher.Login(server.GetPort(), "host", "pw", 1)) {
        printf("login failed: %s\n", watcher.text);
        return 1;
    }
    // Reference: the answer while nobody joins.
    std::vector<double> quiet;
    for (int i = 0; i < 20; ++i)
        quiet.push_back(KeepAliveMs(watcher));

    std::atomic<bool> joining{true};
    std::vector<SOCKET> joiners;
    std::thread flood([&] {
        for (int i = 0; i < kJoiners; ++i)
            joiners.push_back(ScriptedJoin(server.GetPort(), i));
        joining = false;
    });
    std::vector<double> during;
    bool lost = false;
    while (joining || server.GetRoomUsers(1).size() < static_cast<size_t>(kJoiners) + 1) {
        const double ms = KeepAliveMs(watcher);
        if (ms < 0) {
            lost = true;
            break;
        }
        during.push_back(ms);
        if (!joining && during.size() > 2000)
            break;
    }
    flood.join();
    const size_t joined = server.GetRoomUsers(1).size() - 1;
    const double worst = during.empty() ? 0 : *std::max_element(during.begin(), during.end());
    printf("keep-alive answer: quiet median %.1f ms; while %zu of %d clients joined: %zu answers, "
           "median %.1f ms, worst %.1f ms%s\n",
           Median(quiet), joined, kJoiners, during.size(), Median(during), worst,
           lost ? " (an answer was lost)" : "");
    if (lost || joined < static_cast<size_t>(kJoiners))
        BenchRowFailed("server: keep-alive answer while 300 join", "<=", 1.0,
                       lost ? "a keep-alive answer did not come" : "not every client joined");
    else
        BenchRow("server: keep-alive answer while 300 join (worst)", worst, kKeepAliveIntervalMs,
                 "ms", "<=", 1.0);
    for (SOCKET s : joiners)
        closesocket(s);
    watcher.manager.Close();
    server.Stop();
    WSACleanup();
    return 0;
}
