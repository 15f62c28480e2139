#include "reports/registers/register_fixture.h"

namespace {

class Descending : public RegisterTest {
protected:
    static QString e(const char* text) { return QString::fromUtf8(text) + born_unknown(); }
};

// The children of both marriages, undated first within a family, all under
// the father's one code; N2 holds each entry's whole code.
TEST_F(Descending, CodesSpousesAndChildrenOfEveryMarriage) {
    founder_with_two_wives();
    build(ReportKind::Descending, 100);
    QStringList expected{"    Поколение 1", e("1. Основатель."),
                         e("Жена Первая."), e("Жена Вторая."),
                         "    Поколение 2", e("2-1. Без даты."), e("Невестка."),
                         e("3-1. Младший."), e("4-1. Старший."), e("5-1. Сын второй жены."),
                         "    Поколение 3", e("6-2. Внук.")};
    expected << plain_closing(6);
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(marked()[2], "**Жена Первая.**" + born_unknown());
    EXPECT_EQ(n2(100), "1");
    EXPECT_EQ(n2(106), "5-1");
    EXPECT_EQ(n2(109), "6-2");
    EXPECT_EQ(t.ui.messages, QStringList{"Роспись сформирована!"});
    EXPECT_EQ(t.ui.menu_calls, (QStringList{"off", "on"}));
    EXPECT_FALSE(t.unit.dm().tbl1.is_open());
}

// An earlier register's codes go: every N2 ends as this register's codes of
// the row, or NULL.
TEST_F(Descending, CodesReplaceThoseOfAnEarlierRegister) {
    founder_with_two_wives();
    t.exec("UPDATE Persons SET N2 = 'старый'");
    build(ReportKind::Descending, 104);
    QStringList codes;
    auto stmt = t.unit.dm().con1.prepare("SELECT N, ifnull(N2, 'NULL') FROM Persons ORDER BY N");
    while (stmt->step()) codes << stmt->column(0).toString() + '=' + stmt->column(1).toString();
    EXPECT_EQ(codes, (QStringList{"100=NULL", "101=NULL", "102=NULL", "103=NULL", "104=1", "105=NULL",
                                  "106=NULL", "108=NULL", "109=2-1"}));
}

TEST_F(Descending, WithoutSpouseOptionOnlyTheMainPersonsSpouses) {
    founder_with_two_wives();
    t.unit.options().nado_supr = false;
    t.unit.options().nado_kod = false;
    build(ReportKind::Descending, 100);
    EXPECT_EQ(texts().mid(0, 7),
              (QStringList{"    Поколение 1", e("1) Основатель."), e("Жена Первая."), e("Жена Вторая."),
                           "    Поколение 2", e("2) Без даты."), e("3) Младший.")}));
}

// Spouse lines: a wife's husbands too, a partner 0 or without FIO gives
// nothing, a death date makes the bracket form.
TEST_F(Descending, SpouseLinesOverAllFamiliesOfTheMainPerson) {
    person(100, "Мать", 1);
    t.exec("INSERT INTO Persons (N, FIO, DR, DD) VALUES (101, 'Муж', '5 JAN 1890', '1950')");
    person(102, nullptr, 0);
    person(103, "", 0);
    family(10, 101, 100);
    family(11, 0, 100);
    family(12, 102, 100);
    family(13, 103, 100);
    family(14, 101, 100);
    build(ReportKind::Descending, 100);
    EXPECT_EQ(marked().mid(1, 3),
              (QStringList{"**1. Мать.**" + born_unknown(), "**Муж.** (05.01.1890-1950).",
                           "**Муж.** (05.01.1890-1950)."}));
    EXPECT_EQ(t.unit.document().paragraphs().size(), 4u + 3u);   // header, entry, two lines, closing
}

// 101 and 102 are both children of 100 and parents of 103: 103 is found
// under each, with the earlier whole code the second time. His child comes
// twice too, unless repeated branches are left out (nado_povtor): then the
// second 103 is written but not walked on.
TEST_F(Descending, ChildOfTwoDescendantsIsWrittenUnderEach) {
    person(100, "Предок", 0);
    family(10, 100, 0);
    person(101, "Сын", 0, 10, nullptr, nullptr, "1900-01-01");
    person(102, "Дочь", 1, 10, nullptr, nullptr, "1901-01-01");
    family(20, 101, 102);
    person(103, "Внук", 0, 20);
    family(30, 103, 0);
    person(104, "Правнук", 0, 30);
    t.unit.options().nado_supr = false;
    const QStringList common{"    Поколение 1", e("1. Предок."), "    Поколение 2", e("2-1. Сын."),
                             e("3-1. Дочь."), "    Поколение 3", e("4-2. Внук."), e("5-3 (4-2). Внук."),
                             "    Поколение 4", e("6-4. Правнук.")};
    const struct {
        bool povtor;
        QStringList tail;
        const char* codes_103;
        const char* codes_104;
    } cases[] = {
        {false, QStringList{e("7-5 (6-4). Правнук.")} + plain_closing(7), "4-2, 5-3", "6-4, 7-5"},
        {true, plain_closing(6), "4-2, 5-3", "6-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.povtor);
        t.unit.options().nado_povtor = c.povtor;
        t.unit.document().clear_document();
        build(ReportKind::Descending, 100);
        EXPECT_EQ(texts(), common + c.tail);
        EXPECT_EQ(n2(103), c.codes_103);
        EXPECT_EQ(n2(104), c.codes_104);
    }
}

// A woman who is WIFE in two families, and first HUSB in a family that names
// her in both roles: that family's children first, then those of her
// families as wife, the family naming her twice taken once; all under "-1".
TEST_F(Descending, ChildrenOfEveryFamilyOfAWife) {
    person(100, "Мать", 1);
    family(10, 101, 100);
    family(12, 100, 100);
    family(11, 102, 100);
    person(101, "Первый муж", 0);
    person(102, "Второй муж", 0);
    person(103, "Дочь первого", 1, 10);
    person(104, "Сын второго", 0, 11);
    person(105, "Дитя записи-двойника", 0, 12);
    t.unit.options().nado_supr = false;
    build(ReportKind::Descending, 100);
    const QStringList got = texts();
    EXPECT_EQ(got.mid(got.indexOf("    Поколение 2"), 4),
              (QStringList{"    Поколение 2", e("2-1. Дитя записи-двойника."), e("3-1. Дочь первого."),
                           e("4-1. Сын второго.")}));
    EXPECT_EQ(t.unit.person_count(), 4);
}

// The unnamed child gets walk position 2 without an entry; from then on the
// codes give walk positions, not entry numbers.
TEST_F(Descending, UnnamedChildIsWalkedUnderItsWalkPosition) {
    person(100, "Предок", 0);
    family(10, 100, 0);
    person(101, nullptr, 0, 10, nullptr, nullptr, "1900-01-01");
    person(102, "Дочь", 1, 10, nullptr, nullptr, "1901-01-01");
    family(20, 101, 0);
    person(103, "Внук", 0, 20);
    family(30, 0, 102);
    person(104, "Внучка", 1, 30);
    t.unit.options().nado_supr = false;
    build(ReportKind::Descending, 100);
    EXPECT_EQ(texts().mid(2, 5), (QStringList{"    Поколение 2", e("2-1. Дочь."), "    Поколение 3",
                                              e("3-2. Внук."), e("4-3. Внучка.")}));
}

TEST_F(Descending, WikiKeepsSpouseLinesBareInsideTheTable) {
    founder_with_two_wives();
    t.unit.options().nado_wiki = true;
    t.unit.options().nado_skvoz = false;
    t.unit.options().nado_kod = false;
    build(ReportKind::Descending, 100);
    EXPECT_EQ(texts().mid(0, 9),
              (QStringList{"{| class=\"wikitable\" border=1", "!Нисходящая родословная роспись.", "|-",
                           "|Поколение 1", "|-", "|'''Основатель.'''" + born_unknown(),
                           e("Жена Первая."), e("Жена Вторая."), "|-"}));
}

}  // namespace
