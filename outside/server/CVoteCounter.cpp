#include "CVoteCounter.h"

#include <cstring>

namespace {
MEETING_STATE Parse(const std::vector<uint8_t>& record)
{
    MEETING_STATE state;
    CMeetingState::Reset(state);
    CMeetingState::Read(record.data(), record.size(), state);
    return state;
}

std::vector<uint8_t> Bytes(const MEETING_STATE& state)
{
    std::vector<uint8_t> out(MEETING_STATE_SIZE);
    CMeetingState::Write(state, out.data(), out.size());
    return out;
}
} // namespace

std::vector<uint8_t> CVoteCounter::Take(uint32_t userId, const std::vector<uint8_t>& stored,
                                        const std::vector<uint8_t>& incoming)
{
    const MEETING_STATE now = Parse(stored);
    const MEETING_STATE in = Parse(incoming);
    auto seen = m_sent.find(userId);
    // What the sender built on: the record last sent to him, else the stored.
    const MEETING_STATE base = seen != m_sent.end() ? seen->second : now;

    MEETING_STATE out = now;
    // The sender's own changes of the bulletin and the switches.
    if (strncmp(in.bulletin, base.bulletin, sizeof in.bulletin) != 0)
        memcpy(out.bulletin, in.bulletin, sizeof out.bulletin);
    if (in.noFileTransfer != base.noFileTransfer)
        out.noFileTransfer = in.noFileTransfer;
    if (in.noPrivateChat != base.noPrivateChat)
        out.noPrivateChat = in.noPrivateChat;

    if (CMeetingState::HasVote(in) && CMeetingState::SameVote(in, now)) {
        // The current vote: raised counts are a cast, counted once.
        const bool sameBase = CMeetingState::SameVote(base, now);
        bool raised[VOTE_ITEM_COUNT] = {};
        bool cast = false;
        for (uint32_t i = 0; i < VOTE_ITEM_COUNT; ++i) {
            if (now.counts[i] == VOTE_ITEM_UNUSED)
                continue;
            const uint32_t before = sameBase ? base.counts[i] : now.counts[i];
            raised[i] = in.counts[i] != VOTE_ITEM_UNUSED && in.counts[i] > before;
            cast = cast || raised[i];
        }
        if (cast && m_voters.insert(userId).second)
            for (uint32_t i = 0; i < VOTE_ITEM_COUNT; ++i)
                if (raised[i] && out.counts[i] < VOTE_ITEM_UNUSED - 1)
                    ++out.counts[i];
        return Bytes(out);
    }
    if (CMeetingState::HasVote(in) && seen != m_sent.end() && CMeetingState::SameVote(in, base) &&
        !CMeetingState::SameVote(in, now)) {
        // Built on a vote that has since gone: the vote stays as it is now.
        return Bytes(out);
    }
    // A new vote, or the vote deleted: taken whole with the changes above.
    memcpy(out.initiator, in.initiator, sizeof out.initiator);
    memcpy(out.title, in.title, sizeof out.title);
    memcpy(out.remark, in.remark, sizeof out.remark);
    memcpy(out.items, in.items, sizeof out.items);
    memcpy(out.counts, in.counts, sizeof out.counts);
    out.startTime = in.startTime;
    m_voters.clear();
    return Bytes(out);
}

void CVoteCounter::Sent(uint32_t userId, const std::vector<uint8_t>& record)
{
    if (record.size() == MEETING_STATE_SIZE)
        m_sent[userId] = Parse(record);
}

void CVoteCounter::Forget(uint32_t userId) { m_sent.erase(userId); }
