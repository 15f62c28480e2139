/*
 * Checks what a Database refuses, creates and leaves alone, working on real files in temporary
 * folders. Refusals are expected as a DatabaseError, and several tests then read the file or table
 * again to see that nothing changed. The tests of clear_database set the reply to its question in
 * t.ui.answers before the call. The last test compares the schema's field lists with the tables
 * SQLite itself reports.
 */
#include "base/errors.h"
#include "store/database.h"
#include "store/schema.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"
#include "support/test_unit.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Each bad database file gives a message naming the path and leaves the file as it was.
TEST(Database, BadFilesAreRefusedWithTheirPathAndLeftUntouched) {
    // The signature holds zero bytes, so its length is given by hand: 4 + 15 + 5 = 24. Measured as
    // a C string it would be empty, since its first byte is zero.
    QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"jet.mdb", jet, "Access"},
        {"text.mdb", "это не база данных, а текст", "не является базой данных"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        QString path = folder.write(c.name, c.bytes);
        Database db;
        try {
            db.open_existing(path);
            ADD_FAILURE() << c.name;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        EXPECT_EQ(folder.read(c.name), c.bytes);
    }
}

TEST(Database, MissingFileSaysHowToCreateIt) {
    TempFolder folder;
    Database db;
    try {
        db.open_existing(folder.file("Gedcom.mdb"));
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("tarvenga-cli init")) << e.what();
    }
    // A plain sqlite3_open creates a file where there is none, so the refusal must not leave an
    // empty database behind.
    EXPECT_FALSE(QFile::exists(folder.file("Gedcom.mdb")));
}

TEST(Database, MissingTableIsNamed) {
    TempFolder folder;
    QString path = folder.file("Gedcom.mdb");
    {
        // A complete database loses one table, so the failure comes from the check of the tables,
        // not of the file format.
        Database db;
        db.create_new(path);
        db.exec("DROP TABLE Surnames");
    }
    Database db;
    try {
        db.open_existing(path);
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Surnames")) << e.what();
    }
}

TEST(Database, CreateRefusesAnExistingFile) {
    TempFolder folder;
    QString path = folder.write("Gedcom.mdb", "keep me");
    Database db;
    // Being there is enough for a refusal, although the content is no database.
    EXPECT_THROW(db.create_new(path), DatabaseError);
    EXPECT_EQ(folder.read("Gedcom.mdb"), QByteArray("keep me"));
}

TEST(Database, LockedByAnotherProgramIsReportedAndNothingChanges) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов')");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(t.unit.database_path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Keeps the wait for the lock to 50 ms. The yes set below lets clear_database get past its
    // question and reach the locked file.
    sqlite3_busy_timeout(t.unit.dm().con1.handle(), 50);
    t.ui.answers = {true};
    try {
        t.unit.clear_database();
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("занята другой программой")) << e.what();
    }
    // The lock must go first, or the count below would be refused as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(t.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
}

TEST(ClearDatabase, YesEmptiesAllTablesNoChangesNothing) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N) VALUES (1); INSERT INTO Familys (N) VALUES (1);"
           "INSERT INTO Surnames (F) VALUES ('Иванов')");
    t.unit.document().add_paragraph("отчёт");
    t.ui.answers = {false};
    t.unit.clear_database();
    // With one row in each table the sum is 3 only if none was touched, and 0 only if all were
    // emptied.
    EXPECT_EQ(t.value("SELECT (SELECT COUNT(*) FROM Persons) + (SELECT COUNT(*) FROM Familys)"
                      " + (SELECT COUNT(*) FROM Surnames)").toInt(), 3);
    t.ui.answers = {true};
    t.unit.clear_database();
    EXPECT_EQ(t.ui.questions.last(), "Вы действительно хотите удалить все данные?");
    EXPECT_EQ(t.value("SELECT (SELECT COUNT(*) FROM Persons) + (SELECT COUNT(*) FROM Familys)"
                      " + (SELECT COUNT(*) FROM Surnames)").toInt(), 0);
    EXPECT_FALSE(t.ui.chooser_visible);
}

}  // namespace

namespace {

// The field list and types the datasets go by are those of the tables a new
// database gets: a field added to one but not the other is caught here.
TEST(Database, SchemaFieldListMatchesTheCreatedTables) {
    TempFolder folder;
    Database db;
    db.create_new(folder.file(QStringLiteral("Gedcom.mdb")));
    for (const QString& table : {QStringLiteral("Persons"), QStringLiteral("Familys"), QStringLiteral("Surnames")}) {
        auto info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        QStringList names;
        // table_info gives one row per field, with the name in column 1 and the declared type in
        // column 2.
        while (info->step()) {
            const QString name = info->column(1).toString();
            names << name;
            EXPECT_EQ(schema::is_integer_field(table, name), info->column(2).toString() == u"INTEGER")
                << qPrintable(table) << ' ' << qPrintable(name);
        }
        // The order counts too: the same fields in another sequence fail.
        EXPECT_EQ(names, schema::fields_of(table)) << qPrintable(table);
    }
    EXPECT_FALSE(schema::is_integer_field(QStringLiteral("Persons"), QStringLiteral("NOSUCH")));
}

}  // namespace
