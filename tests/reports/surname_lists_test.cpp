/*
 * Checks which surnames reach the ascending, descending and all-persons lists, and that each
 * appears once, in Russian order. Tests fill the database through the fixture's person and family
 * helpers, run a list and compare its lines. nado_dev adds maiden surnames to the ascending list,
 * and nado_skvoz numbers the lines. The ascending and descending lists go through build with a
 * main person, while the all-persons lists are called on the unit and touch neither status nor
 * menu.
 */
#include "support/test_unit.h"
#include "reports/registers/register_fixture.h"

#include <QFile>

namespace {

class SurnameLists : public RegisterTest {
protected:
    // Main person 100 has no FIO; 103 has none either and adds nothing, but
    // his father 104 does. 105 has only a maiden surname.
    void ancestors() {
        // The fourth argument is the family a person was born into, so 100 leads through family 10
        // to 101 and 102. In family(), 0 stands for an absent husband or wife.
        person(100, nullptr, 0, 10, "Иванов");
        family(10, 101, 102);
        person(101, "Петров Пётр", 0, 20, "Петров");
        person(102, "Петрова (Сидорова) Анна", 1, 30, "Петрова", "Сидорова");
        family(20, 103, 0);
        person(103, nullptr, 0, 40, "Скрытый");
        family(40, 104, 0);
        person(104, "Петров Старший", 0, 0, "Петров");
        family(30, 0, 105);
        person(105, "(Ёлкина) Мария", 1, 0, "", "Ёлкина");
        // A row from an earlier run: it must not show up in any list, so a build has to empty the
        // table first.
        t.exec("INSERT INTO Surnames (F) VALUES ('Прежняя')");
    }
};

TEST_F(SurnameLists, AscendingListCollectsEachSurnameOnceInRussianOrder) {
    struct Case {
        bool maiden;
        bool numbered;
        QStringList lines;
    } cases[] = {
        {false, true, {"1. Иванов", "2. Петров", "3. Петрова"}},
        {true, true, {"1. Ёлкина", "2. Иванов", "3. Петров", "4. Петрова", "5. Сидорова"}},
        {true, false, {"Ёлкина", "Иванов", "Петров", "Петрова", "Сидорова"}},
    };
    ancestors();
    for (const Case& c : cases) {
        t.unit.options().nado_dev = c.maiden;
        t.unit.options().nado_skvoz = c.numbered;
        build(ReportKind::AscendingSurnames, 100);
        EXPECT_EQ(texts(), c.lines);
    }
    EXPECT_EQ(t.unit.person_count(), 5);
    EXPECT_FALSE(QFile::exists(t.unit.report_path()));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Three builds have run by now, so only the last two entries, those of the final build, are
    // compared.
    EXPECT_EQ(t.ui.statuses.mid(t.ui.statuses.size() - 2),
              (QStringList{" Отчёт сформирован!", kAboutText}));
    EXPECT_EQ(t.ui.menu_calls.mid(t.ui.menu_calls.size() - 2), (QStringList{"off", "on"}));
    EXPECT_FALSE(t.unit.dm().tbl3.is_open());
    EXPECT_EQ(t.value("SELECT count(*) FROM Surnames").toInt(), 5);   // left filled
}

// The descending list follows the children only: spouses add nothing.
TEST_F(SurnameLists, DescendingListLeavesOutSpouses) {
    person(100, "Кузнецов Иван", 0, 0, "Кузнецов");
    person(101, "Кузнецова (Орлова) Анна", 1, 0, "Кузнецова", "Орлова");
    family(10, 100, 101);
    person(102, "Кузнецов Пётр", 0, 10, "Кузнецов");
    // Without a FIO she adds no surname, yet the walk still goes on through family 20 to her son
    // 104.
    person(103, nullptr, 1, 10, "Безымянная");
    family(20, 0, 103);
    person(104, "Смирнов Олег", 0, 20, "Смирнов");
    person(105, "Жена Петра", 1, 0, "Зайцева");
    family(30, 102, 105);
    build(ReportKind::DescendingSurnames, 100);
    EXPECT_EQ(texts(), (QStringList{"1. Кузнецов", "2. Смирнов"}));
}

// A second marriage's children are descendants too; so are those of a
// woman's families as wife.
TEST_F(SurnameLists, DescendingListTakesChildrenOfEveryMarriage) {
    person(100, "Кузнецов Иван", 0, 0, "Кузнецов");
    // The spouses 101, 102, 105 and 106 are named only in families and never added as persons; the
    // children must be found all the same.
    family(10, 100, 101);
    family(11, 100, 102);
    person(103, "Кузнецов Пётр", 0, 10, "Кузнецов");
    person(104, "Кузнецова Мария", 1, 11, "Кузнецова");
    family(20, 105, 104);
    family(21, 106, 104);
    person(107, "Орлов Олег", 0, 20, "Орлов");
    person(108, "Белов Борис", 0, 21, "Белов");
    build(ReportKind::DescendingSurnames, 100);
    EXPECT_EQ(texts(), (QStringList{"1. Белов", "2. Кузнецов", "3. Кузнецова", "4. Орлов"}));
}

TEST_F(SurnameLists, AllPersonsListsSkipEmptyAndMergeMaidenNames) {
    person(1, "а", 0, 0, "Яковлев");
    person(2, "б", 1, 0, "Яковлева", "Абрамова");
    person(3, "в", 0, 0, "Абрамова");
    person(4, "г", 0, 0, "");
    person(5, "д", 0, 0, nullptr, "Яковлев");
    person(6, "е", 0, 0, "Яковлев");
    // Emptied so that the check at the end proves that neither list sets a status.
    t.ui.statuses.clear();

    t.unit.surnames_all_main();
    EXPECT_EQ(texts(), (QStringList{"1. Абрамова", "2. Яковлев", "3. Яковлева"}));

    t.unit.options().nado_skvoz = false;
    t.unit.surnames_all_with_maiden();
    // The maiden names add nothing new: Абрамова is also the surname of 3, and Яковлев that of 1
    // and 6.
    EXPECT_EQ(texts(), (QStringList{"Абрамова", "Яковлев", "Яковлева"}));
    EXPECT_TRUE(t.ui.report_view_visible);
    EXPECT_TRUE(t.ui.statuses.isEmpty());
    EXPECT_TRUE(t.ui.menu_calls.isEmpty());
}

}  // namespace
