#include "CPendingGate.h"

#include <algorithm>
#include <map>

CPendingGate::Verdict CPendingGate::Decide(const std::vector<uint32_t>& pending, uint32_t address,
                                           uint32_t total, uint32_t perAddress, size_t* victim)
{
    std::map<uint32_t, uint32_t> held;
    for (uint32_t a : pending)
        ++held[a];
    const uint32_t mine = held.count(address) ? held[address] : 0;
    if (perAddress == 0 || mine >= perAddress || total == 0)
        return REFUSE;
    if (pending.size() < total)
        return ADMIT;
    uint32_t most = 0;
    for (const auto& h : held)
        most = std::max(most, h.second);
    // Only an address that holds fewer than the most takes a place.
    if (most <= mine)
        return REFUSE;
    for (size_t i = 0; i < pending.size(); ++i)
        if (held[pending[i]] == most) {
            if (victim)
                *victim = i;
            return ADMIT_EVICTING;
        }
    return REFUSE;
}
