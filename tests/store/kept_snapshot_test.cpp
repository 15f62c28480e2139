/*
 * Closes and reopens the Persons dataset around various changes to find out whether its sorted
 * rows were kept or built anew. Reuse is seen by the address of the row array, which must stay
 * that of the first sort; a rebuild is seen by the names, which must match the changed table. Both
 * tests call reopen() after each change and only then look at the rows.
 */
#include "support/test_unit.h"

#include "store/database.h"

#include <gtest/gtest.h>

#include <functional>

// A dataset closed and opened again takes up its earlier snapshot (the sorted
// list of a million names) only while the database stands where it stood; any
// change to the rows, their numbers or names brings a fresh one.
namespace {

// A NULL name is shown as "-", so that it differs from an empty one.
QStringList names(TableDataset& p) {
    QStringList out;
    for (const RowRef& r : p.rows()) out << (r.fio_null ? QStringLiteral("-") : r.fio);
    return out;
}

class KeptSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        t.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Яковлев'), (2, 'Борисов'), (3, 'Васильев')");
        p.open();
        p.sort_by_fio(true);
        ASSERT_EQ(names(p), QStringList({"Борисов", "Васильев", "Яковлев"}));
        first_row = p.rows().data();
    }
    void reopen() {
        p.close();
        p.open();
        p.sort_by_fio(true);
    }
    TestUnit t;
    // Bound from t, so it must be declared after it.
    TableDataset& p = t.unit.dm().tbl1;
    const RowRef* first_row = nullptr;
};

TEST_F(KeptSnapshot, TakenUpAgainWhileOnlyOtherFieldsChanged) {
    // The steps run one after another on the same fixture, so the snapshot of SetUp has to outlive
    // all three.
    const std::function<void(KeptSnapshot&)> between[] = {
        [](KeptSnapshot&) {},
        [](KeptSnapshot& f) {  // a code written through the dataset
            f.p.locate_exact("N", 3);
            f.p.edit();
            f.p.set_field("N2", "1-2");
            f.p.post();
        },
        [](KeptSnapshot& f) {  // codes cleared by a statement the caller vouches for
            // The count is taken before the statement, and the call after it vouches for the
            // changes since then. Taken later, it would leave the update uncovered.
            const qint64 before = f.t.unit.dm().con1.stamp().changes;
            f.t.exec("UPDATE Persons SET N2 = NULL");
            f.p.note_changes_kept_rows(before);
        },
    };
    for (size_t i = 0; i < std::size(between); ++i) {
        SCOPED_TRACE(i);
        between[i](*this);
        reopen();
        EXPECT_EQ(p.rows().data(), first_row);
        EXPECT_EQ(names(p), QStringList({"Борисов", "Васильев", "Яковлев"}));
        // Lookups by number still land on the right rows.
        ASSERT_TRUE(p.locate_exact("N", 1));
        EXPECT_EQ(p.field("FIO").toString(), "Яковлев");
    }
}

TEST_F(KeptSnapshot, FreshAfterRowsOrNamesChanged) {
    struct Case {
        const char* what;
        std::function<void(KeptSnapshot&)> change;
        QStringList expected;
    };
    const Case cases[] = {
        {"name changed by a statement",
         [](KeptSnapshot& f) { f.t.exec("UPDATE Persons SET FIO = 'Аксёнов' WHERE N = 1"); },
         {"Аксёнов", "Борисов", "Васильев"}},
        {"row added by a statement",
         [](KeptSnapshot& f) { f.t.exec("INSERT INTO Persons (N, FIO) VALUES (4, 'Гусев')"); },
         {"Борисов", "Васильев", "Гусев", "Яковлев"}},
        {"name changed through the dataset",
         [](KeptSnapshot& f) {
             f.p.locate_exact("N", 2);
             f.p.edit();
             f.p.set_field("FIO", "Юдин");
             f.p.post();
         },
         {"Васильев", "Юдин", "Яковлев"}},
        {"name changed, then codes cleared under the caller's word",
         [](KeptSnapshot& f) {
             f.t.exec("UPDATE Persons SET FIO = NULL WHERE N = 3");
             // Taken after the name change, so the caller's word covers only the clearing of the
             // codes. The first update must still bring fresh rows, with the NULL name in front.
             const qint64 before = f.t.unit.dm().con1.stamp().changes;
             f.t.exec("UPDATE Persons SET N2 = NULL");
             f.p.note_changes_kept_rows(before);
         },
         {"-", "Борисов", "Яковлев"}},
        {"rows replaced by another connection",
         [](KeptSnapshot& f) {
             // SQLite counts changes per connection, so con1's own count does not move here and
             // the change has to be noticed in another way.
             Database other;
             other.open_existing(f.t.unit.dm().con1.path());
             other.exec("DELETE FROM Persons; INSERT INTO Persons (N, FIO) VALUES (7, 'Орлов')");
         },
         {"Орлов"}},
        {"connection opened again on a file with as many rows",
         [](KeptSnapshot& f) {
             Database& db = f.t.unit.dm().con1;
             const QString path = db.path();
             // The new rows again number three and have rowids 1 to 3, and the reopened connection
             // counts its changes from 0, so none of these alone gives the replacement away.
             db.exec("DELETE FROM Persons;"
                     "INSERT INTO Persons (rowid, N, FIO) VALUES (1, 5, 'Жуков'), (2, 6, 'Зуев'), (3, 7, 'Ершов')");
             db.close();
             db.open_existing(path);
         },
         {"Ершов", "Жуков", "Зуев"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the three names back; the reopen and its check make sure that a snapshot of them
        // exists before the change.
        t.exec("DELETE FROM Persons;"
               "INSERT INTO Persons (N, FIO) VALUES (1, 'Яковлев'), (2, 'Борисов'), (3, 'Васильев')");
        reopen();
        ASSERT_EQ(names(p), QStringList({"Борисов", "Васильев", "Яковлев"}));
        c.change(*this);
        reopen();
        EXPECT_EQ(names(p), c.expected);
    }
}

}  // namespace
