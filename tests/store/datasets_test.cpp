/*
 * Exercises the table and query datasets of a TestUnit against rows inserted by plain SQL, and
 * reads written values back by SQL as well. A table dataset has a current row, which locating,
 * stepping and appending move, and sorting changes the order in which it is walked. A query
 * dataset gets its statement, parameter and row order first and is then opened and walked the same
 * way.
 */
#include <QDate>
#include "base/errors.h"
#include "store/statements.h"
#include "support/test_unit.h"

#include <gtest/gtest.h>

namespace {

// Leaves the dataset past its last row; a NULL name comes out as an empty string.
QStringList names_in_order(TableDataset& t) {
    QStringList out;
    for (t.first(); !t.eof(); t.next()) out << t.field("FIO").toString();
    return out;
}

class Datasets : public ::testing::Test {
protected:
    // By code point ё (U+0451) comes after я (U+044F), and capitals before small letters, so these
    // names tell the Russian order from a bytewise one. Rows 13 and 16 share a name to show how
    // ties fall, and 14 has none.
    void SetUp() override {
        t.exec("INSERT INTO Persons (N, FIO, F1) VALUES"
               " (10, 'Яковлев Яков', 'Яковлев'), (11, 'ёлкин Пётр', 'ёлкин'),"
               " (12, 'Елисеев Иван', 'Елисеев'), (13, 'Иванов Иван', 'Иванов'),"
               " (14, NULL, NULL), (15, 'иванова Мария', 'иванова'), (16, 'Иванов Иван', 'Иванов')");
    }
    TestUnit t;
};

TEST_F(Datasets, StoredOrderIsInsertOrder) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    EXPECT_EQ(p.record_count(), 7);
    p.first();
    EXPECT_EQ(p.field("n").toInt(), 10);  // field names ignore case
}

TEST_F(Datasets, SortByFioFollowsRussianOrderNullFirstTiesStored) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.sort_by_fio(true);
    EXPECT_EQ(names_in_order(p), (QStringList{"", "Елисеев Иван", "ёлкин Пётр", "Иванов Иван",
                                              "Иванов Иван", "иванова Мария", "Яковлев Яков"}));
    ASSERT_TRUE(p.locate_exact("FIO", "Иванов Иван"));
    EXPECT_EQ(p.field("N").toInt(), 13);  // of equal names, the stored first
    p.sort_by_fio(false);
    p.first();
    EXPECT_EQ(p.field("N").toInt(), 10);
}

TEST_F(Datasets, LocateExactFindsByNumberAndKeepsRowWhenMissing) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    ASSERT_TRUE(p.locate_exact("N", 15));
    EXPECT_EQ(p.field("FIO").toString(), "иванова Мария");
    // A miss must leave the current row where the last hit put it, at 15.
    EXPECT_FALSE(p.locate_exact("N", 999));
    EXPECT_EQ(p.field("N").toInt(), 15);
    EXPECT_TRUE(p.is_null("F2"));
}

// For "ив" rows 13, 15 and 16 qualify: Иванов Иван precedes иванова Мария, and the stored first of
// the two equal names is 13. "Ё" finds 11 and not Елисеев, so ё is not taken for е. Both row
// orders must give the same answers.
TEST_F(Datasets, PrefixLocateIgnoresCaseAndTakesAlphabeticallyFirst) {
    struct Case {
        const char* text;
        int expected_n;  // 0: not found
    } cases[] = {{"ив", 13}, {"ИВАНОВА", 15}, {"я", 10}, {"Ё", 11}, {"Щ", 0}};
    for (bool sorted : {true, false}) {
        auto& p = t.unit.dm().tbl1;
        p.close();
        p.open();
        p.sort_by_fio(sorted);
        for (const Case& c : cases) {
            p.first();
            bool found = p.locate_prefix_ci("FIO", QString::fromUtf8(c.text));
            EXPECT_EQ(found, c.expected_n != 0) << c.text << " sorted=" << sorted;
            if (found) {
                EXPECT_EQ(p.field("N").toInt(), c.expected_n) << c.text;
            }
        }
    }
}

TEST_F(Datasets, AppendKeepsIntegerDefaultsAndEditPosts) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.append();
    p.set_field("N", 20);
    p.set_field("Sex", 1);
    // The year 812 is stored padded to four digits, which keeps dates in the right order when
    // compared as text.
    p.set_field("DR2", QDate(812, 9, 7));
    p.post();
    // FAMC was not set above, yet the new row holds 0 and not NULL.
    EXPECT_EQ(p.field("FAMC").toInt(), 0);
    EXPECT_FALSE(p.is_null("FAMC"));
    EXPECT_EQ(t.value("SELECT DR2 FROM Persons WHERE N=20").toString(), "0812-09-07");
    p.edit();
    p.set_field("N2", "1, 6-3");
    p.post();
    EXPECT_EQ(t.value("SELECT N2 FROM Persons WHERE N=20").toString(), "1, 6-3");
    auto& f = t.unit.dm().tbl2;
    f.open();
    f.append();
    f.set_field("N", 1);
    f.post();
    EXPECT_EQ(t.value("SELECT HUSB + WIFE FROM Familys WHERE N=1").toInt(), 0);
}

TEST_F(Datasets, UnknownFieldIsAnError) {
    auto& p = t.unit.dm().tbl1;
    p.open();
    p.first();
    EXPECT_THROW(p.field("N; DROP TABLE Persons"), DatabaseError);
}

// Row 5 belongs to family 8 and stays out. Rows 2 and 6 have no date and keep their stored order,
// then comes 3 from 1900, then 1 and 4, which share a date.
TEST(Statements, ChildrenComeUndatedFirstThenByDateTiesStored) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N, FIO, FAMC, DR2) VALUES (1, 'Б', 7, '1901-01-01'),"
           " (2, 'А', 7, NULL), (3, 'В', 7, '1900-05-05'), (4, 'Г', 7, '1901-01-01'),"
           " (5, 'Д', 8, NULL), (6, 'Е', 7, NULL)");
    auto& q = t.unit.dm().qry3;
    q.set_sql(sql::kChildrenFio);
    q.set_param1(7);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next()) names << q.field("FIO").toString();
    EXPECT_EQ(names, (QStringList{"А", "Е", "В", "Б", "Г"}));
}

TEST(Statements, TextParameterIsBoundNotSpliced) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N, FIO) VALUES (12, 'Иванов')");
    auto& q = t.unit.dm().qry1;
    q.set_sql(sql::kPersonByN);
    q.set_param1(QStringLiteral("12"));
    q.open();
    EXPECT_EQ(q.record_count(), 1);
    q.set_sql(sql::kPersonByN);
    // Spliced into the statement, this text could match every row and delete them all; bound, it
    // is one value that equals no N.
    q.set_param1(QStringLiteral("0 OR 1=1; DELETE FROM Persons"));
    q.open();
    EXPECT_EQ(q.record_count(), 0);
    EXPECT_EQ(t.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
}

TEST(Statements, SurnameListsComeInRussianOrder) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N, F1, F2) VALUES (1, 'Яковлев', NULL), (2, 'ёлкин', 'Агеева'),"
           " (3, 'Елисеев', 'Яковлев'), (4, 'Агеева', NULL)");
    auto& q = t.unit.dm().qry2;
    q.clear_sql();
    q.add_line(sql::kUnionLine1);
    q.add_line(sql::kUnionLine2);
    q.add_line(sql::kUnionLine3);
    q.set_order(QueryDataset::RowOrder::russian);
    q.open();
    QStringList out;
    // is_null is asked first so that a NULL surname is told from an empty one.
    for (q.first(); !q.eof(); q.next()) out << (q.is_null("F1") ? "NULL" : q.field("F1").toString());
    EXPECT_EQ(out, (QStringList{"NULL", "Агеева", "Елисеев", "ёлкин", "Яковлев"}));
}

}  // namespace
