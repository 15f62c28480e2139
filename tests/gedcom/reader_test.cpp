/*
 * Runs short GEDCOM texts through the import and compares what it leaves in the Persons and
 * Familys tables, one joined string per row. Plain cases sit in kCases and share one header; tests
 * whose result depends on the header write their own, since the program named there decides how a
 * NAME line is read. Further tests look at counters, status texts and the state of the window
 * after a run. A new TestUnit serves each imported text, so no case sees the rows of another.
 */
#include "gedcom/import_support.h"
#include "support/qt_print.h"
#include "support/test_unit.h"

#include <QDir>

#include <gtest/gtest.h>

// Fields of a person row: N|FIO|F1|F2|SEX|DR|DR2|PLACE_R|PLACE|OCCU|FAMC|DD|NOTES
// (NULL as "~", CR LF in NOTES as "/"); of a family row: N|HUSB|WIFE.
namespace {

// Rows stand in the order the tables must give them, and an empty list demands an empty table.
struct ReaderCase {
    const char* what;
    const char* records;  // the file after a three-line header
    std::vector<const char*> persons;
    std::vector<const char*> familys;
};

// Ends in a line feed because the records of a case are appended to it as they stand.
const char* kHeader = "0 HEAD\n1 SOUR X\n2 NAME Some Program\n";

// SEX is 1 for F and 0 for M or for no SEX line; FAMC without a link is 0, not NULL; a birth or
// death without a date gives "?". DATE 1900 gives DR2 1900-01-01, while 31 FEB 1900 keeps its text
// in DR and leaves DR2 NULL. In NOTES each NOTE and CONT opens a new line and CONC adds to the
// current one, so NOTE a, CONC b, CONT c, NOTE d become /ab/c/d.
const ReaderCase kCases[] = {
    {"name right after the header",
     "0 @I1@ INDI\n1 NAME Мария Ивановна /Петрова (Иванова)/\n0 TRLR\n",
     {"1|Петрова (Иванова) Мария Ивановна|Петрова|Иванова|0|~|~|~|~|~|0|~|~"}, {}},
    {"a name after other lines",
     "0 @I1@ INDI\n1 SEX F\n1 NAME Иван /Иванов/\n0 TRLR\n",
     {"1|Иванов Иван|Иванов|~|1|~|~|~|~|~|0|~|~"}, {}},
    {"birth with date and place",
     "0 @I1@ INDI\n1 NAME Иван /Иванов/\n1 BIRT\n2 DATE 5 JAN 1900\n2 PLAC Тула\n0 TRLR\n",
     {"1|Иванов Иван|Иванов|~|0|5 JAN 1900|1900-01-05|Тула|~|~|0|~|~"}, {}},
    {"birth without date, and a date that is no calendar date",
     "0 @I1@ INDI\n1 BIRT\n2 PLAC Тула\n0 @I2@ INDI\n1 BIRT\n2 DATE 31 FEB 1900\n0 TRLR\n",
     {"1|~|~|~|0|?|~|Тула|~|~|0|~|~", "2|~|~|~|0|31 FEB 1900|~|~|~|~|0|~|~"}, {}},
    {"trailing blank of a date value is kept",
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1900 \n0 TRLR\n",
     {"1|~|~|~|0|1900 |1900-01-01|~|~|~|0|~|~"}, {}},
    {"death with and without date",
     "0 @I1@ INDI\n1 DEAT\n2 DATE 1950\n0 @I2@ INDI\n1 DEAT Y\n2 PLAC Тула\n0 TRLR\n",
     {"1|~|~|~|0|~|~|~|~|~|0|1950|~", "2|~|~|~|0|~|~|~|~|~|0|?|~"}, {}},
    {"residence place, also after a DATE line",
     "0 @I1@ INDI\n1 RESI\n2 PLAC Тула\n0 @I2@ INDI\n1 RESI\n2 DATE 1900\n2 PLAC Орёл\n0 TRLR\n",
     {"1|~|~|~|0|~|~|~|Тула|~|0|~|~", "2|~|~|~|0|~|~|~|Орёл|~|0|~|~"}, {}},
    {"SEX and OCCU right after a birth group",
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 SEX F\n0 @I2@ INDI\n1 BIRT\n1 OCCU кузнец\n0 TRLR\n",
     {"1|~|~|~|1|1900|1900-01-01|~|~|~|0|~|~", "2|~|~|~|0|?|~|~|~|кузнец|0|~|~"}, {}},
    {"death right before a birth: the birth is read in the next pass",
     "0 @I1@ INDI\n1 DEAT\n1 BIRT\n2 DATE 1900\n0 TRLR\n",
     {"1|~|~|~|0|1900|1900-01-01|~|~|~|0|?|~"}, {}},
    {"note with its continuations, and a level-2 note under DEAT",
     "0 @I1@ INDI\n1 NOTE a\n2 CONC b\n2 CONT c\n1 NOTE d\n1 SEX F\n0 @I2@ INDI\n1 DEAT\n2 NOTE x\n0 TRLR\n",
     {"1|~|~|~|1|~|~|~|~|~|0|~|/ab/c/d", "2|~|~|~|0|~|~|~|~|~|0|?|/x"}, {}},
    {"note lines under BIRT never count",
     "0 @I1@ INDI\n1 BIRT\n2 NOTE x\n0 TRLR\n",
     {"1|~|~|~|0|?|~|~|~|~|0|~|~"}, {}},
    {"family with spouses; children and events change nothing",
     "0 @F7@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1920\n0 @I1@ INDI\n0 TRLR\n",
     {"1|~|~|~|0|~|~|~|~|~|0|~|~"}, {"7|1|2"}},
    {"an individual directly followed by a family, a child's FAMC",
     "0 @I3@ INDI\n1 FAMC @F7@\n0 @F7@ FAM\n1 WIFE @I2@\n0 TRLR\n",
     {"3|~|~|~|0|~|~|~|~|~|7|~|~"}, {"7|0|2"}},
    {"records of other types add no row",
     "0 @N1@ NOTE text\n1 CONT more\n0 @S1@ SOUR\n1 TITL x\n0 @I1@ INDI\n0 TRLR\n",
     {"1|~|~|~|0|~|~|~|~|~|0|~|~"}, {}},
    {"without TRLR the last line of a record is kept",
     "0 @I1@ INDI\n1 SEX F\n0 @F1@ FAM\n1 WIFE @I1@",
     {"1|~|~|~|1|~|~|~|~|~|0|~|~"}, {"1|0|1"}},
    {"a level-0 line that is the very last line starts no record",
     "0 @I1@ INDI\n1 SEX F\n0 @I2@ INDI",
     {"1|~|~|~|1|~|~|~|~|~|0|~|~"}, {}},
    {"indented lines, extra blanks and lower-case tags",
     "  0  @I1@  indi\n    1 name Иван /Иванов/\n    1 sex  M\n    1   birt\n      2 date 1900\n0 TRLR\n",
     {"1|Иванов Иван|Иванов|~|0|1900|1900-01-01|~|~|~|0|~|~"}, {}},
    {"a spouse line with no pointer writes nothing",
     "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 HUSB\n3 AGE 25\n0 @I1@ INDI\n0 TRLR\n",
     {"1|~|~|~|0|~|~|~|~|~|0|~|~"}, {"1|1|0"}},
};

// The lists are compared whole, so a missing, extra or misplaced row fails a case just as a wrong
// field does.
QStringList list(const std::vector<const char*>& v) {
    QStringList out;
    for (const char* s : v) out << QString::fromUtf8(s);
    return out;
}

}  // namespace

TEST(Reader, RecordsAndTags) {
    for (const ReaderCase& c : kCases) {
        TestUnit t;
        import_bytes(t, QByteArray(kHeader) + c.records);
        // EXPECT, not ASSERT: after a failed case the loop goes on, and c.what tells which one it
        // was.
        EXPECT_EQ(persons(t), list(c.persons)) << c.what;
        EXPECT_EQ(familys(t), list(c.familys)) << c.what;
    }
}

TEST(Reader, SpouseReferencesCountedAndShown) {
    TestUnit t;
    import_bytes(t, QByteArray(kHeader) +
                        "0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 @F2@ FAM\n1 HUSB @I1@\n0 TRLR\n");
    // Counts spouse references, not people: HUSB and WIFE of F1 plus HUSB of F2 make 3, with @I1@
    // counted twice, although the file has two individuals.
    EXPECT_EQ(t.unit.person_count(), 3);
    // contains() looks for a whole status text, so the leading blank and the number at the end
    // must match too.
    EXPECT_TRUE(t.ui.statuses.contains(QString::fromUtf8(" Ждите! Формируется список семей! 3")));
    EXPECT_TRUE(t.ui.statuses.contains(QString::fromUtf8(" Ждите! Выполняется загрузка данных!  1")));
    EXPECT_EQ(t.unit.last_individual_number(), QStringLiteral("2"));
}

TEST(Reader, SourceProgramFromTheHeader) {
    struct Case {
        const char* header;
        int source;
        const char* fio;
    };
    // The match with gwb2ged is exact: capitals or a second blank before the name give source 0,
    // and then the quotes of the nickname stay in FIO.
    const Case cases[] = {
        // Agelong Tree writes a line of its own before the name.
        {"0 HEAD\n1 SOUR ALTREE\n2 NAME Agelong Tree\n", 1, "Иванов Иван"},
        {"0 HEAD\n1 SOUR GW\n2 NAME gwb2ged\n", 2, "Иванов Иван Ваня"},
        {"0 HEAD\n1 SOUR GW\n2 NAME GWB2GED\n", 0, "Иванов Иван \"Ваня\""},
        {"0 HEAD\n1 SOUR GW\n2 NAME  gwb2ged\n", 0, "Иванов Иван \"Ваня\""},
    };
    for (const Case& c : cases) {
        TestUnit t;
        // Source 1 gets a record with a _UID line before NAME; the others get a nickname in
        // quotes, because the quotes are what tells source 2 from source 0 in FIO.
        const char* record = c.source == 1 ? "0 @I1@ INDI\n1 _UID x\n1 NAME Иван /Иванов/\n0 TRLR\n"
                                           : "0 @I1@ INDI\n1 NAME Иван \"Ваня\" /Иванов/\n0 TRLR\n";
        import_bytes(t, QByteArray(c.header) + record);
        EXPECT_EQ(t.unit.ged_source(), c.source) << c.header;
        EXPECT_EQ(t.value(QStringLiteral("SELECT FIO FROM Persons")).toString(), QString::fromUtf8(c.fio)) << c.header;
    }
}

// @I1@ has no lines of its own, so the line after it is already the next record. A reader that
// skipped one line after every INDI line of this source would swallow "0 @I2@ INDI" and lose that
// person.
TEST(Reader, AgelongRecordWithoutLinesLosesNoPerson) {
    TestUnit t;
    import_bytes(t, "0 HEAD\n1 SOUR ALTREE\n2 NAME Agelong Tree\n0 @I1@ INDI\n"
                    "0 @I2@ INDI\n1 _UID x\n1 NAME Иван /Иванов/\n1 SEX F\n0 TRLR\n");
    EXPECT_EQ(persons(t), (QStringList{"1|~|~|~|0|~|~|~|~|~|0|~|~", "2|Иванов Иван|Иванов|~|1|~|~|~|~|~|0|~|~"}));
}

TEST(Reader, HeaderWithoutNameLosesNoPerson) {
    // The search for the program's name has to end at the next level-0 line. If it ran on, it
    // would take "1 NAME A /B/" of the first person for the header's name and that record would be
    // gone. The second file has no header lines below HEAD at all.
    for (const char* file : {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /D/\n0 TRLR\n",
                             "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /D/\n0 TRLR\n"}) {
        TestUnit t;
        import_bytes(t, file);
        EXPECT_EQ(persons(t).size(), 2) << file;
        EXPECT_EQ(t.unit.ged_source(), 0);
    }
}

TEST(Reader, RunLeavesTheWindowAtRest) {
    TestUnit t;
    t.unit.document().add_paragraph(QStringLiteral("old"));
    // Both start out visible, so the checks below prove that the run hides them and not merely
    // that they were never shown.
    t.ui.report_view_visible = true;
    t.ui.chooser_visible = true;
    // The last line ends in CR LF, the ones before it in LF alone; the mixture must not change the
    // counts.
    const QString path = import_bytes(t, QByteArray(kHeader) + "0 @I1@ INDI\n0 TRLR\r\n");
    EXPECT_EQ(t.ui.statuses.first(), QString::fromUtf8(" Ждите! Выполняется загрузка данных!"));
    EXPECT_EQ(t.ui.statuses.last(), kAboutText);
    // The file holds nothing but ASCII bytes, hence the encoding named here.
    EXPECT_TRUE(t.ui.statuses.contains(QString::fromUtf8(" Персон: 1, семей: 0. Кодировка файла: ASCII")));
    EXPECT_EQ(t.ui.messages, QStringList{QString::fromUtf8("Импорт завершён!")});
    // Equality with the whole list also rules out a second switching off or on, and demands that
    // "on" comes last.
    EXPECT_EQ(t.ui.window_calls, (QStringList{"off", "on"}));
    EXPECT_FALSE(t.ui.report_view_visible);
    EXPECT_FALSE(t.ui.chooser_visible);
    EXPECT_FALSE(t.unit.dm().tbl1.is_open());
    EXPECT_FALSE(t.unit.dm().tbl2.is_open());
    // The option keeps the folder of the file, not the file itself, written with the platform's
    // separators.
    EXPECT_EQ(t.unit.options().ged_path, QDir::toNativeSeparators(t.folder.path()));
    EXPECT_FALSE(t.unit.busy());
}
