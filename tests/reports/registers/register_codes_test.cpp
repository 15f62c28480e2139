#include "reports/registers/register_codes.h"
#include "support/test_unit.h"

#include <gtest/gtest.h>

// Codes held in memory during a register, then stored: rows given a code get
// it (an empty code stays empty, not NULL), every other N2 becomes NULL. Held
// in an array by rowid or in a hash, the outcome is the same.
TEST(RegisterCodes, StoreLeavesEachRowWithItsCodesOrNull) {
    struct Case {
        const char* what;
        qint64 rows;
        qint64 max_rowid;
    } const cases[] = {{"array by rowid", 4, 4}, {"hash", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestUnit t;
        t.exec("INSERT INTO Persons (rowid, N, N2) VALUES (1, 10, 'старый'), (2, 20, NULL),"
               " (3, 30, 'старый'), (4, 40, NULL)");
        RegisterCodes codes(c.rows, c.max_rowid);
        codes.set(2, QString());
        codes.set(3, "2-1");
        codes.set(3, "2-1, 5-3");
        ASSERT_NE(codes.find(2), nullptr);
        EXPECT_TRUE(codes.find(2)->isEmpty());
        EXPECT_EQ(codes.find(1), nullptr);
        EXPECT_EQ(codes.find(99), nullptr);
        codes.store(t.unit.dm().con1);
        QStringList n2;
        auto stmt = t.unit.dm().con1.prepare("SELECT ifnull(N2, 'NULL') FROM Persons ORDER BY rowid");
        while (stmt->step()) n2 << stmt->column(0).toString();
        EXPECT_EQ(n2, (QStringList{"NULL", "", "2-1, 5-3", "NULL"}));
    }
}
