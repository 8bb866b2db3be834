#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CInjectedPointer.h"

namespace {

// A block of the test's own, so that sharing programs of other tests on
// this computer neither see nor change it.
std::string BlockName() { return "InjectedPointerTest" + std::to_string(::GetCurrentProcessId()); }

} // namespace

// What one program sets, another (here a second opening) sees, for any
// point of the screens, left of and above the first one too; nothing is a
// point before the first is set.
TEST(InjectedPointer, OneProgramsPointIsSeenByAnother)
{
    const std::string name = BlockName();
    CInjectedPointer sharer, viewer;
    ASSERT_TRUE(sharer.Open(name.c_str()));
    ASSERT_TRUE(viewer.Open(name.c_str()));
    const POINT none[] = {{0, 0}, {-1, -1}, {1279, 1023}};
    for (const POINT& p : none)
        EXPECT_FALSE(viewer.IsAt(p)) << p.x << "," << p.y;

    const POINT points[] = {{0, 0}, {640, 512}, {1279, 1023}, {-1920, 0}, {0, -1080}, {-5, 7}};
    for (const POINT& p : points) {
        sharer.Set(p);
        EXPECT_TRUE(viewer.IsAt(p)) << p.x << "," << p.y;
        const POINT beside[] = {{p.x + 1, p.y}, {p.x, p.y + 1}, {p.y, p.x}};
        for (const POINT& q : beside) {
            if (q.x == p.x && q.y == p.y)
                continue;
            EXPECT_FALSE(viewer.IsAt(q)) << q.x << "," << q.y << " after " << p.x << "," << p.y;
        }
    }
}

// A program that could not open the block records and recognises nothing.
TEST(InjectedPointer, NothingWithoutTheBlock)
{
    CInjectedPointer unopened;
    unopened.Set(POINT{10, 10});
    EXPECT_FALSE(unopened.IsAt(POINT{10, 10}));
}
