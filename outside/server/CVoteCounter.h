#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "MeetingState.h"

// The room's meeting-state record as participants change it, whole records
// (4357) each built on the record this server last sent its sender. A
// participant casts a vote by sending the record with the counts of his
// choice raised: each raise over what he was sent counts once, added to the
// counts stored now, so that votes cast at one moment are all counted, and
// a participant casts once per vote. The bulletin and the switches take
// what the sender changed; a vote is started or deleted whole.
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
    std::map<uint32_t, MEETING_STATE> m_sent;
    std::set<uint32_t> m_voters;
};
