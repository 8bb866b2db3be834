#pragma once
#include <cstdint>
#include <map>

// The participants whose question (remote control, a file offer) the user
// refused or let go unanswered: for HOLD_MS after that, a new question of
// theirs is not asked at all, so that asking again and again does not wear
// the user down. Times are tick counts (GetTickCount), passed in.
class CRefusalHold
{
public:
    enum : uint32_t { HOLD_MS = 60000 };

    void Refused(uint32_t userId, uint32_t now);
    // True while that participant's last refusal is younger than HOLD_MS.
    bool Holds(uint32_t userId, uint32_t now);

private:
    std::map<uint32_t, uint32_t> m_refusedAt;
};
