#include "base/errors.h"
#include "gedcom/write_behind.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Jobs run one after another, in the order handed over, on a thread that is
// not the caller's; finish() returns once all of them have run. More jobs
// than may wait at once make the caller wait for room instead of failing.
TEST(WriteBehind, RunsEveryJobInOrderOnItsOwnThread) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    {
        WriteBehind behind;
        for (int i = 0; i < 2000; ++i)
            behind.post([&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        behind.finish();
        ASSERT_EQ(ran.size(), 2000u);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ran[size_t(i)], i);
        for (const std::thread::id& id : threads) ASSERT_NE(id, std::this_thread::get_id());
        // After finish() more work may follow.
        behind.post([&ran] { ran.push_back(-1); });
        behind.finish();
        EXPECT_EQ(ran.back(), -1);
    }
}

// A failed job stops the ones after it, and its exception reaches the caller
// as it was thrown: at the next hand-over or at finish().
TEST(WriteBehind, AFailureStopsTheRestAndReachesTheCaller) {
    std::vector<int> ran;
    WriteBehind behind;
    behind.post([&ran] { ran.push_back(1); });
    behind.post([] { throw DatabaseError(QStringLiteral("disk full")); });
    for (int i = 2; i < 50; ++i) {
        try {
            behind.post([&ran, i] { ran.push_back(i); });
        } catch (const DatabaseError&) {
            break;  // the failure may be seen here already
        }
    }
    try {
        behind.finish();
        FAIL() << "finish() hid the failure";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("disk full"));
    }
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_THROW(behind.post([] {}), DatabaseError);
}
