#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "RelayBudget.h"
#include "RelayTestFixture.h"

namespace {
// A hostile source with listeners that never read: the server's memory stays
// within its bound, the listeners that would pass it are dropped, and other
// conferences go on.
TEST_F(RelayTest, QueuedBytesOfTheWholeServerStayWithinTheBound)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096;
    limits.maxQueuedBytes = 1u << 20;
    limits.maxTotalQueuedBytes = 3u << 20;
    StartServer(limits);
    auto reader = Join(RELAY_ROLE_LISTENER, 2, 2);
    auto otherSource = Join(RELAY_ROLE_SOURCE, 2, 2);
    StartStream(*otherSource, *reader);
    std::vector<std::unique_ptr<RelayPeer>> stalled;
    for (int i = 0; i < 12; ++i)
        stalled.push_back(Join(RELAY_ROLE_LISTENER, 1, 1, 4096));
    auto source = Join(RELAY_ROLE_SOURCE, 1, 1);
    ASSERT_TRUE(source->Send(Msg::StreamHeader(0x42)));
    size_t most = 0;
    for (uint8_t i = 0; i < 48; ++i) { // 3 MB to each of 12 listeners
        if (!source->Send(Msg::Data(i, 65536)))
            break;
        most = std::max(most, m_server->GetQueuedBytes());
    }
    Sleep(100);
    most = std::max(most, m_server->GetQueuedBytes());
    printf("most bytes queued at once: %u\n", static_cast<unsigned>(most));
    EXPECT_LE(most, limits.maxTotalQueuedBytes);
    int dropped = 0;
    for (auto& l : stalled)
        dropped += l->SeesClose() ? 1 : 0;
    EXPECT_GE(dropped, 9) << "listeners beyond the bound must go";
    Bytes got;
    ASSERT_TRUE(otherSource->Send(Msg::Data(7)));
    ASSERT_TRUE(reader->Read(got));
    EXPECT_EQ(Msg::Data(7), got);
}

// Many listeners of one conference that never read, together enough to fill
// the server's whole bound: each is charged for its own backlog and dropped,
// and is let go at once. The listener of that conference that reads, the
// other conference and new joins go on as if they were not there.
TEST_F(RelayTest, ListenersThatNeverReadLoseOnlyThemselves)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096;
    limits.maxConnections = 64;
    limits.maxQueuedBytes = 1u << 20;
    limits.maxTotalQueuedBytes = 4u << 20; // 32 KB owned by each, 2 MB shared
    StartServer(limits);
    auto reader = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto otherReader = Join(RELAY_ROLE_LISTENER, 2, 2);
    auto otherSource = Join(RELAY_ROLE_SOURCE, 2, 2);
    StartStream(*otherSource, *otherReader, 0x24);
    const int kStalled = 40;
    std::vector<std::unique_ptr<RelayPeer>> stalled;
    for (int i = 0; i < kStalled; ++i)
        stalled.push_back(Join(RELAY_ROLE_LISTENER, 1, 1, 4096));
    auto source = Join(RELAY_ROLE_SOURCE, 1, 1);
    ASSERT_NO_FATAL_FAILURE(StartStream(*source, *reader));

    // 1152 KB to each of 40 listeners: more than one may hold, and eleven
    // times the whole bound.
    size_t most = 0;
    Bytes got;
    for (uint8_t i = 0; i < 72; ++i) {
        ASSERT_TRUE(source->Send(Msg::Data(i, 16384)));
        ASSERT_TRUE(otherSource->Send(Msg::Data(i)));
        most = std::max(most, m_server->GetQueuedBytes());
        ASSERT_TRUE(reader->Read(got)) << "message " << int(i);
        ASSERT_EQ(Msg::Data(i, 16384), got);
        ASSERT_TRUE(otherReader->Read(got)) << "message " << int(i);
        ASSERT_EQ(Msg::Data(i), got);
        most = std::max(most, m_server->GetQueuedBytes());
    }
    EXPECT_LE(most, limits.maxTotalQueuedBytes);
    int dropped = 0;
    for (auto& l : stalled)
        dropped += l->SeesClose() ? 1 : 0;
    EXPECT_EQ(kStalled, dropped);

    // The dropped ones are let go now, not at their connection's next
    // notice: their places are free for new joins.
    const uint32_t kept = 4;
    for (DWORD start = GetTickCount();
         m_server->GetConnectionCount() > kept && GetTickCount() - start < 60000;)
        Sleep(20);
    EXPECT_EQ(kept, m_server->GetConnectionCount());
    EXPECT_EQ(0u, m_server->GetPooledBytes());
    auto late = Join(RELAY_ROLE_LISTENER, 2, 2);
    ASSERT_TRUE(late->Read(got));
    EXPECT_EQ(Msg::StreamHeader(0x24), got);
    ASSERT_TRUE(otherSource->Send(Msg::Data(99)));
    for (RelayPeer* l : {otherReader.get(), late.get()}) {
        ASSERT_TRUE(l->Read(got));
        EXPECT_EQ(Msg::Data(99), got);
    }
}

// Four connections on a 4096-byte bound: 512 owned by each, 2048 shared.
// Whatever the others hold, a connection within its own part always gets
// its bytes; the one that lags pays, and all together never pass the bound.
TEST(RelayBudget, EachConnectionOwnsItsPartAndOnlyLaggardsShareThePool)
{
    RelayBudget budget;
    budget.SetLimits(4096, 4);
    ASSERT_EQ(512u, budget.GetOwnPart());
    // A laggard takes its own part and the whole pool.
    EXPECT_TRUE(budget.Take(0, 512));
    EXPECT_EQ(0u, budget.GetPooledBytes());
    EXPECT_TRUE(budget.Take(512, 2048));
    EXPECT_EQ(2048u, budget.GetPooledBytes());
    EXPECT_FALSE(budget.Take(2560, 1));
    EXPECT_EQ(1u, budget.GetRefusedCount());
    // The others still fill their own parts, and not one byte beyond.
    for (int other = 0; other < 3; ++other) {
        EXPECT_TRUE(budget.Take(0, 500));
        EXPECT_TRUE(budget.Take(500, 12));
        EXPECT_FALSE(budget.Take(512, 1));
    }
    EXPECT_EQ(4096u, budget.GetQueuedBytes());
    // Bytes sent give back the pool first.
    budget.Give(2560, 100);
    EXPECT_EQ(1948u, budget.GetPooledBytes());
    budget.Give(2460, 2460);
    EXPECT_EQ(0u, budget.GetPooledBytes());
    EXPECT_EQ(3u * 512, budget.GetQueuedBytes());
}
} // namespace
