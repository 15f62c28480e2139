/*
 * Runs the description of all persons against a small database and checks everything it leaves
 * behind: the paragraphs, the saved out.rtf, and the statuses, messages and menu calls recorded by
 * the test's user interface. Most tests share one set of four persons, change a few options, call
 * all_persons() and compare. The recorded calls pile up from run to run, so a test that runs the
 * report twice has to clear them before checking that the window is at rest. The later tests cover
 * a report without entries, an empty database, and failures while saving or reading.
 */
#include "support/test_unit.h"
#include "entry_fixture.h"

#include "base/errors.h"
#include "support/fixed_clock.h"
#include "document/rtf_writer.h"
#include "support/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QDateTime kWhen(QDate(2026, 12, 17), QTime(4, 6, 20));
const QString kWait = QStringLiteral(" Ждите! Выполняется построение отчёта!");

// Built by the report's own function from the fixed time, so the tests check that the stamp is
// there without pinning its format.
QString stamp() { return report_frame::closing_timestamp(kWhen); }

QStringList texts(const EntryFixture& f) {
    QStringList out;
    for (const auto& [text, bold] : f.paragraphs()) out << text;
    return out;
}

// The persons are added as 3, 1, 2, 4, so that stored order differs from both number order and
// name order. Person 1 has no name and is left out unless nado_pust is turned off.
struct AllPersons : ::testing::Test {
    AllPersons() {
        f.person(3, {{"FIO", "Яковлев Яков"}, {"DR", "5 JAN 1900"}});
        f.person(1, {{"FIO", kNull}});
        f.person(2, {{"FIO", "ёлкина Анна"}, {"N2", "старый код"}});
        f.person(4, {{"FIO", "Ежов Иван"}});
        // Codes are on, yet the expected entries carry running numbers only, and N2 keeps its old
        // value.
        f.u.options.nado_kod = true;
    }
    void expect_at_rest() {
        // Exactly one off and one on: a second run without clearing the list would fail here.
        EXPECT_EQ(f.t.ui.menu_calls, (QStringList{"off", "on"}));
        EXPECT_EQ(f.t.ui.status, kAboutText);
        EXPECT_FALSE(f.u.dm.tbl1.is_open());
        EXPECT_FALSE(f.u.dm.tbl2.is_open());
        EXPECT_FALSE(f.u.dm.tbl1.sorted_by_fio());
        EXPECT_FALSE(f.t.unit.busy());
    }
    // An invalid QVariant, used as the database null. Members are built in the order declared, so
    // the clock exists before the fixture and outlives it.
    const QVariant kNull;
    FixedClock clock{kWhen};
    EntryFixture f;
};

TEST_F(AllPersons, PlainReportInStoredOrder) {
    f.t.unit.all_persons();
    // The nameless person uses up no number, so the three entries run 1, 2, 3. A missing birth
    // date is written as a question mark.
    EXPECT_EQ(texts(f), (QStringList{"1. Яковлев Яков. Дата рождения: 05.01.1900.",
                                     "2. ёлкина Анна. Дата рождения: ?.", "3. Ежов Иван. Дата рождения: ?.",
                                     "", " Персон в родословной росписи: 3.",
                                     " Роспись сформирована " + stamp() + "."}));
    // The bold part is the number, the name and its full stop: "1. Яковлев Яков." has 16
    // characters.
    EXPECT_EQ(f.paragraphs()[0].second, 16);
    EXPECT_EQ(f.u.report_kind, ReportKind::AllPersons);
    // The waiting text gets the running count of persons, one status for each entry written.
    EXPECT_EQ(f.t.ui.statuses,
              (QStringList{kWait, kWait + " 1", kWait + " 2", kWait + " 3",
                           " Описание всех персон сформировано!", kAboutText}));
    EXPECT_EQ(f.t.ui.messages, QStringList{"Описание всех персон сформировано!"});
    EXPECT_TRUE(f.t.ui.report_view_visible);
    EXPECT_FALSE(f.t.ui.chooser_visible);
    EXPECT_TRUE(f.t.folder.read("out.rtf").startsWith("{\\rtf1"));
    expect_at_rest();
    // The register bookkeeping is not this report's business.
    EXPECT_EQ(f.n2(2), QVariant("старый код"));
    EXPECT_EQ(f.n2(3), kNull);
}

TEST_F(AllPersons, SortedByNameInRussianOrder) {
    f.u.options.nado_sort = true;
    // With running numbering off, the entries begin with the name itself.
    f.u.options.nado_skvoz = false;
    f.t.unit.all_persons();
    // By code point ё (U+0451) would sort after Я (U+042F); Russian order puts ёлкина between Ежов
    // and Яковлев.
    EXPECT_EQ(texts(f).mid(0, 3), (QStringList{"Ежов Иван. Дата рождения: ?.",
                                               "ёлкина Анна. Дата рождения: ?.",
                                               "Яковлев Яков. Дата рождения: 05.01.1900."}));
    expect_at_rest();
}

TEST_F(AllPersons, UnnamedPersonsWrittenWhenAsked) {
    f.u.options.nado_pust = false;
    f.t.unit.all_persons();
    // Person 1 is stored second and now takes number 2. The empty name leaves two spaces before
    // the date clause.
    EXPECT_EQ(texts(f).mid(1, 1), QStringList{"2.  Дата рождения: ?."});
    // Four entries fill indexes 0 to 3 and the blank paragraph is 4, so the total stands at 5.
    EXPECT_EQ(texts(f).at(5), " Персон в родословной росписи: 4.");
}

TEST_F(AllPersons, WikiReportAndShellDelivery) {
    f.u.options.nado_wiki = true;
    f.u.options.nado_vnesh = true;
    f.t.unit.all_persons();
    EXPECT_EQ(texts(f), (QStringList{"{| class=\"wikitable\" border=1",
                                     "!Родословная роспись всех персон.", "|-",
                                     "|'''1. Яковлев Яков.''' Дата рождения: 05.01.1900.", "|-",
                                     "|'''2. ёлкина Анна.''' Дата рождения: ?.", "|-",
                                     "|'''3. Ежов Иван.''' Дата рождения: ?.", "|-",
                                     "|Персон в родословной росписи: 3.", "|-",
                                     "|Роспись сформирована " + stamp() + ".", "|}"}));
    // With nado_vnesh the finished file is opened, and that replaces the closing message.
    EXPECT_EQ(f.t.ui.opened, QStringList{f.t.unit.report_path()});
    EXPECT_TRUE(f.t.ui.messages.isEmpty());
    expect_at_rest();
}

TEST_F(AllPersons, SavedFileReadsBackAsTheDocument) {
    if (!rtf_reader_available()) GTEST_SKIP() << "pandoc is not installed";
    // Braces and the backslash are control characters in RTF, and the note starts with a line
    // break, so the text survives only if the writer escapes it properly.
    f.t.exec("UPDATE Persons SET NOTES = char(13)||char(10)||'Жил {в} C:\\Тула.' WHERE N = 4");
    f.u.options.nado_prim = true;
    for (bool wiki : {false, true}) {
        SCOPED_TRACE(wiki);
        f.u.options.nado_wiki = wiki;
        f.t.unit.all_persons();
        const QStringList read = read_rtf(f.t.unit.report_path());
        EXPECT_EQ(read, expected_reading(f.u.document.paragraphs()));
        EXPECT_TRUE(read.contains(wiki ? "⟦|'''3. Ежов Иван.'''⟧ Дата рождения: ?."
                                       : "⟦3. Ежов Иван.⟧ Дата рождения: ?."))
            << read.join('\n').toStdString();
        // The wiki form keeps the braces of the data out of the markup.
        EXPECT_TRUE(read.contains(wiki ? "<nowiki>Жил {в} C:\\Тула.</nowiki>." : "Жил {в} C:\\Тула."))
            << read.join('\n').toStdString();
    }
}

TEST_F(AllPersons, OnlyUnnamedPersonsGiveOnlyTheClosing) {
    f.t.exec("UPDATE Persons SET FIO = NULL");
    f.t.unit.all_persons();
    EXPECT_EQ(texts(f), (QStringList{"", " Персон в родословной росписи: 0.",
                                     " Роспись сформирована " + stamp() + "."}));
    // Saved all the same, but announced as holding nobody, even with the
    // desktop delivery: there is nothing to open.
    EXPECT_TRUE(QFileInfo::exists(f.t.unit.report_path()));
    EXPECT_EQ(f.t.ui.messages, QStringList{"В росписи нет ни одной персоны."});
    EXPECT_FALSE(f.t.ui.statuses.contains(" Описание всех персон сформировано!"));
    f.t.ui.messages.clear();
    // Cleared so that expect_at_rest() sees the second run's pair of calls alone.
    f.t.ui.menu_calls.clear();
    f.u.options.nado_vnesh = true;
    f.t.unit.all_persons();
    EXPECT_EQ(f.t.ui.messages, QStringList{"В росписи нет ни одной персоны."});
    EXPECT_TRUE(f.t.ui.opened.isEmpty());
    expect_at_rest();
}

TEST_F(AllPersons, RunTwiceStartsAfresh) {
    f.t.unit.all_persons();
    f.t.exec("DELETE FROM Persons WHERE N = 3");
    f.t.unit.all_persons();
    EXPECT_EQ(texts(f).at(0), "1. ёлкина Анна. Дата рождения: ?.");
    // Two entries, the blank paragraph, the total and the timestamp: nothing of the first run
    // remains.
    EXPECT_EQ(texts(f).size(), 5);
    EXPECT_EQ(f.u.document.title(), "Родословная роспись всех персон.");
    EXPECT_EQ(f.t.folder.read("out.rtf"), rtf_bytes(f.u.document.paragraphs(), f.u.document.title()));
}

TEST(AllPersonsEmpty, NothingIsWrittenAndTheUserIsTold) {
    EntryFixture f;
    f.t.ui.set_status(" прежний текст");
    f.u.document.add_paragraph("прежний отчёт");
    f.t.unit.all_persons();
    // The only status is the one set above, so the report stopped before showing its waiting text.
    EXPECT_EQ(f.t.ui.statuses, QStringList{" прежний текст"});
    EXPECT_TRUE(f.t.ui.menu_calls.isEmpty());
    EXPECT_EQ(f.t.ui.messages, QStringList{"В базе нет персон."});
    EXPECT_EQ(texts(f), QStringList{"прежний отчёт"});
    EXPECT_FALSE(QFileInfo::exists(f.t.unit.report_path()));
    EXPECT_FALSE(f.u.dm.tbl1.is_open());
    EXPECT_EQ(f.u.report_kind, ReportKind::AllPersons);
}

TEST_F(AllPersons, FailedSaveLeavesTheWindowAtRest) {
    // A non-empty folder takes the name of the report file, so the save cannot succeed.
    QDir(f.t.folder.path()).mkpath("out.rtf/held");
    // Sorting is on so that the check for a cleared sort order has something to prove after the
    // exception.
    f.u.options.nado_sort = true;
    EXPECT_THROW(f.t.unit.all_persons(), FileError);
    expect_at_rest();
    EXPECT_TRUE(f.t.ui.messages.isEmpty());
    EXPECT_FALSE(f.t.ui.statuses.contains(" Описание всех персон сформировано!"));
    // Three entries and three closing paragraphs: the document was complete before the save
    // failed.
    EXPECT_EQ(texts(f).size(), 6) << "the paragraphs written so far stay in the view";
}

TEST_F(AllPersons, DatabaseFailureMidwayLeavesTheWindowAtRest) {
    // The children clause needs this table, so the report fails while writing entries, before it
    // gets to saving.
    f.t.exec("DROP TABLE Familys");
    f.u.options.nado_deti = true;
    EXPECT_THROW(f.t.unit.all_persons(), DatabaseError);
    expect_at_rest();
    EXPECT_FALSE(QFileInfo::exists(f.t.unit.report_path()));
}

}  // namespace
