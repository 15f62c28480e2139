/*
 * Runs whole imports through a TestUnit and checks what they leave behind: table rows, indexes,
 * messages, questions and the status line. Successful imports are read back with SQL and compared
 * as texts joined by '|'. The failure tests share a fixture that imports an old tree, takes a
 * snapshot of it, and compares the database with that snapshot after each refusal. The encoding
 * tests import one tree in many byte forms and expect the same rows, so the expected values are
 * written out only once.
 */
#include "support/test_unit.h"
#include "base/errors.h"
#include "base/text_codec.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/import_support.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Joins the fields of each row with '|' in the order of the query. Unlike persons() and familys()
// it writes no "~" for NULL, so use those where NULL has to show.
QStringList numbers(TestUnit& t, const char* sql) {
    QStringList out;
    auto stmt = t.unit.dm().con1.prepare(QString::fromUtf8(sql));
    while (stmt->step()) {
        QStringList f;
        for (int i = 0; i < stmt->column_count(); ++i) f << stmt->column(i).toString();
        out << f.join(u'|');
    }
    return out;
}

// The indexes of the tables with their SQL.
QStringList indexes(TestUnit& t) {
    // Sorted by name because an index that is dropped and created again may move in sqlite_master.
    // The sql column is compared as well, so an index that came back under its old name with other
    // columns would still fail the test.
    return numbers(t, "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
}

}  // namespace

// The import sets the indexes aside while it writes rows; they come back as
// they were, and the lookups they serve work on the new rows.
TEST(ImportIndexes, RebuiltAfterTheImport) {
    TestUnit t;
    const QStringList before = indexes(t);
    // Persons, Familys and the four of the tables of facts.
    ASSERT_EQ(before.size(), 10) << before.join(u'\n').toStdString();
    import_bytes(t,
                 "0 HEAD\n0 @I1@ INDI\n1 FAMC @F1@\n1 BIRT\n2 DATE 1900\n0 @I2@ INDI\n"
                 "0 @F1@ FAM\n1 HUSB @I2@\n0 TRLR\n");
    EXPECT_EQ(indexes(t), before);
    // INDEXED BY makes SQLite refuse the statement if the named index is gone or cannot serve it,
    // so these three queries cannot pass by a plain table scan. They look up values that only this
    // import wrote, which shows that the rebuilt indexes hold the new rows.
    EXPECT_EQ(numbers(t, "SELECT DATE FROM Events INDEXED BY Events_OWNER_N WHERE OWNER = 0 AND N = 1"),
              QStringList{"1900"});
    EXPECT_EQ(numbers(t, "SELECT N FROM Persons INDEXED BY Persons_FAMC WHERE FAMC = 1"), QStringList{"1"});
    EXPECT_EQ(numbers(t, "SELECT N FROM Familys INDEXED BY Familys_HUSB WHERE HUSB = 2"), QStringList{"1"});
}

TEST(ImportIds, NumbersOfEveryForm) {
    // Zero, leading zeros, more than 32 bits, letters, a reference before its
    // record, a dangling reference: each id text keeps one number everywhere.
    TestUnit t;
    // Only @I12@ and the dangling @I99@ keep their own numbers here. The others take fresh ones
    // above 99 in the order of their headers: @I0000@ 100, @I0012@ 101 because 12 is taken,
    // @I172538212805@ 102 because it does not fit 32 bits, @I12a@ 103.
    import_bytes(t,
                 "0 HEAD\n1 SOUR X\n"
                 "0 @I0000@ INDI\n1 FAMC @F0000@\n"
                 "0 @I12@ INDI\n1 FAMC @F0000@\n"
                 "0 @I0012@ INDI\n"
                 "0 @I172538212805@ INDI\n1 FAMC @F2@\n"
                 "0 @I12a@ INDI\n"
                 "0 @F0000@ FAM\n1 HUSB @I12@\n1 WIFE @I0000@\n"
                 "0 @F2@ FAM\n1 HUSB @I12a@\n1 WIFE @I99@\n"
                 "0 TRLR\n");
    // Largest own number of persons: 99 (dangling WIFE), of families: 2.
    EXPECT_EQ(numbers(t, "SELECT N, FAMC FROM Persons ORDER BY rowid"),
              (QStringList{"100|3", "12|3", "101|0", "102|2", "103|0"}));
    // @F0000@ becomes 3, one above @F2@, and the FAMC fields read before its record already carry
    // that 3. The WIFE of family 2 stays 99 although no person row has that number.
    EXPECT_EQ(numbers(t, "SELECT N, HUSB, WIFE FROM Familys ORDER BY rowid"),
              (QStringList{"3|12|100", "2|103|99"}));
    // The whole list is compared, so the dangling @I99@ must not add a message of its own.
    EXPECT_EQ(t.ui.messages, QStringList{QString::fromUtf8("Импорт завершён!")});
}

TEST(ImportIds, GrampsStyleZeroIds) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n1 SOUR Gramps\n2 NAME Gramps\n"
                 "0 @I0000@ INDI\n1 NAME A /B/\n1 FAMC @F0001@\n"
                 "0 @I0001@ INDI\n1 NAME C /B/\n1 FAMS @F0001@\n"
                 "0 @F0001@ FAM\n1 HUSB @I0001@\n1 CHIL @I0000@\n0 TRLR\n");
    // @I0001@ takes 1, which no other id claims, and @I0000@ gets the next free number, 2. It
    // cannot be stored as 0, because 0 in FAMC, HUSB and WIFE means that there is no link, as in
    // the row "1|0" and the missing wife below.
    EXPECT_EQ(numbers(t, "SELECT N, FAMC FROM Persons ORDER BY rowid"), (QStringList{"2|1", "1|0"}));
    EXPECT_EQ(numbers(t, "SELECT N, HUSB, WIFE FROM Familys"), (QStringList{"1|1|0"}));
}

TEST(ImportIds, RepeatedHeadersAreKeptAndReported) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n1 SOUR X\n"
                 "0 @I1@ INDI\n1 NAME First /One/\n"
                 "0 @I2@ INDI\n1 FAMC @F1@\n"
                 "0 @I1@ INDI\n1 NAME Second /One/\n"
                 "0 @F1@ FAM\n1 HUSB @I1@\n"
                 "0 @F1@ FAM\n1 WIFE @I1@\n"
                 "0 TRLR\n");
    // The second @I1@ is stored as a person of its own with the next free number, 3, rather than
    // merged into the first or dropped.
    EXPECT_EQ(numbers(t, "SELECT N, FIO FROM Persons ORDER BY rowid"),
              (QStringList{"1|One First", "2|", "3|One Second"}));
    // References go to the first record with the id: HUSB and WIFE both give person 1, not 3. The
    // second @F1@ becomes family 2 and holds only the WIFE line that stood under it.
    EXPECT_EQ(numbers(t, "SELECT N, HUSB, WIFE FROM Familys ORDER BY rowid"), (QStringList{"1|1|0", "2|0|1"}));
    // Repeated persons and families are reported together in one message after the closing one,
    // each id with the file lines of its headers.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages[0], QString::fromUtf8("Импорт завершён!"));
    EXPECT_TRUE(t.ui.messages[1].contains(QString::fromUtf8("@I1@ — строки 3, 7"))) << t.ui.messages[1].toStdString();
    EXPECT_TRUE(t.ui.messages[1].contains(QString::fromUtf8("@F1@ — строки 9, 11")));
    EXPECT_EQ(t.ui.statuses.last(), kAboutText);
}

// Starts each test from an imported old tree and keeps its rows and indexes in before_. A test
// that lets an import succeed has to restore that tree before it calls
// expect_unchanged_and_at_rest() again.
class ImportAtomicity : public ::testing::Test {
protected:
    void SetUp() override {
        import_bytes(t, "0 HEAD\n0 @I5@ INDI\n1 NAME Old /Person/\n0 @F1@ FAM\n1 HUSB @I5@\n0 TRLR\n", "old.ged");
        // This row comes from no import, so it shows whether a failed import cleared Surnames, a
        // table that the snapshot does not cover.
        t.exec(QStringLiteral("INSERT INTO Surnames (F) VALUES ('Person')"));
        before_ = persons(t) + familys(t) + indexes(t);
        // Drops the messages and statuses of the import above, so that the tests see only what
        // their own imports say.
        t.ui = FakeServices();
    }
    // Checks that the data is the old tree and also that the unit can work on: window enabled,
    // table closed, no transaction open, not busy. The tests call it inside loops, where the next
    // import starts from the state checked here.
    void expect_unchanged_and_at_rest() {
        EXPECT_EQ(persons(t) + familys(t) + indexes(t), before_);
        EXPECT_EQ(t.value(QStringLiteral("SELECT count(*) FROM Surnames")).toInt(), 1);
        // Only the last window call counts. An import refused before it touched the window has
        // made no call at all; value() then gets index -1 and returns the default "on".
        EXPECT_EQ(t.ui.window_calls.value(t.ui.window_calls.size() - 1, QStringLiteral("on")), QStringLiteral("on"));
        EXPECT_EQ(t.ui.status, kAboutText);
        EXPECT_FALSE(t.unit.dm().tbl1.is_open());
        EXPECT_FALSE(t.unit.dm().con1.in_transaction());
        EXPECT_FALSE(t.unit.busy());
    }
    TestUnit t;
    QStringList before_;
};

// The rows are written while the file is still read: a refusal of any table
// fails the import all the same, and the database stays as it was.
TEST_F(ImportAtomicity, DatabaseRefusalInTheMiddle) {
    // One trigger refuses a person's row, the other a row of facts. FIO is stored with the surname
    // first, so "Boom /Bad/" in the file has to be matched as 'Bad Boom'.
    const char* const triggers[] = {
        "CREATE TRIGGER refuse BEFORE INSERT ON Persons WHEN NEW.FIO = 'Bad Boom' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER refuse BEFORE INSERT ON Events WHEN NEW.PLACE = 'Boomtown' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // The trigger does not disturb the comparison with before_, since indexes() reads only
        // entries of type 'index'.
        t.exec(QString::fromUtf8(trigger));
        try {
            // @I1@ is a good record ahead of the refused one, so a row of the new tree may already
            // be written when the refusal comes and has to be undone.
            import_bytes(t,
                         "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME Boom /Bad/\n1 SEX M\n"
                         "1 BIRT\n2 PLAC Boomtown\n0 TRLR\n",
                         "new.ged");
            FAIL() << "the import succeeded";
        } catch (const GedcomError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("new.ged"))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8("строка 9"))) << e.what();
            // The database's own words (the trigger's) go to the log, not to the user.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(t.unit.database_path()))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("refused"))) << e.what();
        }
        expect_unchanged_and_at_rest();
        // Both triggers are named "refuse", so the first must go before the second can be created.
        // It would also stop the import before the second was reached.
        t.exec(QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(ImportAtomicity, FilesThatCannotBeImported) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool write;
    };
    // The binary case gives its length, 10, because its last three bytes are NUL and a plain C
    // string would end before them.
    const Case cases[] = {
        {"missing.ged", {}, false},
        {"empty.ged", {}, true},
        {"binary.ged", QByteArray("\x7F" "ELF\x02\x01\x01\x00\x00\x00", 10), true},
        {"text.ged", "Dear diary,\ntoday nothing happened.\n", true},
    };
    for (const Case& c : cases) {
        // With write false only the path is formed and nothing is created, which makes the file a
        // missing one.
        const QString path = c.write ? t.folder.write(c.name, c.bytes) : t.folder.file(c.name);
        // The causes differ in type, such as FileError for a missing file and GedcomError for
        // unusable content, so the common type is caught and only the path in the message is
        // checked.
        try {
            t.unit.import_gedcom(path);
            ADD_FAILURE() << c.name << " imported";
        } catch (const TarvengaError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        expect_unchanged_and_at_rest();
    }
}

// A file that cannot give a tree is refused with its reason, before or after
// it was read; the old tree stays.
TEST_F(ImportAtomicity, RefusedWithTheirReason) {
    struct Case {
        QString path;
        const char* message;
    };
    // A folder with a .ged name shows that the kind of the entry decides, not its extension.
    QDir(t.folder.path()).mkdir(QStringLiteral("folder.ged"));
    // The second file refers to @I1@ but has no record for it: a reference alone does not count as
    // a person, so the file is refused like the one with a header only.
    std::vector<Case> cases = {
        {t.folder.write("head-only.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n"),
         "В файле «%1» нет ни одной персоны: база не изменена."},
        {t.folder.write("families.ged", "0 HEAD\n0 @F1@ FAM\n1 HUSB @I1@\n0 @N1@ NOTE x\n0 TRLR\n"),
         "В файле «%1» нет ни одной персоны: база не изменена."},
        {t.folder.file("folder.ged"), "«%1» — не обычный файл"},
        {t.folder.file("missing.ged"), "Файл GEDCOM «%1» не найден."},
    };
#ifdef Q_OS_UNIX
    // A named pipe would block the reader for ever.
    const QString fifo = t.folder.file("pipe.ged");
    // Where the file system cannot make a pipe the case is left out instead of failing the test.
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0) cases.push_back({fifo, "«%1» — не обычный файл"});
#endif
    for (const Case& c : cases) {
        try {
            t.unit.import_gedcom(c.path);
            ADD_FAILURE() << c.path.toStdString() << " imported";
        } catch (const TarvengaError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message).arg(QDir::toNativeSeparators(c.path)));
        }
        expect_unchanged_and_at_rest();
        // The reason travels in the exception alone; the import must not show a message box as
        // well.
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

// A file without its TRLR may have been cut short: the user is asked before
// the old tree is replaced, and "Нет" (the default) keeps it. A complete file
// asks nothing.
TEST_F(ImportAtomicity, FileWithoutTrailerAsksBeforeTheTreeIsReplaced) {
    const QByteArray start = "0 HEAD\n0 @I1@ INDI\n1 NAME New /Person/\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        // Otherwise the number, from 1, of the last line that is not blank. The start has three
        // lines, so "blank lines after the cut" gives 4 for its SEX line although two blank lines
        // follow.
        qint64 cut_line;   // 0: complete, no question
    } cases[] = {
        {"no TRLR", start, 3},
        {"last line broken", start + "0 @I2@ IN", 4},
        {"blank lines after the cut", start + "1 SEX M\r\n\r\n  \n", 4},
        {"cut inside the trailer", start + "0 TR", 4},
        {"complete", start + "0 TRLR\n", 0},
        {"trailer in lower case, blanks after it", start + "0 trlr \r\n\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString question = QStringLiteral("Файл обрывается на строке %1: нет завершающей записи TRLR. "
                                                "Возможно, файл загружен не полностью.").arg(c.cut_line);
        // An incomplete file is imported twice: first with the answer "no", which must keep the
        // old tree, then below with "yes", which must replace it. A complete file goes straight to
        // the second import.
        if (c.cut_line != 0) {
            t.ui = FakeServices();
            t.ui.answers = {false};
            try {
                import_bytes(t, c.bytes, "cut.ged");
                ADD_FAILURE() << "imported after «Нет»";
            } catch (const IncompleteFileDeclined& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Импорт отменён: база данных осталась прежней."));
            }
            EXPECT_EQ(t.ui.questions, QStringList{question});
            expect_unchanged_and_at_rest();
        }
        t.ui = FakeServices();
        // For a complete file this answer stays unused, as the empty list of questions below
        // confirms.
        t.ui.answers = {true};
        import_bytes(t, c.bytes, "cut.ged");
        EXPECT_EQ(t.ui.questions, c.cut_line ? QStringList{question} : QStringList{});
        EXPECT_TRUE(persons(t).value(0).contains(QStringLiteral("New"))) << persons(t).join(u'\n').toStdString();
        // The import above replaced the old tree, so the state of SetUp is built again for the
        // next case. The check for one row in Surnames also relies on a successful import emptying
        // that table.
        import_bytes(t, "0 HEAD\n0 @I5@ INDI\n1 NAME Old /Person/\n0 @F1@ FAM\n1 HUSB @I5@\n0 TRLR\n", "old.ged");
        t.exec(QStringLiteral("INSERT INTO Surnames (F) VALUES ('Person')"));
    }
}

// A file that grows or shrinks while it is read is refused: what was read is
// no tree the file ever held.
TEST_F(ImportAtomicity, FileChangedWhileReadIsRefused) {
    // Static, so that the lambda can read it without a capture.
    static QByteArray tail;
    const QString path = t.folder.write("growing.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME New /Person/\n");
    // Both rounds use the same file. The first appends a record during the read, 39 bytes becoming
    // 51; the second starts from that longer file and cuts it to 10 bytes.
    for (const char* more : {"0 @I2@ INDI\n", ""}) {
        tail = more;
        GedcomInput::set_after_read_hook([](const QString& p) {
            QFile f(p);
            if (tail.isEmpty()) {
                f.resize(10);
            } else {
                // The QFile closes when the hook returns, which writes out the appended bytes
                // before the import goes on.
                f.open(QIODevice::Append);
                f.write(tail);
            }
        });
        try {
            t.unit.import_gedcom(path);
            ADD_FAILURE() << "imported";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Файл «%1» изменился во время чтения: база не изменена.")
                                       .arg(QDir::toNativeSeparators(path)));
        }
        // The hook belongs to the class, not to one input, so if it stayed set it would go on
        // changing the files of later imports.
        GedcomInput::set_after_read_hook(nullptr);
        expect_unchanged_and_at_rest();
    }
}

// What the user is warned of does not stop the import: every record after a
// stray Ctrl-Z is read, the warnings follow "Импорт завершён!", and the
// status line says how many persons and families were written.
TEST(ImportWarnings, TheImportGoesOnAndSaysWhatItWrote) {
    TestUnit t;
    QByteArray bytes = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Иван /Петров/\n";
    for (int i = 0; i < 60; ++i) bytes += "1 NOTE Жил в Твери\n";  // 540 Cyrillic letters
    bytes += "1 NOTE \xFF\n\x1A" "0 @I2@ INDI\n1 NAME Анна /Петрова/\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n\x1A";
    import_bytes(t, bytes, QStringLiteral("damaged.ged"));
    EXPECT_EQ(numbers(t, "SELECT N, FIO FROM Persons ORDER BY N"),
              (QStringList{QString::fromUtf8("1|Петров Иван"), QString::fromUtf8("2|Петрова Анна")}));
    EXPECT_EQ(numbers(t, "SELECT N, HUSB, WIFE FROM Familys"), QStringList{"1|1|2"});
    ASSERT_EQ(t.ui.messages.size(), 3) << t.ui.messages.join(u'\n').toStdString();
    EXPECT_EQ(t.ui.messages[0], QString::fromUtf8("Импорт завершён!"));
    EXPECT_TRUE(t.ui.messages[1].contains(QString::fromUtf8("UTF-8"))) << t.ui.messages[1].toStdString();
    EXPECT_TRUE(t.ui.messages[1].endsWith(QString::fromUtf8("Строки: 65."))) << t.ui.messages[1].toStdString();
    EXPECT_TRUE(t.ui.messages[2].contains(QString::fromUtf8("Ctrl-Z"))) << t.ui.messages[2].toStdString();
    EXPECT_TRUE(t.ui.messages[2].endsWith(QString::fromUtf8("Строки: 66."))) << t.ui.messages[2].toStdString();
    // The counts are looked for among all statuses, because the status line has returned to the
    // about text by the time the import ends.
    EXPECT_TRUE(t.ui.statuses.contains(QString::fromUtf8(" Персон: 2, семей: 1. Кодировка файла: UTF-8")))
        << t.ui.statuses.join(u'\n').toStdString();
    EXPECT_EQ(t.ui.status, kAboutText);
}

namespace {

// A small tree with Cyrillic names, dates, a place and a note.
const char* kCyrillicTree =
    "0 HEAD\n1 SOUR Test\n2 NAME Test\n1 CHAR %1\n"
    "0 @I1@ INDI\n1 NAME Иван Петрович /Иванов/\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n2 PLAC Москва\n"
    "1 NOTE Жил в Твери\n2 CONT ёлки\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Мария Ивановна /Петрова (Иванова)/\n1 SEX F\n1 OCCU швея\n"
    "0 @I3@ INDI\n1 NAME Щука /Иванова/\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";

// A tree with Western letters for the encodings that have no Cyrillic.
const char* kLatinTree =
    "0 HEAD\n1 SOUR Test\n2 NAME Test\n1 CHAR %1\n"
    "0 @I1@ INDI\n1 NAME José /Müller/\n1 BIRT\n2 PLAC Zürich\n1 NOTE Brøderbund, Ærø\n"
    "0 @I2@ INDI\n1 NAME Françoise /Noël/\n0 TRLR\n";

// Without the byte order mark the import has to find out from the bytes themselves that the text
// is UTF-16 and which byte comes first.
QByteArray utf16(const QString& text, QStringEncoder::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

QByteArray to_ansel(const QString& text) {
    // The few letters of the Latin tree, each as its combining mark before the base.
    QByteArray out;
    for (QChar c : text) {
        // Letters with an accent take two bytes, while ø and Æ are single ones. The default case
        // is right for ASCII only, so any other letter added to the Latin tree needs its own case
        // here.
        switch (c.unicode()) {
        // The literal is split because "e" is a hex digit and would otherwise be taken into the
        // escape; the same holds for ç and ë.
        case u'é': out += "\xE2" "e"; break;
        case u'ü': out += "\xE8" "u"; break;
        case u'ç': out += "\xF0" "c"; break;
        case u'ë': out += "\xE8" "e"; break;
        case u'ø': out += "\xB2"; break;
        case u'Æ': out += "\xA5"; break;
        default: out += char(c.unicode());
        }
    }
    return out;
}

// Each call imports into a database of its own, so rows of one encoding cannot leak into the next.
// The pointer is written without a check and must not be null.
QStringList rows_of(const QByteArray& bytes, QString* encoding) {
    TestUnit t;
    import_bytes(t, bytes);
    *encoding = t.unit.import_encoding();
    return persons(t) + familys(t);
}

}  // namespace

TEST(ImportEncodings, SameTreeSameRows) {
    const QString cyr = QString::fromUtf8(kCyrillicTree);
    const QString lat = QString::fromUtf8(kLatinTree);
    struct Case {
        QByteArray bytes;
        const char* encoding;
        bool latin;
    };
    // The third field picks the reference rows. The encoding named is the one really used for
    // reading, which the CHAR line does not settle: the second case declares ANSEL and is still
    // read as Windows-1251.
    const Case cases[] = {
        {encode_cp1251(cyr.arg("ANSI")), "Windows-1251", false},
        {encode_cp1251(cyr.arg("ANSEL")), "Windows-1251", false},  // declared ANSEL, written in 1251
        {cyr.arg("UTF-8").toUtf8(), "UTF-8", false},
        {"\xEF\xBB\xBF" + cyr.arg("UTF-8").toUtf8(), "UTF-8", false},
        {utf16(cyr.arg("UNICODE"), QStringEncoder::Utf16LE, true), "UTF-16LE", false},
        {utf16(cyr.arg("UNICODE"), QStringEncoder::Utf16BE, true), "UTF-16BE", false},
        {utf16(cyr.arg("UNICODE"), QStringEncoder::Utf16LE, false), "UTF-16LE", false},
        {QString(cyr.arg("UTF-8")).replace(u'\n', QStringLiteral("\r\n")).toUtf8(), "UTF-8", false},
        {QString(cyr.arg("UTF-8")).replace(u'\n', u'\r').toUtf8(), "UTF-8", false},
        {lat.arg("UTF-8").toUtf8(), "UTF-8", true},
        {to_ansel(lat.arg("ANSEL")), "ANSEL", true},
        {utf16(lat.arg("UNICODE"), QStringEncoder::Utf16BE, true), "UTF-16BE", true},
    };
    QString name;
    // The plain UTF-8 import supplies the reference rows. The two rows written out below guard
    // against all encodings agreeing on the same wrong result.
    const QStringList cyrillic_rows = rows_of(cyr.arg("UTF-8").toUtf8(), &name);
    const QStringList latin_rows = rows_of(lat.arg("UTF-8").toUtf8(), &name);
    ASSERT_EQ(cyrillic_rows.size(), 4);
    // The fields follow the SELECT in persons(). SEX M is stored as 0, while the Latin row below,
    // without a SEX line, has "?". The note begins with a line break, hence the leading '/'.
    EXPECT_EQ(cyrillic_rows[0], QString::fromUtf8("1|Иванов Иван Петрович|Иванов|~|0|5 JAN 1900|1900-01-05|Москва|~|~|0|~|/Жил в Твери/ёлки"));
    EXPECT_EQ(latin_rows[0], QString::fromUtf8("1|Müller José|Müller|~|0|?|~|Zürich|~|~|0|~|/Brøderbund, Ærø"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(rows_of(c.bytes, &name), c.latin ? latin_rows : cyrillic_rows) << "case " << i;
        EXPECT_EQ(name, QString::fromUtf8(c.encoding)) << "case " << i;
    }
}

// The encoding the user chose wins over the automatic choice.
TEST(ImportEncodings, ChosenEncodingIsRead) {
    // The same bytes make letters in all three code pages and no CHAR line names one, so the
    // result depends on the choice alone: A3 is £ in 1252, Ł in 1250 and Ј in 1251.
    const QByteArray bytes = "0 HEAD\n0 @I1@ INDI\n1 NAME Jos\xE9 /\xA3\xF3" "d\xBF/\n0 TRLR\n";
    struct Case {
        EncodingChoice choice;
        const char* encoding;
        const char* fio;
    };
    const Case cases[] = {
        {EncodingChoice::Cp1252, "Windows-1252", "£ód¿ José"},
        {EncodingChoice::Cp1250, "Windows-1250", "Łódż José"},
        {EncodingChoice::Cp1251, "Windows-1251", "Јуdї Josй"},
    };
    for (const Case& c : cases) {
        TestUnit t;
        t.unit.import_gedcom(t.folder.write("chosen.ged", bytes), c.choice);
        EXPECT_EQ(t.unit.import_encoding(), QString::fromUtf8(c.encoding));
        EXPECT_EQ(t.value(QStringLiteral("SELECT FIO FROM Persons")).toString(), QString::fromUtf8(c.fio));
    }
}
