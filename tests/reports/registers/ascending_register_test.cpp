/*
 * Builds whole ascending registers from small family trees and compares the complete list of
 * paragraphs. The main person has number 1; the father of number c gets 2c and the mother 2c + 1,
 * and an entry's code is its own number, a dash and c. Tests store persons and families, set
 * options and call build. Those that expect a failure open the chooser and call
 * build_chosen_report themselves, so they can check what is left behind. N2 in the database
 * receives the codes, and some tests fill it beforehand to see whether it is cleared or restored.
 */
#include "reports/registers/register_fixture.h"

#include "base/errors.h"

#include <QFile>

namespace {

class Ascending : public RegisterTest {
protected:
    // 101 and 102 are brother and sister: their parents come twice, and the
    // great-grandfather 107 three times.
    void pedigree_collapse() {
        // 107 is the husband in families 40, 50 and 60, so he is father of 103, 104 and 105. With
        // their numbers 4, 5 and 6 he is reached as 8, 10 and 12, and his father 111 as 16, 20 and
        // 24.
        person(100, "Я", 0, 10);
        family(10, 101, 102);
        person(101, "Отец", 0, 20);
        person(102, "Мать", 1, 30);
        family(20, 103, 104);
        family(30, 105, 106);
        person(103, "Дед", 0, 40);
        person(104, "Бабка", 1, 50);
        person(105, "Дед2", 0, 60);
        person(106, "Бабка2", 1);
        family(40, 107, 108);
        family(50, 107, 109);
        family(60, 107, 110);
        person(107, "Прадед", 0, 70);
        person(108, "Прабабка", 1);
        person(109, "Прабабка2", 1);
        person(110, "Прабабка3", 1);
        family(70, 111, 0);
        person(111, "Прапрадед", 0);
    }
    // Adds the text that follows the name of a person without dates.
    static QString e(const char* text) { return QString::fromUtf8(text) + born_unknown(); }
};

TEST_F(Ascending, NumbersCodesAndGenerationsOfACompleteTree) {
    three_generations();
    build(ReportKind::Ascending, 100);
    // In a complete tree the entry numbers and the ancestor numbers run alike: "7) 7-3" is the
    // mother of number 3, as 2 * 3 + 1 = 7.
    QStringList expected{"    Поколение 1", e("1) 1. Внук."),
                         "    Поколение 2", e("2) 2-1. Отец."), e("3) 3-1. Мать."),
                         "    Поколение 3", e("4) 4-2. Дед."), e("5) 5-2. Бабка."),
                         e("6) 6-3. Дед2."), e("7) 7-3. Бабка2.")};
    expected << plain_closing(7);
    EXPECT_EQ(texts(), expected);
    // Paragraph 6 is the first entry after three headers and three entries. Its bold part takes in
    // the number, the code and the name.
    EXPECT_EQ(t.unit.document().paragraphs()[6].bold_length, QString("4) 4-2. Дед.").size());
    EXPECT_EQ(t.ui.messages, QStringList{"Роспись сформирована!"});
    EXPECT_EQ(t.ui.menu_calls, (QStringList{"off", "on"}));
    EXPECT_EQ(t.ui.status, t.unit.about_line());
    // The chosen person is remembered as persona1 after a successful build; a refused one leaves
    // it unchanged.
    EXPECT_EQ(t.unit.options().persona1, 100);
    EXPECT_FALSE(t.unit.dm().tbl1.is_open());
    EXPECT_FALSE(t.unit.dm().tbl2.is_open());
    EXPECT_TRUE(QFile::exists(t.unit.report_path()));
    EXPECT_EQ(n2(106), "7-3");
}

TEST_F(Ascending, WithoutCodesOrNumbersOnlyNamesRemain) {
    three_generations();
    t.unit.options().nado_kod = false;
    t.unit.options().nado_kol = false;
    build(ReportKind::Ascending, 100);
    EXPECT_EQ(texts().mid(0, 3), (QStringList{e("1) Внук."), e("2) Отец."), e("3) Мать.")}));
    EXPECT_EQ(texts().size(), 7 + 3);   // no headers, nothing removed
    // With nado_kod off no codes are recorded either.
    EXPECT_TRUE(t.value("SELECT N2 FROM Persons WHERE N = 101").isNull());
}

// A husband recorded as female is numbered as one: 2c + 1, like the wife.
TEST_F(Ascending, NumberFollowsRecordedSexNotFamilyRole) {
    // Sex 1 gives the husband the number 3, the same as his wife. His father then follows from
    // that number: 2 * 3 = 6, hence "6-3".
    person(100, "Дитя", 0, 10);
    family(10, 101, 102);
    person(101, "Муж", 1, 20);
    person(102, "Жена", 1);
    family(20, 103, 0);
    person(103, "Дед", 0);
    build(ReportKind::Ascending, 100);
    EXPECT_EQ(texts().mid(3, 4),
              (QStringList{e("2) 3-1. Муж."), e("3) 3-1. Жена."), "    Поколение 3", e("4) 6-3. Дед.")}));
}

// Each repeat carries the earlier codes.
TEST_F(Ascending, PersonReachedTwiceAndThriceIsWrittenOncePerLine) {
    pedigree_collapse();
    build(ReportKind::Ascending, 100);
    const QStringList got = texts();
    const int g4 = static_cast<int>(got.indexOf("    Поколение 4"));
    ASSERT_GT(g4, 0);
    EXPECT_EQ(got.mid(g4, 10),
              (QStringList{"    Поколение 4", e("8) 8-4. Прадед."), e("9) 9-4. Прабабка."),
                           e("10) 10-5 (8-4). Прадед."), e("11) 11-5. Прабабка2."),
                           e("12) 12-6 (8-4, 10-5). Прадед."), e("13) 13-6. Прабабка3."),
                           "    Поколение 5", e("14) 16-8. Прапрадед."),
                           e("15) 20-10 (16-8). Прапрадед.")}));
    // The three entries of 111 follow from the three of his son: 16 from 8, 20 from 10, 24 from
    // 12.
    EXPECT_EQ(got[g4 + 10], e("16) 24-12 (16-8, 20-10). Прапрадед."));
    EXPECT_EQ(n2(107), "8-4, 10-5, 12-6");
}

// With nado_povtor the repeats of 107 are written with the earlier codes,
// but his father comes once, from the first of them.
TEST_F(Ascending, RepeatedBranchesLeftOutOnRequest) {
    pedigree_collapse();
    t.unit.options().nado_povtor = true;
    build(ReportKind::Ascending, 100);
    const QStringList got = texts();
    const int g4 = static_cast<int>(got.indexOf("    Поколение 4"));
    ASSERT_GT(g4, 0);
    QStringList expected{"    Поколение 4", e("8) 8-4. Прадед."), e("9) 9-4. Прабабка."),
                         e("10) 10-5 (8-4). Прадед."), e("11) 11-5. Прабабка2."),
                         e("12) 12-6 (8-4, 10-5). Прадед."), e("13) 13-6. Прабабка3."),
                         "    Поколение 5", e("14) 16-8. Прапрадед.")};
    // The closing count is 14, as the second and third visits to 111 are not made.
    expected << plain_closing(14);
    EXPECT_EQ(got.mid(g4), expected);
    EXPECT_EQ(n2(111), "16-8");
}

// The main person and an unnamed ancestor count as reached: met again, they
// are not walked again. 100 is the child of a half-sibling marriage: the
// unnamed 102 is father of both parents; 103 is 102's father.
TEST_F(Ascending, UnnamedAncestorReachedAgainIsNotWalkedAgain) {
    // The unnamed 102 is reached as number 4 through 101 and as number 6 through 104.
    person(100, "Я", 0, 10);
    family(10, 101, 104);
    person(101, "Отец", 0, 20);
    person(104, "Мать", 1, 21);
    family(20, 102, 0);
    family(21, 102, 0);
    person(102, nullptr, 0, 30);
    family(30, 103, 0);
    person(103, "Прадед", 0);
    for (const bool povtor : {false, true}) {
        SCOPED_TRACE(povtor);
        t.unit.options().nado_povtor = povtor;
        t.unit.document().clear_document();
        build(ReportKind::Ascending, 100);
        int written = 0;
        for (const QString& p : texts()) written += p.contains(QStringLiteral("Прадед")) ? 1 : 0;
        // Walked from both places, 103 is written twice, as 8 and as 12. With nado_povtor the
        // second meeting with 102 ends the branch, though 102 never had an entry or a code to show
        // he was met.
        EXPECT_EQ(written, povtor ? 1 : 2);
    }
}

// The unnamed father is numbered and walked, not written; his father keeps
// the number derived from him. The main person is written even unnamed.
TEST_F(Ascending, ParentWithoutNameIsWalkedButNotWritten) {
    person(100, nullptr, 0, 10);
    family(10, 101, 102);
    person(101, nullptr, 0, 20);
    person(102, "Мать", 1);
    family(20, 103, 0);
    person(103, "Дед", 0);
    build(ReportKind::Ascending, 100);
    QStringList expected{"    Поколение 1", "1) 1. " + born_unknown(), "    Поколение 2",
                         e("2) 3-1. Мать."), "    Поколение 3", e("3) 4-2. Дед.")};
    // The total counts entries written, 3, not the four persons walked. The entry numbers leave no
    // gap for the unnamed father, while "4-2" still shows his number 2.
    expected << plain_closing(3);
    EXPECT_EQ(texts(), expected);
}

TEST_F(Ascending, MainPersonWithoutParentsHasOneGeneration) {
    person(100, "Один", 0, 0);
    build(ReportKind::Ascending, 100);
    QStringList expected{"    Поколение 1", e("1) 1. Один.")};
    expected << plain_closing(1);
    EXPECT_EQ(texts(), expected);
}

TEST_F(Ascending, WikiFramingWithAndWithoutGenerationCount) {
    person(100, "Сын", 0, 10);
    family(10, 101, 0);
    person(101, "Отец", 0);
    t.unit.options().nado_wiki = true;
    // Each generation header and each entry is a table row of its own, so each has a "|-" before
    // it.
    const QStringList head{"{| class=\"wikitable\" border=1", "!Восходящая родословная роспись.",
                           "|-", "|Поколение 1", "|-", "|'''1) 1. Сын.'''" + born_unknown(),
                           "|-", "|Поколение 2", "|-", "|'''2) 2-1. Отец.'''" + born_unknown(),
                           "|-"};
    const QStringList tail{"|-", "|Персон в родословной росписи: 2.", "|-", "|<date>", "|}"};

    build(ReportKind::Ascending, 100);
    EXPECT_EQ(texts(), head + tail);   // the empty generation lost its line, kept its "|-"

    // Without nado_kol the header of the empty third generation is not taken out again, so it
    // stands between the last "|-" and the closing rows.
    t.unit.options().nado_kol = false;
    build(ReportKind::Ascending, 100);
    EXPECT_EQ(texts(), head + QStringList{"|Поколение 3"} + tail);
}

TEST_F(Ascending, ParentsClauseWhenAsked) {
    three_generations();
    t.unit.options().nado_parents = true;
    build(ReportKind::Ascending, 100);
    EXPECT_EQ(texts()[1], e("1) 1. Внук.") + " Родители: Отец, Мать.");
}

TEST_F(Ascending, NoRowForChosenNumberIsRefusedWithoutChanges) {
    three_generations();
    t.exec("UPDATE Persons SET N2 = 'старый'");
    t.unit.options().persona1 = 100;
    ASSERT_TRUE(t.unit.open_chooser(ReportKind::Ascending));
    t.ui.key = 999;
    EXPECT_THROW(t.unit.build_chosen_report(), TarvengaError);
    // The old text in N2 shows that the refusal comes before the earlier codes are cleared.
    EXPECT_EQ(n2(101), "старый");
    EXPECT_TRUE(t.unit.document().paragraphs().empty());
    EXPECT_EQ(t.unit.options().persona1, 100);
    EXPECT_EQ(t.ui.status, t.unit.about_line());
}

// Seventy generations of fathers: numbers run far past 64 bits, exactly.
TEST_F(Ascending, NumbersStayExactBeyondSixtyFourBits) {
    // Person 1000 + i has person 1001 + i as father, so his number is 2^i. From i = 64 on this no
    // longer fits in 64 unsigned bits.
    for (int i = 0; i < 70; ++i) {
        person(1000 + i, QString("Предок %1").arg(i).toUtf8().constData(), 0, 2000 + i);
        family(2000 + i, 1000 + i + 1, 0);
    }
    person(1070, "Последний", 0);
    // Without the running number the entry starts with the code, as the expected text does.
    t.unit.options().nado_skvoz = false;
    build(ReportKind::Ascending, 1000);
    const QStringList got = texts();
    EXPECT_TRUE(got.contains(e("1180591620717411303424-590295810358705651712. Последний.")))
        << got.join('\n').toStdString();   // 2^70 - 2^69
}

// A database failure midway: the codes of this run and the clearing are
// rolled back, the window is at rest, nothing is saved.
TEST_F(Ascending, DatabaseFailureRollsBackAndRestoresTheWindow) {
    three_generations();
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    // "3-1" is the mother's code, the third to be written, so the codes of 100 and 101 are already
    // stored when the trigger fires. ABORT undoes just the failing statement, so the old values
    // return only if the whole transaction is rolled back.
    t.exec("CREATE TRIGGER refuse BEFORE UPDATE OF N2 ON Persons WHEN NEW.N2 = '3-1' "
           "BEGIN SELECT RAISE(ABORT, 'отказ'); END");
    t.unit.options().persona1 = 100;
    ASSERT_TRUE(t.unit.open_chooser(ReportKind::Ascending));
    EXPECT_THROW(t.unit.build_chosen_report(), DatabaseError);
    EXPECT_EQ(t.ui.menu_calls, (QStringList{"off", "on"}));
    EXPECT_EQ(t.ui.status, t.unit.about_line());
    EXPECT_FALSE(t.unit.dm().tbl1.is_open());
    EXPECT_FALSE(t.unit.dm().con1.in_transaction());
    EXPECT_EQ(n2(100), "прежний");
    EXPECT_EQ(n2(101), "прежний");
    // The report file is saved only after the register is complete.
    EXPECT_FALSE(QFile::exists(t.unit.report_path()));
}

}  // namespace
