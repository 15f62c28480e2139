/*
 * Checks that on_line looks only along one line: each add returns the place of the new entry, and
 * a query made from that place covers the entry itself and those before it back to the root.
 */
#include "reports/registers/walk_trail.h"

#include <gtest/gtest.h>

// 1 -> 2 -> 4 and 1 -> 3 -> 4: person 4 reached along two lines.
TEST(WalkTrail, RepeatOnAnotherLineIsNotACycle) {
    WalkTrail t;
    const qint64 root = t.add_root(1);
    const qint64 a = t.add(2, root);
    const qint64 b = t.add(3, root);
    const qint64 a4 = t.add(4, a);
    EXPECT_FALSE(t.on_line(4, b));
    EXPECT_TRUE(t.on_line(4, a4));
    EXPECT_TRUE(t.on_line(1, a4));
    EXPECT_TRUE(t.on_line(2, a4));
    EXPECT_FALSE(t.on_line(3, a4));
    EXPECT_FALSE(t.on_line(99, a4));
}

TEST(WalkTrail, PersonIsOnOwnLineAndResetForgets) {
    WalkTrail t;
    const qint64 root = t.add_root(7);
    EXPECT_TRUE(t.on_line(7, root));
    const qint64 again = t.add_root(8);   // a new run
    EXPECT_FALSE(t.on_line(7, again));
}
