#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "MeetingState.h"

// The room's meeting-state record as participants change it, whole records
// (4357) each built on one of the records this server sent its sender (his
// client may not have taken the newest yet). A participant casts his vote
// by sending such a record with the count of his one choice raised by one:
// that raise is added to the counts stored now, so that votes cast at one
// moment are all counted, once per participant and vote. The bulletin and
// the switches take what the sender changed (values he was never sent); a
// vote is started or deleted whole.
class CVoteCounter
{
public:
    // The record to store and send for a 4357 from userId; stored and
    // incoming are whole 1392-byte records.
    std::vector<uint8_t> Take(uint32_t userId, const std::vector<uint8_t>& stored,
                              const std::vector<uint8_t>& incoming);
    // A record was sent to the participant: what his next change builds on.
    void Sent(uint32_t userId, const std::vector<uint8_t>& record);
    // The participant left.
    void Forget(uint32_t userId);
    // The participants who cast in the current vote.
    const std::set<uint32_t>& Voters() const { return m_voters; }

private:
    enum : size_t { kRemembered = 64 };
    // The records sent to each participant lately, oldest first.
    std::map<uint32_t, std::deque<MEETING_STATE>> m_sent;
    std::set<uint32_t> m_voters;
};
