/*
 * Provokes real SQLite failures and checks both places they surface: the text of the DatabaseError
 * and the lines sent to the database log category. Each case of the two tables brings its own
 * provoking step or file bytes, and a shared loop does the checking. The log catcher and the
 * memory limit change process-wide state, so both are scoped objects that put the earlier setting
 * back when they go.
 */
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

// The lines of the database log while it lives.
class DatabaseLog {
public:
    // A Qt message handler is a plain function without an object, so the caught lines sit in one
    // static list shared by all instances. Clearing it keeps lines of an earlier case out of this
    // one's count.
    DatabaseLog() {
        lines().clear();
        previous_ = qInstallMessageHandler(&DatabaseLog::take);
    }
    ~DatabaseLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList taken;
        return taken;
    }

private:
    // Lines of other categories are dropped, not passed to previous_, so they neither count nor
    // get printed while the log lives.
    static void take(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (context.category && QLatin1String(context.category) == QLatin1String("tarvenga.database"))
            lines().append(text);
    }
    QtMessageHandler previous_;
};

// SQLite may take at most `bytes` of memory, in all, while this lives.
class SqliteMemoryLimit {
public:
    // sqlite3_hard_heap_limit64 returns the limit it replaces, with 0 for none, so handing
    // previous_ back also lifts the limit when there was none before.
    explicit SqliteMemoryLimit(sqlite3_int64 bytes) : previous_(sqlite3_hard_heap_limit64(bytes)) {}
    ~SqliteMemoryLimit() { sqlite3_hard_heap_limit64(previous_); }

private:
    sqlite3_int64 previous_;
};

// The message: one Russian sentence or two that name the file, say what is
// wrong and what to do, without SQLite's text or the statement (the probe
// once saw "Подробности: out of memory (step: SELECT * FROM Persons WHE…").
void expect_plain_message(const QString& message, const QString& path) {
    EXPECT_FALSE(message.contains(u'\n')) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    // The match is case-sensitive, and the path is part of the message, so the folders and files
    // used here must not have any of these words in their names.
    for (const char* technical : {"Подробности", "SQLite error", "INSERT", "SELECT", "PRAGMA", "step", "prepare",
                                  "database", "disk", "memory", "locked", "readonly"})
        EXPECT_FALSE(message.contains(QLatin1String(technical))) << message.toStdString();
}

// The common failures are told in words with what to do; SQLite's own text
// and the statement go to the log.
TEST(DatabaseErrors, CommonFailuresInRussianTheDetailsInTheLog) {
    const struct {
        const char* case_name;
        const char* words;
        const char* to_do;
        const char* sqlite_text;
        const char* statement;
        std::function<void(TestUnit&)> provoke;
    } cases[] = {
        {"locked", "занята другой программой", "повторите", "database is locked", "INSERT INTO Persons",
         [](TestUnit& t) {
             // The second connection holds the exclusive lock, so the insert is refused once the
             // 20 ms busy timeout runs out. Closing that connection ends its transaction, and the
             // error goes on to the shared checks.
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
        {"read-only", "доступна только для чтения", "Разрешите запись", "readonly", "INSERT INTO Persons",
         [](TestUnit& t) {
             t.exec("PRAGMA query_only = 1");
             t.exec("INSERT INTO Persons (N) VALUES (1)");
         }},
        {"full", "Нет места на диске для базы данных", "освободите место", "full", "INSERT INTO Persons",
         [](TestUnit& t) {
             // 5000 names of 200 characters are about 1,000,000 bytes, far more than 20 pages hold
             // (81,920 bytes if a page is 4096). The precision in %.200c repeats the character 200
             // times.
             t.exec("PRAGMA max_page_count = 20");
             t.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO Persons (N, FIO) SELECT i, printf('%.200c', 'x') FROM n");
         }},
        {"out of memory", "Не хватило памяти", "Закройте другие программы", "out of memory", "ORDER BY",
         [](TestUnit& t) {
             t.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO Persons (N, FIO) SELECT i, printf('%.200c', 'x') FROM n");
             // Set only after the rows are in, or the insert could fail first. No index can give
             // the order of a computed column, so the sort needs memory beyond the 64 KiB left.
             // The limit ends with this lambda, also when the statement throws.
             const SqliteMemoryLimit limit(sqlite3_memory_used() + 64 * 1024);
             t.exec("SELECT FIO || N FROM Persons ORDER BY 1 DESC");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_name);
        TestUnit t;
        // Created after the TestUnit, so lines logged during its setup do not count towards the
        // single one expected below.
        const DatabaseLog log;
        try {
            c.provoke(t);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            expect_plain_message(e.message(), t.unit.database_path());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.to_do))) << e.what();
            ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
            const QString& line = log.lines()[0];
            EXPECT_TRUE(line.contains(QDir::toNativeSeparators(t.unit.database_path()))) << line.toStdString();
            EXPECT_TRUE(line.contains(QLatin1String(c.sqlite_text))) << line.toStdString();
            EXPECT_TRUE(line.contains(QLatin1String(c.statement))) << line.toStdString();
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
    // The first 100 bytes are SQLite's file header; with them kept the file still passes as a
    // database, and the failure comes from the pages behind it.
    for (qsizetype i = 100; i < damaged.size(); ++i) damaged[i] = char(0xA5);
    // The length 16 is given so that the signature keeps its closing zero byte; the header fields
    // after it are filler.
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
        const DatabaseLog log;
        Database db;
        try {
            db.open_existing(path);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            expect_plain_message(e.message(), path);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8("Создайте новую базу"))) << e.what();
            EXPECT_FALSE(log.lines().isEmpty());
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

    // No connection attempt has failed since this close, so the next use must not reconnect
    // although the file is in place. Above, the failed connect_database left the connection due
    // for another try.
    t.unit.dm().con1.close();
    EXPECT_THROW(t.unit.dm().con1.row_count("Persons"), DatabaseError);   // closed on purpose: stays closed
    t.unit.reopen_database();
    EXPECT_EQ(t.unit.dm().con1.row_count("Persons"), 1);
    EXPECT_TRUE(t.unit.open_chooser(ReportKind::Ascending));
}

}  // namespace
