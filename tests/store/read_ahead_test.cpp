#include "support/test_unit.h"

#include <gtest/gtest.h>

// Walking Persons in stored order reads rows ahead in batches; what a walk
// sees must still be the table as it is at each step.
namespace {

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        // More rows than one batch, so the walk crosses batch boundaries.
        t.exec("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 700)"
               " INSERT INTO Persons (N, FIO) SELECT n, 'Персона ' || n FROM k");
    }
    TestUnit t;
};

TEST_F(ReadAhead, WalkSeesEveryRowInOrder) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    int expected = 1;
    for (p.first(); !p.eof(); p.next(), ++expected) {
        ASSERT_EQ(p.field("N").toInt(), expected);
        ASSERT_EQ(p.field("FIO").toString(), QStringLiteral("Персона %1").arg(expected));
    }
    EXPECT_EQ(expected, 701);
}

TEST_F(ReadAhead, ChangesMadeDuringTheWalkAreSeen) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.first();
    for (int n = 1; n < 300; ++n, p.next()) ASSERT_EQ(p.field("N").toInt(), n);
    ASSERT_EQ(p.field("N").toInt(), 300);
    // Through another statement: the next row, already read ahead, changes.
    t.exec("UPDATE Persons SET FIO = 'Изменена' WHERE N = 301");
    // Through the dataset itself: the current row.
    p.edit();
    p.set_field("N2", "7-3");
    p.post();
    EXPECT_EQ(p.field("N2").toString(), "7-3");
    p.next();
    EXPECT_EQ(p.field("FIO").toString(), "Изменена");
}

TEST_F(ReadAhead, RowDeletedDuringTheWalkReadsAsEmpty) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.first();
    p.field("N");
    p.next();
    ASSERT_EQ(p.field("N").toInt(), 2);  // the walk has read ahead past row 3
    t.exec("DELETE FROM Persons WHERE N = 3");
    p.next();
    EXPECT_TRUE(p.is_null("FIO"));
    p.next();
    EXPECT_EQ(p.field("N").toInt(), 4);
}

TEST_F(ReadAhead, LookupsBetweenStepsDoNotDisturbTheWalk) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.first();
    p.field("N");
    ASSERT_TRUE(p.locate_exact("N", 650));
    EXPECT_EQ(p.field("FIO").toString(), "Персона 650");
    ASSERT_TRUE(p.locate_exact("N", 2));
    p.next();
    EXPECT_EQ(p.field("FIO").toString(), "Персона 3");
}

// Reading a few fields of each row: any other field asked for comes from
// the whole row, read again, whether the row came alone or in a batch.
TEST_F(ReadAhead, PartialReadsServeOtherFieldsFromTheWholeRow) {
    t.exec("UPDATE Persons SET NOTES = 'Заметка ' || N, SEX = N % 2");
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.set_read_fields({"n", "FIO"});
    int n = 1;
    for (p.first(); !p.eof(); p.next(), ++n) {
        ASSERT_EQ(p.field("FIO").toString(), QStringLiteral("Персона %1").arg(n));
        if (n % 97 == 0) {
            ASSERT_EQ(p.field("NOTES").toString(), QStringLiteral("Заметка %1").arg(n));
            ASSERT_EQ(p.field("SEX").toInt(), n % 2);
            ASSERT_EQ(p.field("N").toInt(), n);
        }
    }
    EXPECT_EQ(n, 701);
    ASSERT_TRUE(p.locate_exact("N", 350));
    EXPECT_EQ(p.field("NOTES").toString(), "Заметка 350");
    p.set_read_fields({});
    ASSERT_TRUE(p.locate_exact("N", 351));
    EXPECT_EQ(p.field("NOTES").toString(), "Заметка 351");
}

}  // namespace
