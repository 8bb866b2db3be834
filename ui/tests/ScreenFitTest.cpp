#include <gtest/gtest.h>

#include "ScreenFit.h"

// A popup asked for at a place is moved (and, larger than the work area,
// cut) so that it lies wholly on the monitor's work area; one that fits
// stays where it was asked for.
TEST(ScreenFit, APopupIsMovedBackOntoTheWorkArea)
{
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_GT(work.right - work.left, 400);
    ASSERT_GT(work.bottom - work.top, 300);
    struct Case
    {
        const char* what;
        RECT asked;
        RECT expected;
    };
    const Case cases[] = {
        {"inside",
         {work.left + 10, work.top + 10, work.left + 110, work.top + 60},
         {work.left + 10, work.top + 10, work.left + 110, work.top + 60}},
        {"past the right edge",
         {work.right - 50, work.top + 10, work.right + 142, work.top + 110},
         {work.right - 192, work.top + 10, work.right, work.top + 110}},
        {"past the bottom edge",
         {work.left + 5, work.bottom - 20, work.left + 105, work.bottom + 80},
         {work.left + 5, work.bottom - 100, work.left + 105, work.bottom}},
        {"left of and above the screen",
         {work.left - 30, work.top - 40, work.left + 70, work.top + 10},
         {work.left, work.top, work.left + 100, work.top + 50}},
        {"larger than the screen",
         {work.left - 5, work.top + 7, work.right + 300, work.bottom + 200},
         work},
    };
    for (const Case& c : cases) {
        const RECT got = FitOnMonitor(c.asked);
        EXPECT_TRUE(EqualRect(&got, &c.expected)) << c.what << ": " << got.left << "," << got.top
                                                  << "-" << got.right << "," << got.bottom;
        const RECT same = FitOnMonitor(c.asked.left, c.asked.top, c.asked.right - c.asked.left,
                                       c.asked.bottom - c.asked.top);
        EXPECT_TRUE(EqualRect(&same, &got)) << c.what;
    }
}
