#include "base/errors.h"
#include "store/database.h"
#include "support/temp_folder.h"
#include "support/test_unit.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The common failures are told in words: the first line says what is wrong
// with which file, SQLite's own text and the statement follow on a line of
// details only.
TEST(DatabaseErrors, CommonFailuresInRussianWithTheDetailsBelow) {
    const struct {
        const char* case_name;
        const char* words;
        const char* sqlite_text;
        std::function<void(TestUnit&)> provoke;
    } cases[] = {
        {"locked", "занята другой программой", "database is locked",
         [](TestUnit& t) {
             sqlite3* other = nullptr;
             sqlite3_open(t.unit.database_path().toUtf8().constData(), &other);
             sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
             sqlite3_busy_timeout(t.unit.dm().con1.handle(), 20);
             try {
                 t.exec("INSERT INTO Persons (N) VALUES (1)");
             } catch (...) {
                 sqlite3_close(other);
                 throw;
             }
         }},
        {"read-only", "доступна только для чтения", "readonly",
         [](TestUnit& t) {
             t.exec("PRAGMA query_only = 1");
             t.exec("INSERT INTO Persons (N) VALUES (1)");
         }},
        {"full", "Нет места на диске для базы данных", "full",
         [](TestUnit& t) {
             t.exec("PRAGMA max_page_count = 20");
             t.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO Persons (N, FIO) SELECT i, printf('%.200c', 'x') FROM n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_name);
        TestUnit t;
        try {
            c.provoke(t);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            const QStringList lines = e.message().split(u'\n');
            ASSERT_EQ(lines.size(), 2) << e.what();
            EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.words))) << e.what();
            EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(t.unit.database_path()))) << e.what();
            EXPECT_FALSE(lines[0].contains("INSERT")) << e.what();
            EXPECT_TRUE(lines[1].startsWith("Подробности: ")) << e.what();
            EXPECT_TRUE(lines[1].contains(c.sqlite_text)) << e.what();
        }
    }
}

// Files that begin as SQLite databases but are not whole ones.
TEST(DatabaseErrors, DamagedFilesAreCalledSo) {
    TempFolder folder;
    const QString good = folder.file("good.mdb");
    {
        Database db;
        db.create_new(good);
    }
    QByteArray damaged = folder.read("good.mdb");
    for (qsizetype i = 100; i < damaged.size(); ++i) damaged[i] = char(0xA5);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* words;
    } cases[] = {
        {"damaged.mdb", damaged, "повреждена"},
        {"header_only.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x17'), "не является базой данных"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(c.name, c.bytes);
        Database db;
        try {
            db.open_existing(path);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().section(u'\n', 0, 0).contains(QString::fromUtf8(c.words))) << e.what();
            EXPECT_TRUE(e.message().contains("Подробности: ")) << e.what();
        }
        EXPECT_EQ(folder.read(c.name), c.bytes);
    }
}

// After a failed connection the next use tries again, and so does
// "Открыть базу заново"; neither needs a restart.
TEST(DatabaseErrors, FailedConnectionIsTriedAgain) {
    TestUnit t;
    t.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов')");
    const QString path = t.unit.database_path();
    t.unit.dm().con1.close();
    ASSERT_TRUE(QFile::rename(path, path + ".away"));
    EXPECT_THROW(t.unit.connect_database(), DatabaseError);
    EXPECT_THROW(t.unit.dm().con1.row_count("Persons"), DatabaseError);   // still away: tried, refused
    ASSERT_TRUE(QFile::rename(path + ".away", path));
    EXPECT_EQ(t.unit.dm().con1.row_count("Persons"), 1);                 // the next use connects

    t.unit.dm().con1.close();
    EXPECT_THROW(t.unit.dm().con1.row_count("Persons"), DatabaseError);   // closed on purpose: stays closed
    t.unit.reopen_database();
    EXPECT_EQ(t.unit.dm().con1.row_count("Persons"), 1);
    EXPECT_TRUE(t.unit.open_chooser(ReportKind::Ascending));
}

}  // namespace
