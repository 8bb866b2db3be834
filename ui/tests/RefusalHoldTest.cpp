// Who was refused lately is held back for a while, per participant.
#include <gtest/gtest.h>

#include "CRefusalHold.h"

TEST(RefusalHold, HoldsEachRefusedParticipantForItsTimeOnly)
{
    const uint32_t hold = CRefusalHold::HOLD_MS;
    struct Case
    {
        uint32_t refusedAt;
        uint32_t askedAt;
        bool held;
    } cases[] = {
        {1000, 1000, true},
        {1000, 1000 + hold - 1, true},
        {1000, 1000 + hold, false},
        // Across the tick count's wrap.
        {0xFFFFFF00u, 0xFFFFFF00u + hold - 1, true},
        {0xFFFFFF00u, 0xFFFFFF00u + hold, false},
    };
    for (const Case& c : cases) {
        CRefusalHold refusals;
        EXPECT_FALSE(refusals.Holds(7, c.refusedAt));
        refusals.Refused(7, c.refusedAt);
        EXPECT_EQ(c.held, refusals.Holds(7, c.askedAt)) << c.refusedAt << " " << c.askedAt;
        // Somebody else is not held for him.
        EXPECT_FALSE(refusals.Holds(8, c.askedAt));
    }
    // A second refusal starts the time again.
    CRefusalHold refusals;
    refusals.Refused(7, 1000);
    refusals.Refused(7, 1000 + hold);
    EXPECT_TRUE(refusals.Holds(7, 1000 + hold + 1));
    // Once over, it stays over.
    EXPECT_FALSE(refusals.Holds(7, 1000 + 2 * hold));
    EXPECT_FALSE(refusals.Holds(7, 1000 + 2 * hold - 1));
}
