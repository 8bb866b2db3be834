#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "VSocket.h"

namespace {
// One connection over the loop-back address with small buffers on both
// sides, so that the socket soon takes only part of what is queued and the
// rest waits in the queue. The peer's reads fail after 10 s instead of
// hanging on a lost byte.
struct SmallBufferConnection
{
    SmallBufferConnection() { m_started = WSAStartup(MAKEWORD(2, 2), &m_wsa) == 0; }
    ~SmallBufferConnection()
    {
        server.reset();
        peer.Close();
        m_listener.Close();
        if (m_started)
            WSACleanup();
    }

    void Open()
    {
        ASSERT_TRUE(m_started);
        ASSERT_TRUE(m_listener.Create());
        ASSERT_TRUE(m_listener.Bind(0, true));
        ASSERT_TRUE(m_listener.Listen());
        ASSERT_TRUE(peer.Create());
        int small = 4096;
        setsockopt(peer.GetHandle(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small),
                   sizeof small);
        ASSERT_TRUE(peer.Connect("127.0.0.1", m_listener.GetLocalPort()));
        peer.SetTimeouts(10000, 0);
        server.reset(m_listener.Accept(5000));
        ASSERT_TRUE(server);
        server->SetSendBuffer(4096);
    }

    VSocket peer;
    std::unique_ptr<VSocket> server;

private:
    WSADATA m_wsa;
    bool m_started = false;
    VSocket m_listener;
};
} // namespace

// Bytes sent at once from the caller's thread and bytes left to the
// connection's thread, because the peer reads late or the socket takes only
// part of them, reach the peer whole and in order.
TEST(RelayConnection, BytesSentAtOnceAndBytesQueuedArriveInOrder)
{
    SmallBufferConnection connection;
    ASSERT_NO_FATAL_FAILURE(connection.Open());
    VSocket& peer = connection.peer;
    VSocket* server = connection.server.get();

    const size_t sizes[] = {1, 100, 4095, 4096, 4097, 16384, 70000, 3, 32768, 32769, 500};
    std::vector<uint8_t> expected;
    size_t read = 0;
    uint8_t seed = 1;
    for (int round = 0; round < 3; ++round) {
        for (size_t size : sizes) {
            std::vector<uint8_t> message(size);
            for (uint8_t& b : message)
                b = seed++;
            ASSERT_TRUE(server->QueueSend(message.data(), message.size(), false)) << size;
            expected.insert(expected.end(), message.begin(), message.end());
        }
        // Between rounds the peer reads all: the next round finds the queue
        // empty again and starts by sending at once.
        std::vector<uint8_t> got(expected.size() - read);
        ASSERT_EQ(static_cast<int>(got.size()), peer.ReceiveExact(got.data(), got.size()));
        ASSERT_TRUE(std::equal(got.begin(), got.end(), expected.begin() + read))
            << "round " << round;
        read = expected.size();
        for (DWORD start = GetTickCount();
             server->GetQueuedBytes() && GetTickCount() - start < 60000;)
            Sleep(5);
        EXPECT_EQ(0u, server->GetQueuedBytes());
    }
    EXPECT_FALSE(server->IsDropped());
}

// A connection whose peer does not read sleeps until the socket takes
// bytes again: it does not look every millisecond while it lags, and
// everything queued arrives once the peer reads.
TEST(RelayConnection, ConnectionWaitingForAPeerThatReadsLateSleeps)
{
    SmallBufferConnection connection;
    ASSERT_NO_FATAL_FAILURE(connection.Open());
    VSocket& peer = connection.peer;
    VSocket* server = connection.server.get();

    std::vector<uint8_t> sent;
    for (int i = 0; i < 64; ++i) {
        std::vector<uint8_t> message(4096, static_cast<uint8_t>(i));
        ASSERT_TRUE(server->QueueSend(message.data(), message.size(), false));
        sent.insert(sent.end(), message.begin(), message.end());
    }
    ASSERT_GT(server->GetQueuedBytes(), 0u);
    const uint32_t before = server->GetWakeCount();
    Sleep(300);
    // A thread that retried every few milliseconds would have woken dozens
    // of times by now, even on a loaded machine.
    EXPECT_LE(server->GetWakeCount() - before, 5u);
    std::vector<uint8_t> got(sent.size());
    ASSERT_EQ(static_cast<int>(got.size()), peer.ReceiveExact(got.data(), got.size()));
    EXPECT_TRUE(got == sent);
    EXPECT_FALSE(server->IsDropped());
}

// Reads that find the socket emptied by the one before them wait for the
// system's notice instead of asking first: bytes that came before such a
// read, bytes that come while it waits and bytes left over by a read that
// took only part are all read at once, in order. The connection's reads
// give up after 3 s, so a notice that is missed shows as a failed read.
TEST(RelayConnection, ReadsAfterOneThatEmptiedTheSocketMissNoBytes)
{
    SmallBufferConnection connection;
    ASSERT_NO_FATAL_FAILURE(connection.Open());
    VSocket& peer = connection.peer;
    VSocket* server = connection.server.get();
    // A read that missed its notice sleeps its whole wait (30 s) before it
    // looks again: far beyond what a busy machine adds to a 100 ms step.
    server->SetTimeouts(60000, 0);

    struct Step
    {
        size_t before; // bytes the peer sends before the read
        size_t during; // bytes it sends 100 ms into the read
        size_t ask;    // bytes the read asks for
        bool exact;    // ReceiveExact, else ReceiveSome
        size_t expect; // bytes the read gives
    };
    const Step steps[] = {
        {10, 0, 100, false, 10}, // takes all: the socket is empty
        {7, 0, 100, false, 7},   // came before the read
        {0, 5, 100, false, 5},   // comes while the read waits
        {10, 0, 4, false, 4},    // takes part ...
        {0, 0, 100, false, 6},   // ... and the rest is there
        {4, 8, 12, true, 12},    // an exact read over two arrivals
        {0, 3, 100, false, 3},
    };
    uint8_t next = 1;
    uint8_t expected = 1;
    auto make = [&next](size_t count) {
        std::vector<uint8_t> bytes(count);
        for (uint8_t& b : bytes)
            b = next++;
        return bytes;
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& step = steps[i];
        const std::vector<uint8_t> before = make(step.before);
        const std::vector<uint8_t> during = make(step.during);
        if (!before.empty()) {
            ASSERT_TRUE(peer.SendNow(before.data(), before.size())) << "step " << i;
            Sleep(50);
        }
        std::thread late;
        if (!during.empty()) {
            late = std::thread([&peer, &during] {
                Sleep(100);
                peer.SendNow(during.data(), during.size());
            });
        }
        std::vector<uint8_t> got(step.ask);
        const DWORD start = GetTickCount();
        const int n = step.exact ? server->ReceiveExact(got.data(), got.size())
                                 : server->ReceiveSome(got.data(), got.size());
        EXPECT_LT(GetTickCount() - start, 20000u) << "step " << i;
        EXPECT_EQ(static_cast<int>(step.expect), n) << "step " << i;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(expected++, got[static_cast<size_t>(k)]) << "step " << i;
        if (late.joinable())
            late.join();
    }
}
