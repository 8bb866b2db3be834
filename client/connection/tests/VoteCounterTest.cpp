#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CVoteCounter.h"
#include "MeetingState.h"

namespace {

MEETING_STATE Vote(const char* title)
{
    MEETING_STATE s;
    CMeetingState::Reset(s);
    strcpy(s.title, title);
    strcpy(s.initiator, "host");
    strcpy(s.items[0], "yes");
    strcpy(s.items[1], "no");
    strcpy(s.items[2], "later");
    s.counts[0] = s.counts[1] = s.counts[2] = 0;
    s.startTime = 1000;
    return s;
}

std::vector<uint8_t> Bytes(const MEETING_STATE& s)
{
    std::vector<uint8_t> out(MEETING_STATE_SIZE);
    CMeetingState::Write(s, out.data(), out.size());
    return out;
}

MEETING_STATE State(const std::vector<uint8_t>& bytes)
{
    MEETING_STATE s;
    CMeetingState::Read(bytes.data(), bytes.size(), s);
    return s;
}

MEETING_STATE Cast(MEETING_STATE s, std::vector<uint32_t> items)
{
    CMeetingState::CastVote(s, items);
    return s;
}

// The room as the server keeps it: the stored record and what it sent whom.
struct Room
{
    CVoteCounter votes;
    std::vector<uint8_t> stored = Bytes(Vote(""));

    void Change(uint32_t user, const MEETING_STATE& record)
    {
        stored = votes.Take(user, stored, Bytes(record));
    }
    void SendAll(std::vector<uint32_t> users)
    {
        for (uint32_t u : users)
            votes.Sent(u, stored);
    }
    std::vector<uint32_t> Counts() const
    {
        const MEETING_STATE s = State(stored);
        return {s.counts[0], s.counts[1], s.counts[2]};
    }
};

} // namespace

// Three participants cast at one moment, each on the record they were sent:
// every choice counts, once per participant; a vote started anew counts from
// zero; a cast for a vote that has gone changes nothing.
TEST(VoteCounter, ConcurrentCastsAllCountAndEachParticipantOnce)
{
    Room room;
    const MEETING_STATE vote = Vote("Lunch");
    room.Change(1, vote);
    room.SendAll({1, 2, 3});
    // All three built on the same record, the server takes them in turn and
    // sends each result out before the next arrives: the later voters had
    // not taken it yet.
    room.Change(1, Cast(vote, {0}));
    room.SendAll({1, 2, 3});
    room.Change(2, Cast(vote, {0}));
    room.SendAll({1, 2, 3});
    room.Change(3, Cast(vote, {2}));
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 1}), room.Counts());
    room.SendAll({1, 2, 3});
    // Two items raised at once are no vote.
    room.Change(4, Cast(State(room.stored), {0, 1}));
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 1}), room.Counts());
    // One built on the newest record counts too.
    room.Change(5, Cast(State(room.stored), {1}));
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 1}), room.Counts());
    room.SendAll({1, 2, 3, 4, 5});
    // A second cast of the same participant, on the new record: not counted.
    room.Change(2, Cast(State(room.stored), {1}));
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 1}), room.Counts());
    // A bulletin written meanwhile on an older record keeps the counts.
    MEETING_STATE bulletin = vote;
    strcpy(bulletin.bulletin, "five o'clock");
    room.Change(1, bulletin);
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 1}), room.Counts());
    EXPECT_STREQ("five o'clock", State(room.stored).bulletin);

    // A new vote starts from its own counts; a cast built on the old vote
    // changes neither.
    const MEETING_STATE next = Vote("Dinner");
    room.Change(1, next);
    room.Change(3, Cast(vote, {0}));
    EXPECT_STREQ("Dinner", State(room.stored).title);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), room.Counts());
    EXPECT_STREQ("five o'clock", State(room.stored).bulletin);
    room.SendAll({1, 2, 3});
    room.Change(2, Cast(next, {2}));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 1}), room.Counts());

    // Deleting the vote takes it away whole.
    MEETING_STATE deleted = State(room.stored);
    deleted.title[0] = 0;
    room.Change(1, deleted);
    EXPECT_FALSE(CMeetingState::HasVote(State(room.stored)));
    EXPECT_TRUE(room.votes.Voters().empty());
    // Values the sender was never sent are his changes; others are stale.
    room.SendAll({1, 2, 3});
    MEETING_STATE stale = State(room.stored);
    strcpy(stale.bulletin, "");
    room.Change(2, stale);
    EXPECT_STREQ("five o'clock", State(room.stored).bulletin);
}
