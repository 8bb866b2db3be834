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
    // What the sender may have built on: any record sent to him lately (his
    // client may not have taken the newest yet), else the stored one.
    std::deque<MEETING_STATE> seen;
    auto found = m_sent.find(userId);
    if (found != m_sent.end())
        seen = found->second;
    if (seen.empty())
        seen.push_back(now);

    MEETING_STATE out = now;
    // The sender's own changes of the bulletin and the switches: values he
    // was never sent.
    auto wasSent = [&seen](auto same) {
        for (const MEETING_STATE& b : seen)
            if (same(b))
                return true;
        return false;
    };
    if (!wasSent([&](const MEETING_STATE& b) {
            return strncmp(in.bulletin, b.bulletin, sizeof in.bulletin) == 0;
        }))
        memcpy(out.bulletin, in.bulletin, sizeof out.bulletin);
    if (!wasSent([&](const MEETING_STATE& b) { return in.noFileTransfer == b.noFileTransfer; }))
        out.noFileTransfer = in.noFileTransfer;
    if (!wasSent([&](const MEETING_STATE& b) { return in.noPrivateChat == b.noPrivateChat; }))
        out.noPrivateChat = in.noPrivateChat;

    if (CMeetingState::HasVote(in) && CMeetingState::SameVote(in, now)) {
        // The current vote: a record one higher than one he was sent, in one
        // item, is his vote for that item, counted once.
        int item = -1;
        for (auto b = seen.rbegin(); b != seen.rend() && item < 0; ++b) {
            if (!CMeetingState::SameVote(*b, now))
                continue;
            int raised = -1, other = 0;
            for (uint32_t i = 0; i < VOTE_ITEM_COUNT; ++i) {
                if (now.counts[i] == VOTE_ITEM_UNUSED)
                    continue;
                if (in.counts[i] == b->counts[i] + 1 && raised < 0)
                    raised = static_cast<int>(i);
                else if (in.counts[i] != b->counts[i])
                    ++other;
            }
            if (raised >= 0 && other == 0)
                item = raised;
        }
        if (item >= 0 && out.counts[item] < VOTE_ITEM_UNUSED - 1 && m_voters.insert(userId).second)
            ++out.counts[item];
        return Bytes(out);
    }
    if (CMeetingState::HasVote(in) && found != m_sent.end() &&
        wasSent([&](const MEETING_STATE& b) { return CMeetingState::SameVote(in, b); })) {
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
    if (record.size() != MEETING_STATE_SIZE)
        return;
    std::deque<MEETING_STATE>& seen = m_sent[userId];
    seen.push_back(Parse(record));
    while (seen.size() > kRemembered)
        seen.pop_front();
}

void CVoteCounter::Forget(uint32_t userId) { m_sent.erase(userId); }
