#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RelayTestFixture.h"

namespace {
TEST_F(RelayTest, StreamHeaderIsStoredPatchedAndReplayedToLateListeners)
{
    StartServer();
    auto early = Join(RELAY_ROLE_LISTENER, 3, 3);
    auto source = Join(RELAY_ROLE_SOURCE, 3, 3);
    // The early listener gets nothing before the header, then the header itself.
    EXPECT_TRUE(early->Quiet(50));
    StartStream(*source, *early, 0x42);

    // A second header is relayed but not stored.
    ASSERT_TRUE(source->Send(Msg::StreamHeader(0x77)));
    ASSERT_TRUE(source->Send(Msg::Newbuf()));
    ASSERT_TRUE(source->Send(Msg::ValueMarker(0xA1A2, 0xB1B2)));
    ASSERT_TRUE(source->Send(Msg::Format(0xCC)));
    // A value marker that does not follow a newbuf changes nothing.
    ASSERT_TRUE(source->Send(Msg::ValueMarker(0x0101, 0x0202)));
    Bytes got;
    for (const Bytes& expected :
         {Msg::StreamHeader(0x77), Msg::Newbuf(), Msg::ValueMarker(0xA1A2, 0xB1B2),
          Msg::Format(0xCC), Msg::ValueMarker(0x0101, 0x0202)}) {
        ASSERT_TRUE(early->Read(got));
        EXPECT_EQ(expected, got); // forwarded unchanged
    }

    auto late = Join(RELAY_ROLE_LISTENER, 3, 3);
    ASSERT_TRUE(late->Read(got));
    Bytes header = Msg::StreamHeader(0x42);
    header[6] = 0xA2;
    header[7] = 0xA1; // A
    header[8] = 0xB2;
    header[9] = 0xB1; // B
    memset(header.data() + 10, 0xCC, 16);
    EXPECT_EQ(header, got);
    ASSERT_TRUE(source->Send(Msg::Data(1)));
    ASSERT_TRUE(late->Read(got));
    EXPECT_EQ(Msg::Data(1), got);
}

TEST_F(RelayTest, SourceMustOpenWithItsStreamHeader)
{
    StartServer();
    const Bytes openers[] = {Msg::Data(1), Msg::Format(1), Msg::Newbuf(), Msg::Raw({})};
    for (const Bytes& opener : openers) {
        SCOPED_TRACE(opener.size());
        auto listener = Join(RELAY_ROLE_LISTENER, 4, 4);
        auto source = Join(RELAY_ROLE_SOURCE, 4, 4);
        ASSERT_TRUE(source->Send(opener));
        EXPECT_TRUE(source->SeesClose());
        EXPECT_TRUE(listener->SeesClose()); // the conference loses its listeners
    }
}

TEST_F(RelayTest, SecondSourceReplacesFirstAndDropsListeners)
{
    StartServer();
    auto listener = Join(RELAY_ROLE_LISTENER, 9, 1);
    auto first = Join(RELAY_ROLE_SOURCE, 9, 1);
    StartStream(*first, *listener);
    auto second = Join(RELAY_ROLE_SOURCE, 9, 1);
    EXPECT_TRUE(first->SeesClose());
    EXPECT_TRUE(listener->SeesClose());

    // The new source starts a fresh stream: no stored header for newcomers.
    auto newcomer = Join(RELAY_ROLE_LISTENER, 9, 1);
    EXPECT_TRUE(newcomer->Quiet(50));
    StartStream(*second, *newcomer, 0x99);
}

TEST_F(RelayTest, SourceLostDuringABurstDoesNotHoldBackTheNext)
{
    StartServer();
    auto listener = Join(RELAY_ROLE_LISTENER, 9, 1);
    auto first = Join(RELAY_ROLE_SOURCE, 9, 1);
    StartStream(*first, *listener);
    ASSERT_TRUE(first->Send(Msg::Update())); // a burst that never ends
    Bytes got;
    ASSERT_TRUE(listener->Read(got));
    first->Close();
    EXPECT_TRUE(listener->SeesClose());

    auto next = Join(RELAY_ROLE_LISTENER, 9, 1);
    auto second = Join(RELAY_ROLE_SOURCE, 9, 1);
    StartStream(*second, *next, 0x31);
}

TEST_F(RelayTest, ListenerMessagesGoToTheSourceUnchanged)
{
    StartServer();
    auto listener = Join(RELAY_ROLE_LISTENER, 2, 2);
    auto source = Join(RELAY_ROLE_SOURCE, 2, 2);
    StartStream(*source, *listener);
    const Bytes notes[] = {Msg::Data(7, 100), Msg::Raw({}),
                           Msg::Sized(16, 3)}; // last: no refresh tag
    for (const Bytes& note : notes) {
        ASSERT_TRUE(listener->Send(note));
        Bytes got;
        ASSERT_TRUE(source->Read(got));
        EXPECT_EQ(note, got);
    }
}

TEST_F(RelayTest, ListenerWithoutSourceIsRemovedOnlyForNonRefreshMessages)
{
    StartServer();
    auto listener = Join(RELAY_ROLE_LISTENER, 2, 2);
    ASSERT_TRUE(listener->Send(Msg::Refresh(1)));
    EXPECT_TRUE(listener->Quiet(100));
    ASSERT_TRUE(listener->Send(Msg::Data(1)));
    EXPECT_TRUE(listener->SeesClose());
}

TEST_F(RelayTest, RefreshRequestsAreMergedAndPaced)
{
    StartServer();
    auto l1 = Join(RELAY_ROLE_LISTENER, 6, 6);
    auto l2 = Join(RELAY_ROLE_LISTENER, 6, 6);
    auto source = Join(RELAY_ROLE_SOURCE, 6, 6);
    StartStream(*source, *l1);
    Bytes got;
    ASSERT_TRUE(l2->Read(got));
    ASSERT_TRUE(source->Send(Msg::Newbuf()));
    ASSERT_TRUE(source->Send(Msg::ValueMarker(0x0A0B, 0x0C0D)));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(l1->Read(got));
        ASSERT_TRUE(l2->Read(got));
    }
    Bytes flag0(16), flag1(16);
    RelayMessage::BuildRefresh(flag0.data(), 16, 0, 0x0A0B, 0x0C0D);
    RelayMessage::BuildRefresh(flag1.data(), 16, 1, 0x0A0B, 0x0C0D);

    // The first request goes out at once, with the stream's A and B.
    ASSERT_TRUE(l1->Send(Msg::Refresh(1)));
    ASSERT_TRUE(source->Read(got));
    EXPECT_EQ(flag1, got);

    // Then one request of two listeners waits; the second completes it.
    ASSERT_TRUE(l1->Send(Msg::Refresh(1)));
    EXPECT_TRUE(source->Quiet(100));
    ASSERT_TRUE(l2->Send(Msg::Refresh(1)));
    ASSERT_TRUE(source->Read(got));
    EXPECT_EQ(flag1, got);

    // A flag-0 request waits for the clock, and any flag 0 wins the merge.
    ASSERT_TRUE(l1->Send(Msg::Refresh(0)));
    EXPECT_TRUE(source->Quiet(100));
    Tick();
    ASSERT_TRUE(source->Read(got));
    EXPECT_EQ(flag0, got);
    EXPECT_TRUE(source->Quiet(50)); // merged into one
}

TEST_F(RelayTest, BurstEndReleasesAPendingRefreshOnTheNextTick)
{
    StartServer();
    auto l1 = Join(RELAY_ROLE_LISTENER, 6, 6);
    auto l2 = Join(RELAY_ROLE_LISTENER, 6, 6);
    auto source = Join(RELAY_ROLE_SOURCE, 6, 6);
    StartStream(*source, *l1);
    Bytes got;
    ASSERT_TRUE(l2->Read(got));
    ASSERT_TRUE(l1->Send(Msg::Refresh(1))); // first goes out at once
    ASSERT_TRUE(source->Read(got));
    ASSERT_TRUE(l1->Send(Msg::Refresh(1)));
    EXPECT_TRUE(source->Quiet(50));
    Tick();
    EXPECT_TRUE(source->Quiet(100)); // a tick alone is not enough
    ASSERT_TRUE(source->Send(Msg::Update()));
    ASSERT_TRUE(source->Send(Msg::BurstEnd()));
    ASSERT_TRUE(source->Read(got));
    EXPECT_EQ(3, got[4]);
    EXPECT_EQ(1, got[5]);
}

TEST_F(RelayTest, BurstSkipsAListenerThatIsFarBehind)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096; // the queue, not the system, holds the backlog
    std::unique_ptr<RelayPeer> reader, stalled, source;
    ASSERT_NO_FATAL_FAILURE(StartStalledStream(limits, reader, stalled, source));

    std::vector<Bytes> before, after;
    for (uint8_t i = 0; i < 24; ++i)
        before.push_back(Msg::Data(i, 16384));
    const std::vector<Bytes> burst = {Msg::Update(), Msg::Data(100), Msg::Data(101),
                                      Msg::BurstEnd()};
    after.push_back(Msg::Data(200));

    Bytes got;
    for (const Bytes& m : before)
        ASSERT_TRUE(source->Send(m));
    for (const Bytes& m : before) { // every copy is queued once the reader has it
        ASSERT_TRUE(reader->Read(got));
        ASSERT_EQ(m, got);
    }
    for (const Bytes& m : burst)
        ASSERT_TRUE(source->Send(m));
    ASSERT_TRUE(source->Send(after[0]));
    for (const Bytes& m : burst) {
        ASSERT_TRUE(reader->Read(got));
        EXPECT_EQ(m, got);
    }
    ASSERT_TRUE(reader->Read(got));
    EXPECT_EQ(after[0], got);

    // The stalled listener catches up: the backlog, then the stream after the burst.
    ASSERT_TRUE(stalled->Read(got));
    EXPECT_EQ(Msg::StreamHeader(0x42), got);
    for (const Bytes& m : before) {
        ASSERT_TRUE(stalled->Read(got));
        ASSERT_EQ(m, got);
    }
    ASSERT_TRUE(stalled->Read(got));
    EXPECT_EQ(after[0], got);
}

TEST_F(RelayTest, ListenerThatStopsReadingIsDroppedAtTheQueueCap)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096;
    limits.maxQueuedBytes = 256 * 1024;
    std::unique_ptr<RelayPeer> reader, stalled, source;
    ASSERT_NO_FATAL_FAILURE(StartStalledStream(limits, reader, stalled, source));
    Bytes got;
    for (uint8_t i = 0; i < 64; ++i) { // 1 MB, four times the cap
        ASSERT_TRUE(source->Send(Msg::Data(i, 16384)));
        ASSERT_TRUE(reader->Read(got));
        ASSERT_EQ(Msg::Data(i, 16384), got);
    }
    EXPECT_TRUE(stalled->SeesClose());
    // The stream goes on for the others.
    ASSERT_TRUE(source->Send(Msg::Data(1)));
    ASSERT_TRUE(reader->Read(got));
    EXPECT_EQ(Msg::Data(1), got);
}

TEST_F(RelayTest, ListenerThatFloodsASlowSourceIsDropped)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096;
    limits.maxQueuedBytes = 256 * 1024;
    StartServer(limits);
    auto flooder = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto other = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto source = Join(RELAY_ROLE_SOURCE, 1, 1, 4096); // never reads
    StartStream(*source, *flooder);
    Bytes got;
    ASSERT_TRUE(other->Read(got));
    for (uint8_t i = 0; i < 64; ++i) {
        if (!flooder->Send(Msg::Data(i, 16384)))
            break; // already dropped
    }
    EXPECT_TRUE(flooder->SeesClose());
    // The source and the other listener stay.
    ASSERT_TRUE(source->Send(Msg::Data(1)));
    ASSERT_TRUE(other->Read(got));
    EXPECT_EQ(Msg::Data(1), got);
}

TEST_F(RelayTest, UnreadableLengthsCloseOnlyThatConnection)
{
    RELAY_LIMITS limits;
    limits.maxPayload = 65536;
    StartServer(limits);
    const uint32_t lengths[] = {0xFFFFFFFFu, 0xFFFFFFFCu, 0x80000000u, 65537u};
    for (uint32_t length : lengths) {
        SCOPED_TRACE(length);
        auto listener = Join(RELAY_ROLE_LISTENER, 1, 1);
        auto source = Join(RELAY_ROLE_SOURCE, 1, 1);
        StartStream(*source, *listener);

        // From a listener: that listener goes, the stream stays.
        auto bad = Join(RELAY_ROLE_LISTENER, 1, 1);
        Bytes got;
        ASSERT_TRUE(bad->Read(got)); // stored header
        Bytes head(4);
        WireWriter(head.data(), 4).U32(length);
        ASSERT_TRUE(bad->Send(head));
        EXPECT_TRUE(bad->SeesClose());
        ASSERT_TRUE(source->Send(Msg::Data(3)));
        ASSERT_TRUE(listener->Read(got));
        EXPECT_EQ(Msg::Data(3), got);

        // From the source: the source goes, with its listeners.
        ASSERT_TRUE(source->Send(head));
        EXPECT_TRUE(source->SeesClose());
        EXPECT_TRUE(listener->SeesClose());
    }
    // The largest allowed message still passes, and an empty one too.
    auto listener = Join(RELAY_ROLE_LISTENER, 1, 1);
    auto source = Join(RELAY_ROLE_SOURCE, 1, 1);
    StartStream(*source, *listener);
    for (const Bytes& m : {Msg::Data(9, 65536 + 4), Msg::Raw({})}) {
        ASSERT_TRUE(source->Send(m));
        Bytes got;
        ASSERT_TRUE(listener->Read(got));
        EXPECT_EQ(m, got);
    }
}

// Messages that reach the relay in one piece, or split anywhere, are
// relayed as they were sent, each one whole and in order; the stream state
// they change is that of each message in turn.
TEST_F(RelayTest, MessagesThatArriveTogetherOrSplitAreRelayedWholeAndInOrder)
{
    StartServer();
    auto listener = Join(RELAY_ROLE_LISTENER, 6, 6);
    auto source = Join(RELAY_ROLE_SOURCE, 6, 6);
    StartStream(*source, *listener);

    // Several messages in one write, one larger than the receive buffer,
    // and one whose length field and payload come in separate writes.
    const std::vector<Bytes> messages = {
        Msg::Data(1),      Msg::Newbuf(),       Msg::ValueMarker(0xA1A2, 0xB1B2),
        Msg::Format(0xCC), Msg::Data(2, 40000), Msg::Raw({}),
        Msg::Data(3),      Msg::Data(4, 5000),  Msg::Data(5)};
    Bytes together;
    for (const Bytes& m : messages)
        together.insert(together.end(), m.begin(), m.end());
    const size_t splits[] = {together.size() - 2, together.size() - 64 - 1, 6, 3};
    for (size_t split : splits) {
        SCOPED_TRACE(split);
        ASSERT_TRUE(source->Send(Bytes(together.begin(), together.begin() + split)));
        EXPECT_TRUE(source->Quiet(50)); // read apart from the rest
        ASSERT_TRUE(source->Send(Bytes(together.begin() + split, together.end())));
        Bytes got;
        for (const Bytes& expected : messages) {
            ASSERT_TRUE(listener->Read(got));
            ASSERT_EQ(expected, got);
        }
    }
    // The value marker and the format of a batch patch the stored header.
    auto late = Join(RELAY_ROLE_LISTENER, 6, 6);
    Bytes got;
    ASSERT_TRUE(late->Read(got));
    Bytes header = Msg::StreamHeader(0x42);
    header[6] = 0xA2;
    header[7] = 0xA1;
    header[8] = 0xB2;
    header[9] = 0xB1;
    memset(header.data() + 10, 0xCC, 16);
    EXPECT_EQ(header, got);

    // A listener's messages in one write are each handled: both notes go
    // to the source, and the refresh request between them too.
    const Bytes notes = Msg::Data(7);
    Bytes batch = notes;
    const Bytes refresh = Msg::Refresh(1);
    batch.insert(batch.end(), refresh.begin(), refresh.end());
    const Bytes last = Msg::Data(8);
    batch.insert(batch.end(), last.begin(), last.end());
    ASSERT_TRUE(late->Send(batch));
    // The request goes out from the conference's own thread, so it may
    // come before, between or after the notes.
    std::vector<Bytes> passed;
    int requests = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(source->Read(got));
        if (got.size() == 16 && got[4] == RELAY_KIND_REFRESH)
            ++requests;
        else
            passed.push_back(got);
    }
    EXPECT_EQ(1, requests);
    EXPECT_EQ((std::vector<Bytes>{notes, last}), passed);
}

// A burst and what follows it, read by the relay in one piece: the burst
// goes to the listeners near the front only, the stream after its end to
// every listener again.
TEST_F(RelayTest, BurstReadInOnePieceStillSkipsAListenerFarBehind)
{
    RELAY_LIMITS limits;
    limits.sendBufferBytes = 4096;
    std::unique_ptr<RelayPeer> reader, stalled, source;
    ASSERT_NO_FATAL_FAILURE(StartStalledStream(limits, reader, stalled, source));
    Bytes got;
    std::vector<Bytes> before;
    for (uint8_t i = 0; i < 24; ++i) {
        before.push_back(Msg::Data(i, 16384));
        ASSERT_TRUE(source->Send(before.back()));
        ASSERT_TRUE(reader->Read(got));
        ASSERT_EQ(before.back(), got);
    }
    const std::vector<Bytes> lead = {Msg::Data(99)};
    const std::vector<Bytes> burst = {Msg::Update(), Msg::Data(100), Msg::Data(101),
                                      Msg::BurstEnd()};
    const std::vector<Bytes> after = {Msg::Data(200), Msg::Data(201)};
    Bytes together;
    for (const auto* part : {&lead, &burst, &after})
        for (const Bytes& m : *part)
            together.insert(together.end(), m.begin(), m.end());
    ASSERT_TRUE(source->Send(together));
    for (const auto* part : {&lead, &burst, &after}) {
        for (const Bytes& m : *part) {
            ASSERT_TRUE(reader->Read(got));
            EXPECT_EQ(m, got);
        }
    }
    ASSERT_TRUE(stalled->Read(got));
    EXPECT_EQ(Msg::StreamHeader(0x42), got);
    for (const Bytes& m : before) {
        ASSERT_TRUE(stalled->Read(got));
        ASSERT_EQ(m, got);
    }
    for (const auto* part : {&lead, &after}) {
        for (const Bytes& m : *part) {
            ASSERT_TRUE(stalled->Read(got));
            EXPECT_EQ(m, got);
        }
    }
    EXPECT_TRUE(stalled->Quiet(50));
}
} // namespace
