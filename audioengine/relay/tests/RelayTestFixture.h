#pragma once
// The relay server on a loopback port, its conferences ticked by hand, and
// the peers the tests join to it.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "CRelayServer.h"
#include "ManualTicks.h"
#include "RelayPeer.h"

class RelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    void TearDown() override
    {
        m_server.reset();
        WSACleanup();
    }

    void StartServer(const RELAY_LIMITS& limits = RELAY_LIMITS())
    {
        m_server.reset(new CRelayServer(limits, [this] {
            std::unique_ptr<ManualTicks> ticks(new ManualTicks());
            std::lock_guard<std::mutex> lock(m_ticksLock);
            m_ticks.push_back(ticks.get());
            return std::unique_ptr<ITickSource>(std::move(ticks));
        }));
        ASSERT_TRUE(m_server->Start(0));
        m_port = m_server->GetPort();
        ASSERT_NE(0, m_port);
    }

    // Fires the clock of every conference made so far.
    void Tick()
    {
        std::lock_guard<std::mutex> lock(m_ticksLock);
        for (ManualTicks* t : m_ticks)
            t->Fire();
    }

    std::unique_ptr<RelayPeer> Join(uint32_t role, uint32_t id, uint32_t key, int rcvbuf = 0)
    {
        std::unique_ptr<RelayPeer> peer(new RelayPeer(m_port, rcvbuf));
        EXPECT_TRUE(peer->Connected());
        EXPECT_EQ(static_cast<int>(RELAY_ANSWER_ACCEPTED), peer->Join(role, id, key));
        return peer;
    }

    // A source whose stream header is stored, with one listener that has
    // seen it; proves the relay is ready.
    void StartStream(RelayPeer& source, RelayPeer& listener, uint8_t fill = 0x42)
    {
        ASSERT_TRUE(source.Send(Msg::StreamHeader(fill)));
        Bytes got;
        ASSERT_TRUE(listener.Read(got));
        ASSERT_EQ(Msg::StreamHeader(fill), got);
    }

    // A stream of conference 1 with one listener that reads and one that
    // never does, whose small receive buffer leaves its backlog queued.
    void StartStalledStream(const RELAY_LIMITS& limits, std::unique_ptr<RelayPeer>& reader,
                            std::unique_ptr<RelayPeer>& stalled, std::unique_ptr<RelayPeer>& source)
    {
        StartServer(limits);
        reader = Join(RELAY_ROLE_LISTENER, 1, 1);
        stalled = Join(RELAY_ROLE_LISTENER, 1, 1, 4096);
        source = Join(RELAY_ROLE_SOURCE, 1, 1);
        StartStream(*source, *reader);
    }

    std::unique_ptr<CRelayServer> m_server;
    uint16_t m_port = 0;
    std::mutex m_ticksLock;
    std::vector<ManualTicks*> m_ticks;
};
