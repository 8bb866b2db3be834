#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CConference.h"
#include "CListenThread.h"
#include "CReferenceClock.h"
#include "CRelayServer.h"
#include "CTickThread.h"
#include "RelayPeer.h"
#include "RelayTestFixture.h"

namespace {
TEST_F(RelayTest, JoinAnswersByRoleAndKey)
{
    StartServer();
    auto first = Join(RELAY_ROLE_LISTENER, 5, 7);

    struct Case
    {
        uint32_t role, id, key;
        int answer; // -1: closed without an answer
    } cases[] = {
        {0, 6, 1, RELAY_ANSWER_ACCEPTED},     // source of a new conference
        {1, 5, 7, RELAY_ANSWER_ACCEPTED},     // listener with the right key
        {0x101, 5, 7, RELAY_ANSWER_ACCEPTED}, // only the low byte is the role
        {1, 5, 9, RELAY_ANSWER_REFUSED},      // wrong key
        {0, 5, 9, RELAY_ANSWER_REFUSED},
        {2, 5, 7, -1}, // bad role
        {0xFF, 8, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " id " << c.id << " key " << c.key);
        RelayPeer peer(m_port);
        EXPECT_EQ(c.answer, peer.Join(c.role, c.id, c.key));
        if (c.answer != RELAY_ANSWER_ACCEPTED) {
            EXPECT_TRUE(peer.SeesClose());
        }
    }
    // A bad role creates no conference.
    EXPECT_EQ(2u, m_server->GetConferenceCount());
}

TEST_F(RelayTest, SilentJoinTimesOutAndServerGoesOn)
{
    RELAY_LIMITS limits;
    limits.joinTimeoutMs = 200;
    StartServer(limits);
    RelayPeer silent(m_port);
    ASSERT_TRUE(silent.Send(Bytes(8, 0))); // half a join head
    EXPECT_TRUE(silent.SeesClose(2000));
    auto late = Join(RELAY_ROLE_LISTENER, 1, 1);
    EXPECT_TRUE(late->Quiet(50));
}

TEST_F(RelayTest, ConferenceCountIsCappedAndEmptyOnesMakeRoom)
{
    RELAY_LIMITS limits;
    limits.maxConferences = 2;
    StartServer(limits);
    auto a = Join(RELAY_ROLE_SOURCE, 1, 1);
    auto b = Join(RELAY_ROLE_LISTENER, 2, 2);
    RelayPeer refused(m_port);
    EXPECT_EQ(static_cast<int>(RELAY_ANSWER_REFUSED), refused.Join(RELAY_ROLE_SOURCE, 3, 3));
    EXPECT_TRUE(refused.SeesClose());

    // Conference 2 empties (its listener leaves) and is ended to make room.
    ASSERT_TRUE(b->Send(Msg::Data(1))); // no source: removed
    EXPECT_TRUE(b->SeesClose());
    DWORD start = GetTickCount();
    std::unique_ptr<RelayPeer> c;
    int answer = -1;
    while (answer != static_cast<int>(RELAY_ANSWER_ACCEPTED) && GetTickCount() - start < 60000) {
        c.reset(new RelayPeer(m_port));
        answer = c->Join(RELAY_ROLE_SOURCE, 3, 3);
    }
    EXPECT_EQ(static_cast<int>(RELAY_ANSWER_ACCEPTED), answer);
    EXPECT_EQ(2u, m_server->GetConferenceCount());
    // Conference 1 kept its key.
    RelayPeer wrong(m_port);
    EXPECT_EQ(static_cast<int>(RELAY_ANSWER_REFUSED), wrong.Join(RELAY_ROLE_LISTENER, 1, 5));
}

TEST_F(RelayTest, CloseDisconnectsEveryPeer)
{
    // A join head awaited for a minute: a close that waited for it would
    // take that long, far beyond a busy machine's slowness.
    RELAY_LIMITS limits;
    limits.joinTimeoutMs = 60000;
    StartServer(limits);
    auto l1 = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto s1 = Join(RELAY_ROLE_SOURCE, 1, 1);
    auto l2 = Join(RELAY_ROLE_LISTENER, 2, 2);
    StartStream(*s1, *l1);
    RelayPeer halfJoined(m_port);
    ASSERT_TRUE(halfJoined.Send(Bytes(4, 0)));
    Sleep(50);
    DWORD start = GetTickCount();
    m_server->Close();
    EXPECT_LT(GetTickCount() - start, 30000u);
    for (RelayPeer* p : {l1.get(), s1.get(), l2.get(), &halfJoined})
        EXPECT_TRUE(p->SeesClose());
    RelayPeer after(m_port);
    EXPECT_FALSE(after.Connected());
}

TEST_F(RelayTest, SlowAndSilentJoinersDelayNoOtherJoin)
{
    RELAY_LIMITS limits;
    limits.joinTimeoutMs = 60000; // the join head is awaited for a minute
    StartServer(limits);
    std::vector<std::unique_ptr<RelayPeer>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.emplace_back(new RelayPeer(m_port));
        ASSERT_TRUE(slow.back()->Send(Bytes(static_cast<size_t>(i % 3) * 5, 1)));
    }
    Sleep(50);
    const DWORD start = GetTickCount();
    auto listener = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto source = Join(RELAY_ROLE_SOURCE, 1, 1);
    // Waiting behind even one slow joiner would take its whole minute; the
    // bound leaves a busy machine all the room it needs.
    EXPECT_LT(GetTickCount() - start, 30000u) << "a valid join waited for the slow ones";
    StartStream(*source, *listener);
}

TEST_F(RelayTest, ConnectionsBeyondTheServersBoundAreClosed)
{
    RELAY_LIMITS limits;
    limits.maxConnections = 4;
    StartServer(limits);
    std::vector<std::unique_ptr<RelayPeer>> peers;
    for (int i = 0; i < 4; ++i)
        peers.push_back(Join(RELAY_ROLE_LISTENER, 1, 1));
    RelayPeer extra(m_port);
    EXPECT_EQ(-1, extra.Join(RELAY_ROLE_LISTENER, 1, 1));
    EXPECT_EQ(4u, m_server->GetConnectionCount());
    // One leaves (no source: its message removes it), and the place is free again.
    ASSERT_TRUE(peers[0]->Send(Msg::Data(1)));
    EXPECT_TRUE(peers[0]->SeesClose());
    int answer = -1;
    const DWORD start = GetTickCount();
    while (answer != static_cast<int>(RELAY_ANSWER_ACCEPTED) && GetTickCount() - start < 60000) {
        RelayPeer again(m_port);
        answer = again.Join(RELAY_ROLE_LISTENER, 2, 2);
    }
    EXPECT_EQ(static_cast<int>(RELAY_ANSWER_ACCEPTED), answer);
}

// Conferences with nothing to do cost nothing: a source that sends
// nothing, a listener that asks nothing, and a conference of a lone
// listener whose refresh request cannot go anywhere leave their threads
// asleep, whatever time passes.
TEST_F(RelayTest, IdleConferencesLeaveTheirThreadsAsleep)
{
    StartServer();
    auto source = Join(RELAY_ROLE_SOURCE, 4, 4);
    auto listener = Join(RELAY_ROLE_LISTENER, 4, 4);
    auto alone = Join(RELAY_ROLE_LISTENER, 5, 5);
    ASSERT_TRUE(alone->Send(Msg::Refresh(0)));
    EXPECT_TRUE(alone->Quiet(100));
    ASSERT_EQ(2u, m_server->GetConferenceCount());
    const uint32_t before = m_server->GetConferenceWakes();
    EXPECT_TRUE(listener->Quiet(300));
    // A thread that looked every few milliseconds would have woken dozens
    // of times by now, even on a loaded machine.
    EXPECT_LE(m_server->GetConferenceWakes() - before, 2u);
}

// A server that nobody joins leaves its listen thread asleep; connections
// that come all at once, each with its join head already sent, are all
// taken and answered at once.
TEST_F(RelayTest, ListenThreadSleepsUntilConnectionsComeAndTakesAllThatWait)
{
    StartServer();
    auto first = Join(RELAY_ROLE_LISTENER, 1, 1);
    // The idle thread sleeps through twenty ticks of a 100 ms reference: one
    // that looked every few tens of milliseconds would have woken about as
    // often as the reference ticked, one that sleeps wakes once a second.
    CReferenceClock reference(100);
    const uint32_t before = m_server->GetListenWakes();
    const uint32_t ticksBefore = reference.Ticks();
    ASSERT_TRUE(reference.Pass(20));
    const uint32_t wakes = m_server->GetListenWakes() - before;
    const uint32_t ticks = reference.Ticks() - ticksBefore;
    EXPECT_LE(wakes, 2 + ticks / 5) << ticks << " reference ticks";
    EXPECT_TRUE(first->Quiet(0));

    const uint32_t kPeers = 16;
    std::vector<std::unique_ptr<RelayPeer>> peers;
    for (uint32_t i = 0; i < kPeers; ++i) {
        peers.emplace_back(new RelayPeer(m_port));
        ASSERT_TRUE(peers.back()->Connected());
        ASSERT_TRUE(peers.back()->SendJoinHead(RELAY_ROLE_LISTENER, 2 + i % 2, 2 + i % 2));
    }
    const uint32_t answering = reference.Ticks();
    for (auto& peer : peers)
        EXPECT_EQ(static_cast<int>(RELAY_ANSWER_ACCEPTED), peer->ReadAnswer());
    // Taking one waiting connection per idle wake (a second each) would
    // last as long as ten reference ticks a peer; all are answered in well
    // under half of that.
    const uint32_t perIdleWake = CListenThread::IDLE_WAIT_MS / 100;
    EXPECT_LT(reference.Ticks() - answering, kPeers / 2 * perIdleWake);
}

// The production clock: every conference the limit allows can be open at
// once, as many as the server is made for.
TEST_F(RelayTest, AllSixtyFourConferencesRunOnTheServersOwnClock)
{
    RELAY_LIMITS limits;
    m_server.reset(new CRelayServer(limits, CTickThread::Factory(CConference::TICK_PERIOD_MS)));
    ASSERT_TRUE(m_server->Start(0));
    m_port = m_server->GetPort();
    std::vector<std::unique_ptr<RelayPeer>> sources;
    for (uint32_t id = 1; id <= limits.maxConferences; ++id) {
        sources.emplace_back(new RelayPeer(m_port));
        ASSERT_EQ(static_cast<int>(RELAY_ANSWER_ACCEPTED),
                  sources.back()->Join(RELAY_ROLE_SOURCE, id, id))
            << "conference " << id;
    }
    EXPECT_EQ(static_cast<size_t>(limits.maxConferences), m_server->GetConferenceCount());
    RelayPeer refused(m_port);
    EXPECT_EQ(static_cast<int>(RELAY_ANSWER_REFUSED), refused.Join(RELAY_ROLE_SOURCE, 999, 1));
    // The clock paces a refresh request of the last conference.
    auto listener = Join(RELAY_ROLE_LISTENER, limits.maxConferences, limits.maxConferences);
    StartStream(*sources.back(), *listener);
    ASSERT_TRUE(listener->Send(Msg::Refresh(1)));
    Bytes got;
    EXPECT_TRUE(sources.back()->Read(got));
}
} // namespace
