/*
 * Prints single persons' entries and compares the resulting paragraphs exactly: the text of each
 * and the length of its bold prefix. A test stores persons and families in an EntryFixture,
 * selects a row, sets the report kind and options, and calls print_one_1 or print_one_2. The entry
 * number comes from person_count, which print_one_1 raises by one. The register code goes in
 * through cur_code, and N2 keeps a person's codes between calls. Tests that print several entries
 * on one fixture therefore depend on the order of their steps.
 */
#include "entry_fixture.h"

#include "base/code_points.h"

#include <gtest/gtest.h>

namespace {

// An invalid QVariant, used for a NULL field. It is not the same as QVariant(""), an empty text,
// and several clauses print the two differently.
const QVariant kNull;
using Paragraphs = EntryFixture::Paragraphs;

// The name part for every report kind and numbering option; entry number 3,
// register code "2-1" handed over by the caller.
TEST(PersonEntry, NumberingTable) {
    // Kind 1 ignores nado_kod. Kind 2 puts the number before the code as "3) 2-1.". Kind 5 joins
    // them without a separator, so number 3 and code "2-1" give "32-1", and nado_skvoz changes
    // nothing once the code is on.
    const struct {
        int kind;
        bool kod, skvoz;
        const char* head;
    } cases[] = {
        {1, false, false, "Иванов Иван."},
        {1, true, false, "Иванов Иван."},
        {1, false, true, "3. Иванов Иван."},
        {1, true, true, "3. Иванов Иван."},
        {2, false, false, "Иванов Иван."},
        {2, false, true, "3) Иванов Иван."},
        {2, true, false, "2-1. Иванов Иван."},
        {2, true, true, "3) 2-1. Иванов Иван."},
        {5, false, false, "Иванов Иван."},
        {5, false, true, "3) Иванов Иван."},
        {5, true, false, "32-1. Иванов Иван."},
        {5, true, true, "32-1. Иванов Иван."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " kod " << c.kod << " skvoz " << c.skvoz);
        EntryFixture f;
        f.person(7, {{"FIO", "Иванов Иван"}, {"DR", "1900"}});
        f.select(7);
        f.u.report_kind = static_cast<ReportKind>(c.kind);
        f.u.options.nado_kod = c.kod;
        f.u.options.nado_skvoz = c.skvoz;
        // The count holds the entries already printed, so 2 makes this one number 3.
        f.u.person_count = 2;
        f.cur_code = "2-1";
        f.entry.print_one_1();
        const QString head = QString::fromUtf8(c.head);
        EXPECT_EQ(f.paragraphs(), (Paragraphs{{head + " Дата рождения: 1900.", head.size()}}));
        EXPECT_EQ(f.u.person_count, 3);
        const bool coded = c.kod && c.kind != 1;
        // The descending register records the whole code, entry number included.
        EXPECT_EQ(f.n2(7), coded ? QVariant(c.kind == 5 ? "32-1" : "2-1") : kNull);
    }
}

// A person reached again in the same register shows its earlier codes; N2
// collects them all.
TEST(PersonEntry, RepeatedPersonInRegister) {
    // One fixture serves all steps, because the N2 written by one step is what the next shows in
    // brackets. In the second step N2 holds "2-1" and the code is "6-3": the entry shows "6-3
    // (2-1)" and N2 becomes "2-1, 6-3".
    EntryFixture f;
    f.person(5, {{"FIO", "Иванов Иван Петрович"}, {"DR", "12 JAN 1900"}, {"PLACE_R", "Москва"}});
    f.select(5);
    f.u.report_kind = ReportKind::Ascending;
    const struct {
        int count_before;
        const char* code;
        const char* text;
        const char* n2;
        const char* code_after;
    } steps[] = {
        {2, "2-1", "3) 2-1. Иванов Иван Петрович.", "2-1", "2-1"},
        {8, "6-3", "9) 6-3 (2-1). Иванов Иван Петрович.", "2-1, 6-3", "6-3 (2-1)"},
        {10, "7-4", "11) 7-4 (2-1, 6-3). Иванов Иван Петрович.", "2-1, 6-3, 7-4", "7-4 (2-1, 6-3)"},
    };
    for (const auto& s : steps) {
        f.u.document.clear_document();
        f.u.person_count = s.count_before;
        f.cur_code = s.code;
        f.entry.print_one_1();
        const QString head = QString::fromUtf8(s.text);
        EXPECT_EQ(f.paragraphs(),
                  (Paragraphs{{head + " Дата рождения: 12.01.1900. Место рождения: Москва.", head.size()}}));
        EXPECT_EQ(f.n2(5).toString(), QString::fromUtf8(s.n2));
        // The bracketed form is also written back to cur_code, so the code must be set afresh
        // before each call.
        EXPECT_EQ(f.cur_code, QString::fromUtf8(s.code_after));
    }
}

// The descending register records each entry's whole code, entry number
// and parent's position together; a repeat shows the earlier whole codes.
TEST(PersonEntry, DescendingCodes) {
    EntryFixture f;
    f.person(1, {{"FIO", "Иванов Иван Петрович"}});
    f.person(2, {{"FIO", "Иванов Пётр"}});
    f.select(1);
    f.u.report_kind = ReportKind::Descending;
    f.cur_code = QString();  // the main person has the empty code
    f.entry.print_one_1();
    // Moves the table that select opened to person 2, keeping the document and the counter.
    f.u.dm.tbl1.locate_exact("N", 2);
    const struct {
        int count_before;
        const char* code;
        const char* head;
        const char* n2;
    } steps[] = {
        {57, "-13", "58-13. Иванов Пётр.", "58-13"},
        {79, "-27", "80-27 (58-13). Иванов Пётр.", "58-13, 80-27"},
        {94, "-30", "95-30 (58-13, 80-27). Иванов Пётр.", "58-13, 80-27, 95-30"},
    };
    // The number is joined straight to the code: a count of 57 makes entry 58, and with "-13" the
    // whole code is "58-13". That joined text, not "-13", is what the next step shows in brackets.
    for (const auto& s : steps) {
        f.u.person_count = s.count_before;
        f.cur_code = s.code;
        f.entry.print_one_1();
        // The document is not cleared between steps, so the newest entry is the last paragraph.
        EXPECT_EQ(f.paragraphs().back().first, QString::fromUtf8(s.head) + " Дата рождения: ?.");
        EXPECT_EQ(f.n2(2), QVariant(QString::fromUtf8(s.n2)));
    }
    EXPECT_EQ(f.paragraphs().front(), (std::pair<QString, int>{"1. Иванов Иван Петрович. Дата рождения: ?.", 24}));
    EXPECT_EQ(f.n2(1), QVariant("1"));  // the main person's whole code is its number
}

// The wrapping lies inside the bold length: "<1. Пётр.>" is 8 characters plus 2, so 10. In wiki
// mode the triple quotes replace fio_do and fio_posle, and the cell's leading bar counts too: 1 +
// 3 + 8 + 3 = 15. The row mark "|-" is a paragraph of its own with no bold.
TEST(PersonEntry, NameWrapping) {
    const struct {
        bool wiki;
        const char* before;
        const char* after;
        Paragraphs expected;
    } cases[] = {
        {false, "<", ">", {{"<1. Пётр.> Дата рождения: ?.", 10}}},
        {true, "<", ">", {{"|-", 0}, {"|'''1. Пётр.''' Дата рождения: ?.", 15}}},
    };
    for (const auto& c : cases) {
        EntryFixture f;
        f.person(1, {{"FIO", "Пётр"}});
        f.select(1);
        f.u.report_kind = ReportKind::AllPersons;
        f.u.options.nado_wiki = c.wiki;
        f.u.options.fio_do = c.before;
        f.u.options.fio_posle = c.after;
        f.entry.print_one_1();
        EXPECT_EQ(f.paragraphs(), c.expected);
    }
}

// Each clause with its field absent (NULL), empty, or filled.
TEST(PersonEntry, ClausesWithAbsentAndEmptyFields) {
    // NULL and empty differ: a NULL birth date prints "?", an empty one prints nothing before the
    // stop, and a NULL place drops its clause while an empty one keeps the label. A death date
    // switches to the bracket form, but only if some text is left after conversion: "   " falls
    // back to the birth form, while "?" counts as a death of unknown date.
    const struct {
        const char* name;
        EntryFixture::Fields fields;
        const char* tail;  // the entry after "1. Пётр. "
    } cases[] = {
        {"no dates", {}, "Дата рождения: ?."},
        {"birth only", {{"DR", "5 JAN 1900"}}, "Дата рождения: 05.01.1900."},
        {"death only", {{"DD", "1950"}}, "(?-1950)."},
        {"both", {{"DR", "1900"}, {"DD", "ABT 1950"}}, "(1900-около 1950)."},
        {"death without date", {{"DR", "1900"}, {"DD", "?"}}, "(1900-?)."},
        {"death text empty after conversion", {{"DR", "1900"}, {"DD", "   "}}, "Дата рождения: 1900."},
        {"empty death", {{"DR", "1900"}, {"DD", ""}}, "Дата рождения: 1900."},
        {"empty birth", {{"DR", ""}}, "Дата рождения: ."},
        {"birth place", {{"PLACE_R", "Тула"}}, "Дата рождения: ?. Место рождения: Тула."},
        {"empty birth place", {{"PLACE_R", ""}}, "Дата рождения: ?. Место рождения: ."},
        {"residence", {{"PLACE", "Орёл"}}, "Дата рождения: ?. Место жительства: Орёл."},
        {"occupation", {{"OCCU", "кузнец"}}, "Дата рождения: ?. Занятие: кузнец."},
        {"empty occupation", {{"OCCU", ""}}, "Дата рождения: ?. Занятие: ."},
        {"empty notes", {{"NOTES", ""}}, "Дата рождения: ?. ."},
        {"all in order",
         {{"DR", "1900"}, {"PLACE_R", "Тула"}, {"PLACE", "Орёл"}, {"OCCU", "кузнец"}, {"NOTES", "\r\nзаметка"}},
         "Дата рождения: 1900. Место рождения: Тула. Место жительства: Орёл. Занятие: кузнец. \r\nзаметка."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f;
        EntryFixture::Fields fields{{"FIO", "Пётр"}};
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        f.person(1, fields);
        f.select(1);
        f.u.report_kind = ReportKind::AllPersons;
        f.u.options.nado_m_zh = true;
        f.u.options.nado_occu = true;
        f.u.options.nado_prim = true;
        f.entry.print_one_1();
        QString expected = "1. Пётр. " + QString::fromUtf8(c.tail);
        QString got;
        // Line breaks in the notes split the entry into paragraphs. Joining them with the same
        // break lets one string describe the whole entry; bold lengths are not compared here.
        for (const auto& [text, bold] : f.paragraphs()) got += (got.isEmpty() ? "" : "\r\n") + text;
        EXPECT_EQ(got, expected);
    }
}

// The person has a residence, an occupation, notes and a child, so a switch that was ignored would
// show in the text. The birth place is printed with all four switches off.
TEST(PersonEntry, OptionsSwitchClausesOff) {
    EntryFixture f;
    f.person(1, {{"FIO", "Пётр"}, {"PLACE_R", "Тула"}, {"PLACE", "Орёл"}, {"OCCU", "кузнец"},
                 {"NOTES", "\r\nзаметка"}, {"FAMC", 0}});
    f.person(2, {{"FIO", "Сын"}, {"FAMC", 9}});
    f.family(9, 1, 0);
    f.select(1);
    f.u.report_kind = ReportKind::AllPersons;
    f.u.options.nado_m_zh = false;
    f.u.options.nado_occu = false;
    f.u.options.nado_prim = false;
    f.u.options.nado_deti = false;
    f.entry.print_one_1();
    EXPECT_EQ(f.paragraphs(), (Paragraphs{{"1. Пётр. Дата рождения: ?. Место рождения: Тула.", 8}}));
}

// ".." becomes "." in one pass; the bold prefix keeps the length measured before.
TEST(PersonEntry, CleanUpAndBoldLength) {
    // One pass replaces pairs from the left without looking at its own result: "Тула..." and the
    // clause's stop make four, which become two. The bold length counts the doubled stop: "1.
    // Иванов И.." is 13 characters, though the cleaned text has 12 there.
    const struct {
        const char* fio;
        const char* place;
        const char* text;
        int bold;
    } cases[] = {
        {"Иванов И.", "Тула", "1. Иванов И. Дата рождения: ?. Место рождения: Тула.", 13},
        {"Иванов И.И.", "Тула.", "1. Иванов И.И. Дата рождения: ?. Место рождения: Тула.", 15},
        // The clause adds its own stop: three, four and five stops in a row.
        {"Пётр", "Тула..", "1. Пётр. Дата рождения: ?. Место рождения: Тула..", 8},
        {"Пётр", "Тула...", "1. Пётр. Дата рождения: ?. Место рождения: Тула..", 8},
        {"Пётр", "Тула....", "1. Пётр. Дата рождения: ?. Место рождения: Тула...", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EntryFixture f;
        f.person(1, {{"FIO", c.fio}, {"PLACE_R", c.place}});
        f.select(1);
        f.u.report_kind = ReportKind::AllPersons;
        f.entry.print_one_1();
        EXPECT_EQ(f.paragraphs(), (Paragraphs{{c.text, c.bold}}));
    }
}

// The notes start with a line break, so the first paragraph ends at the space after the birth
// clause. The note lines have bold length 0, and the second entry's 8 is counted from the start of
// its own paragraph.
TEST(PersonEntry, NotesSpanParagraphsAndNextEntryStartsItsOwnBold) {
    EntryFixture f;
    f.person(1, {{"FIO", "Пётр"}, {"NOTES", "\r\nпервая строка\r\nвторая строка."}});
    f.person(2, {{"FIO", "Анна"}});
    f.select(1);
    f.u.report_kind = ReportKind::AllPersons;
    f.u.options.nado_prim = true;
    f.entry.print_one_1();
    f.u.dm.tbl1.next();
    f.entry.print_one_1();
    EXPECT_EQ(f.paragraphs(), (Paragraphs{{"1. Пётр. Дата рождения: ?. ", 8},
                                          {"первая строка", 0},
                                          {"вторая строка.", 0},
                                          {"2. Анна. Дата рождения: ?.", 8}}));
}

// The note line gets neither "|-" nor "|" in front, since either would open a new row or cell in
// the wiki table.
TEST(PersonEntry, WikiNotesStayInTheCell) {
    EntryFixture f;
    f.person(1, {{"FIO", "Пётр"}, {"NOTES", "\r\nстрока"}});
    f.select(1);
    f.u.report_kind = ReportKind::AllPersons;
    f.u.options.nado_wiki = true;
    f.u.options.nado_prim = true;
    f.entry.print_one_1();
    EXPECT_EQ(f.paragraphs(),
              (Paragraphs{{"|-", 0}, {"|'''1. Пётр.''' Дата рождения: ?. ", 15}, {"строка.", 0}}));
}

// Kind 1 with nado_pust skips a person whose name is NULL or empty; kind 2 prints the entry in
// spite of the option. Without a name the stop after it goes too, which leaves "1. " and a bold
// length of 3.
TEST(PersonEntry, SkipsUnnamedPersonsOnlyWhenAsked) {
    const struct {
        int kind;
        bool pust;
        QVariant fio;
        Paragraphs expected;
    } cases[] = {
        {1, true, kNull, {}},
        {1, true, QVariant(""), {}},
        {1, false, kNull, {{"1.  Дата рождения: ?.", 3}}},
        {1, false, QVariant(""), {{"1.  Дата рождения: ?.", 3}}},
        {2, true, kNull, {{"1)  Дата рождения: ?.", 3}}},
    };
    for (const auto& c : cases) {
        EntryFixture f;
        f.person(1, {{"FIO", c.fio}});
        f.select(1);
        f.u.report_kind = static_cast<ReportKind>(c.kind);
        f.u.options.nado_pust = c.pust;
        f.u.options.nado_kod = false;
        f.entry.print_one_1();
        EXPECT_EQ(f.paragraphs(), c.expected);
        // A skipped person uses up no number, so the entries that follow stay consecutive.
        EXPECT_EQ(f.u.person_count, c.expected.empty() ? 0 : 1);
        EXPECT_EQ(f.t.ui.statuses.size(), c.expected.empty() ? 0 : 1);
    }
}

TEST(PersonEntry, StatusAndMessagesPerEntry) {
    EntryFixture f;
    f.person(1, {{"FIO", "Пётр"}});
    f.select(1);
    f.u.report_kind = ReportKind::Ascending;
    f.u.person_count = 41;
    f.entry.print_one_1();
    // The status shows the number of the entry being printed, 42, not the 41 printed before it.
    EXPECT_EQ(f.t.ui.statuses, QStringList{" Ждите! Выполняется построение отчёта! 42"});
    f.entry.print_one_2();
    EXPECT_EQ(f.t.ui.statuses.size(), 1) << "print_one_2 leaves the status line alone";
    EXPECT_EQ(f.t.ui.process_calls, 2);
}

// Children of every family: those as husband first, then as wife, each in
// stored order; undated children first, ties in stored order, nameless
// children left out; a family naming the person twice is taken once.
TEST(PersonEntry, ChildrenClause) {
    // Family 9 is stored first but comes last for person 1, who is the wife there. His families as
    // husband come before it in stored order: 7, 8, 24.
    EntryFixture f;
    f.person(1, {{"FIO", "Отец"}});
    f.person(2, {{"FIO", "Мать"}});
    f.person(3, {{"FIO", "Одинокий"}});
    // DR2 is the sort key within a family. In family 7, child 11 has none and comes first, 12 and
    // 14 share a date and keep their stored order, 10 is the latest, and 13 has no name.
    f.person(10, {{"FIO", "Младший"}, {"FAMC", 7}, {"DR2", "1905-03-01"}});
    f.person(11, {{"FIO", "Без даты"}, {"FAMC", 7}});
    f.person(12, {{"FIO", "Старший"}, {"FAMC", 7}, {"DR2", "1901-01-01"}});
    f.person(13, {{"FIO", kNull}, {"FAMC", 7}, {"DR2", "1902-01-01"}});
    f.person(14, {{"FIO", "Близнец"}, {"FAMC", 7}, {"DR2", "1901-01-01"}});
    f.person(15, {{"FIO", "Второй брак"}, {"FAMC", 8}});
    f.person(16, {{"FIO", "От жены"}, {"FAMC", 9}});
    f.family(9, 4, 1);  // person 1 is also a wife here: after his families as husband
    f.family(7, 1, 2);
    f.family(8, 1, 0);
    f.person(4, {{"FIO", "Муж"}});
    f.person(17, {{"FIO", "Сын мужа"}, {"FAMC", 21}});
    f.family(21, 4, 0);
    f.family(0, 3, 4);  // a family number 0 or below names no family
    f.family(-2, 0, 3);
    f.person(5, {{"FIO", "Сам себе"}});
    f.person(18, {{"FIO", "Дитя 22"}, {"FAMC", 22}});
    f.person(19, {{"FIO", "Дитя 23"}, {"FAMC", 23}});
    f.family(23, 0, 5);
    f.family(22, 5, 5);  // names 5 as husband and as wife: once, among the husband's
    f.person(6, {{"FIO", "Вторая жена"}});
    f.person(20, {{"FIO", "Сын второй жены"}, {"FAMC", 24}});
    f.family(24, 1, 6);
    const struct {
        qint32 person;
        const char* clause;
    } cases[] = {
        {1, " Дети: Без даты, Старший, Близнец, Младший, Второй брак, Сын второй жены, От жены."},
        {2, " Дети: Без даты, Старший, Близнец, Младший."},
        {3, ""},
        {4, " Дети: От жены, Сын мужа."},
        {5, " Дети: Дитя 22, Дитя 23."},
        {6, " Дети: Сын второй жены."},
        {10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person);
        f.select(c.person);
        // The clause brings its own leading space and is empty when there are no children, so it
        // can be appended as it is.
        EXPECT_EQ(f.entry.poisk_detey(), QString::fromUtf8(c.clause));
        // The query has to be closed after every search, including those that find no children.
        EXPECT_FALSE(f.u.dm.qry3.is_open());
    }
}

// The only child has no name. The label must then go as well, or the entry would end in "Дети:"
// with nothing after it.
TEST(PersonEntry, ChildrenWithoutNamesGiveNoClause) {
    EntryFixture f;
    f.person(1, {{"FIO", "Отец"}});
    f.person(2, {{"FAMC", 7}});
    f.family(7, 1, 0);
    f.select(1);
    f.u.report_kind = ReportKind::AllPersons;
    f.u.options.nado_deti = true;
    f.entry.print_one_1();
    EXPECT_EQ(f.paragraphs(), (Paragraphs{{"1. Отец. Дата рождения: ?.", 8}}));
}

// The parents are added after the clean-up: "Тула." loses its doubled stop in the same entry where
// "Мать.." keeps it. The husband is named before the wife, and a parent who is unnamed, 0 or not
// stored is left out; with neither left there is no clause.
TEST(PersonEntry, ParentsClause) {
    EntryFixture f;
    f.person(1, {{"FIO", "Петров П."}});
    f.person(2, {{"FIO", "Мать."}});
    f.person(3, {{"FIO", kNull}});
    f.family(5, 1, 2);
    f.family(6, 1, 0);
    f.family(7, 0, 2);
    f.family(8, 3, 2);
    f.family(9, 42, 0);  // no such person
    const struct {
        QVariant famc;
        const char* tail;
    } cases[] = {
        {5, " Родители: Петров П., Мать.."},  // not cleaned: the stops stay doubled
        {6, " Родители: Петров П.."},
        {7, " Родители: Мать.."},
        {8, " Родители: Мать.."},
        {9, ""},
        {4, ""},  // no such family
        {0, ""},
        {kNull, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.famc.toString().toStdString());
        // Each case stores person 20 anew with another FAMC, so the old row goes first. The table
        // is closed before select so that it is opened again on the new row.
        f.t.exec(QStringLiteral("DELETE FROM Persons WHERE N = 20"));
        f.person(20, {{"FIO", "Дитя"}, {"FAMC", c.famc}, {"PLACE_R", "Тула."}});
        f.u.document.clear_document();
        f.u.dm.tbl1.close();
        f.select(20);
        f.u.report_kind = ReportKind::Ascending;
        f.u.options.nado_kod = false;
        f.u.options.nado_skvoz = false;
        f.entry.print_one_2();
        EXPECT_EQ(f.paragraphs(),
                  (Paragraphs{{"Дитя. Дата рождения: ?. Место рождения: Тула." + QString::fromUtf8(c.tail), 5}}));
        EXPECT_FALSE(f.u.dm.qry1.is_open());
        EXPECT_FALSE(f.u.dm.qry3.is_open());
    }
}

}  // namespace
