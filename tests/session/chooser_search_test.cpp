// The chooser's search and line texts, through the core as the window drives it.

#include "session/chooser_search.h"
#include "store/database.h"
#include "support/test_unit.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ChooserSearch, NameBeginningIgnoresCaseAndYo) {
    const struct {
        const char* name;
        const char* text;
        bool match;
    } cases[] = {
        {"Меншиков Александр", "меншиков а", true},
        {"Меншиков Александр", "МЕНШИКОВ", true},
        {"Ёлкин Илья", "елк", true},
        {"Елкин Илья", "Ёлк", true},
        {"Соловьёв Иван", "соловьев и", true},
        {"Меншиков Александр", "меншиков х", false},
        {"Мен", "Меншиков", false},
        {"Иванов", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_begins_with(QString::fromUtf8(c.name), QString::fromUtf8(c.text)), c.match)
            << c.name << " / " << c.text;
}

TEST(ChooserSearch, TypedPersonNumber) {
    const struct {
        const char* text;
        std::optional<qint32> n;
    } cases[] = {
        {"12", 12}, {"№12", 12}, {" № 12 ", 12}, {"0", 0}, {"12a", std::nullopt}, {"№", std::nullopt},
        {"Иванов", std::nullopt}, {"-3", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_person_number(QString::fromUtf8(c.text)), c.n) << c.text;
}

// The dates as an entry shows them (converted for display), then the number.
TEST(ChooserSearch, LineShowsLifeDatesAndNumber) {
    const QVariant null;
    const struct {
        QVariant birth;
        QVariant death;
        const char* line;
    } cases[] = {
        {"5 JAN 1900", "1975", "Иванов Иван Петрович (05.01.1900-1975), № 12"},
        {"5 JAN 1900", null, "Иванов Иван Петрович (05.01.1900), № 12"},
        {null, "1975", "Иванов Иван Петрович (?-1975), № 12"},
        {null, null, "Иванов Иван Петрович, № 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooser_line("Иванов Иван Петрович", c.birth, c.death, 12), QString::fromUtf8(c.line));
    EXPECT_EQ(chooser_line("", "1900", null, 7), "(1900), № 7");   // no name
    EXPECT_EQ(chooser_line("", null, null, 7), "№ 7");
}

class ChooserUnit : public ::testing::Test {
protected:
    ChooserUnit() {
        t.exec("INSERT INTO Persons (N, FIO, DR, DD) VALUES"
               " (1, 'Меншиков Александр Александрович', '1714', '1764'),"
               " (2, 'Kennedy John Fitzgerald', '29 MAY 1917', '22 NOV 1963'),"
               " (3, 'Kennedy John Fitzgerald', '25 NOV 1960', '16 JUL 1999'),"
               " (4, 'Ёлкин Илья', NULL, NULL),"
               " (12, 'Иванов Иван', NULL, NULL)");
        t.unit.options().persona1 = 1;
        EXPECT_TRUE(t.unit.open_chooser(ReportKind::Ascending));
    }
    QString line_of(qint32 n) {
        for (const RowRef& r : t.unit.dm().tbl1.rows())
            if (r.n == n) return t.unit.chooser_line_of(r);
        return {};
    }
    TestUnit t;
};

TEST_F(ChooserUnit, SearchByNameOrNumber) {
    const struct {
        const char* text;
        qint32 key;
    } cases[] = {
        {"меншиков", 1}, {"kennedy", 2}, {"елкин", 4}, {"12", 12}, {"№3", 3}, {"№ 4", 4},
    };
    for (const auto& c : cases) {
        t.unit.search_person(QString::fromUtf8(c.text));
        EXPECT_EQ(t.ui.key, c.key) << c.text;
        EXPECT_TRUE(t.unit.chooser_miss().isEmpty()) << c.text;
    }
}

// Namesakes are told apart by their dates and numbers.
TEST_F(ChooserUnit, NamesakesHaveDistinctLines) {
    EXPECT_EQ(line_of(2), "Kennedy John Fitzgerald (29.05.1917-22.11.1963), № 2");
    EXPECT_EQ(line_of(3), "Kennedy John Fitzgerald (25.11.1960-16.07.1999), № 3");
    EXPECT_EQ(line_of(4), "Ёлкин Илья, № 4");
}

// A search that matches nobody leaves nobody chosen; the button then only
// says so, and builds nothing. The next match chooses again.
TEST_F(ChooserUnit, SearchMatchingNobodyBuildsNothing) {
    t.unit.search_person("меншиков");
    t.unit.search_person("меншиков х");
    EXPECT_EQ(t.ui.key, 0);
    EXPECT_EQ(t.unit.chooser_miss(), "меншиков х");
    t.unit.build_chosen_report();
    EXPECT_EQ(t.ui.messages, QStringList{"Нет персоны, чьё имя начинается с «меншиков х»."});
    EXPECT_TRUE(t.unit.document().paragraphs().empty());
    EXPECT_FALSE(QFile::exists(t.unit.report_path()));
    EXPECT_TRUE(t.ui.menu_calls.isEmpty());
    // Emptying the field changes nothing; a number nobody has is a miss too.
    t.unit.search_person("");
    EXPECT_EQ(t.unit.chooser_miss(), "меншиков х");
    t.unit.search_person("№777");
    EXPECT_EQ(t.unit.chooser_miss(), "№777");
    t.unit.search_person("ив");
    EXPECT_EQ(t.ui.key, 12);
    EXPECT_TRUE(t.unit.chooser_miss().isEmpty());
    // Reopening the chooser chooses the last person again.
    t.unit.search_person("x");
    EXPECT_TRUE(t.unit.open_chooser(ReportKind::Descending));
    EXPECT_EQ(t.ui.key, 1);
    EXPECT_TRUE(t.unit.chooser_miss().isEmpty());
}

// Another program changes the database while the chooser is open: the list
// reloads; a chosen person who kept number and name stays chosen, one whose
// name changed is chosen no more and the button asks to choose again.
TEST_F(ChooserUnit, ChangeByAnotherProgramReloadsTheList) {
    auto has = [this](qint32 n) {
        for (const RowRef& r : t.unit.dm().tbl1.rows())
            if (r.n == n) return true;
        return false;
    };
    EXPECT_FALSE(t.unit.notice_outside_change());
    t.exec("INSERT INTO Persons (N, FIO) VALUES (20, 'Своя Запись')");   // this program's own change
    EXPECT_FALSE(t.unit.notice_outside_change());
    Database other;
    other.open_existing(t.unit.database_path());
    other.exec("INSERT INTO Persons (N, FIO) VALUES (30, 'Новиков Пётр')");
    ASSERT_EQ(t.ui.key, 1);
    EXPECT_TRUE(t.unit.notice_outside_change());
    EXPECT_TRUE(has(30));
    EXPECT_EQ(t.ui.key, 1);
    EXPECT_FALSE(t.unit.notice_outside_change());

    other.exec("UPDATE Persons SET FIO = 'Другой Человек' WHERE N = 1");
    t.unit.build_chosen_report();
    EXPECT_EQ(t.ui.key, 0);
    EXPECT_EQ(t.ui.messages, QStringList{"База данных изменена другой программой: список персон обновлён. "
                                         "Выберите персону заново."});
    EXPECT_TRUE(t.unit.document().paragraphs().empty());
    EXPECT_FALSE(QFile::exists(t.unit.report_path()));
    t.ui.key = 1;   // the user picks again
    t.unit.build_chosen_report();
    EXPECT_TRUE(QFile::exists(t.unit.report_path()));
}

TEST(ChooserEmpty, EmptyTableSaysSoAndShowsNoPanel) {
    TestUnit t;
    EXPECT_FALSE(t.unit.open_chooser(ReportKind::Descending));
    EXPECT_EQ(t.ui.messages, QStringList{"В базе нет персон."});
    EXPECT_FALSE(t.ui.chooser_visible);
    EXPECT_EQ(t.unit.report_kind(), ReportKind::Descending);
}

}  // namespace
