#include "reports/registers/register_fixture.h"

#include "support/fixed_clock.h"

// A long descending walk switches from statements to links read into memory.
// Whenever the switch happens, the register and its surname list must come out
// exactly as the statements alone make them.
namespace {

class FamilyLinksWalk : public RegisterTest {
protected:
    // Stored order differs from number order everywhere it could matter.
    void tree() {
        Options& o = t.unit.options();
        o.nado_deti = true;
        o.nado_supr = true;
        person(1, "Основатель /Корнев/", 1, 70, "Корнев");
        // Families as husband: 30 is stored before 20, so 30 is his first.
        family(30, 1, 2);
        family(20, 1, 3);
        person(2, "Первая жена", 2, 0, "Белова");
        person(3, "Вторая жена", 2, 0, "Тихонова", "Корнева");
        // The first wife was a wife before too, in a family with no husband,
        // and has a family where the husband is missing from Persons.
        t.exec("INSERT INTO Familys (N, HUSB, WIFE) VALUES (40, NULL, 2), (41, 999, 2), (42, 'x', 2)");
        // Children of 30: undated first, equal dates in stored order, a child
        // without a name (walked on, not written), one with an empty name, and
        // FAMC written as a real number and as text (the text one is no child).
        person(10, "Сын с датой", 1, 30, "Корнев", nullptr, "1900");
        person(11, "Сын без даты", 1, 30, "Корнев");
        person(12, "Дочь с той же датой", 2, 30, "Корнева", nullptr, "1900");
        person(13, nullptr, 1, 30, nullptr, nullptr, "1899-12");
        person(14, "", 2, 30, nullptr, nullptr, "1901");
        t.exec("INSERT INTO Persons (N, FIO, SEX, FAMC, F1) VALUES (15, 'Сын по FAMC 30.0', 1, 30.0, 'Корнев'),"
               " (16, 'Не ребёнок', 1, 'x', 'Чужой')");
        // The second wife's son: children of every marriage are walked.
        person(21, "Сын второй жены", 1, 20, "Корнев");
        // 11 is husband in 50 and wife (sic) in 60: the children of both.
        family(50, 11, 4);
        family(60, 5, 11);
        person(4, "Жена сына", 2, 0, "Седова");
        person(5, "Муж сына", 1, 0, "Лунин");
        person(17, "Ребёнок из 50", 1, 50, "Корнев");
        person(18, "Ребёнок из 60", 2, 60, "Лунина");
        // The unnamed 13 has a son; 10 and 12 are both parents of 19.
        family(61, 13, 0);
        person(20, "Сын безымянного", 1, 61, "Корнев");
        family(62, 10, 12);
        person(19, "Дитя двух потомков", 1, 62, "Корнев");
        // A partner numbered 0 is no partner, even with a row of that number.
        person(0, "Нулевой", 1);
        family(63, 0, 12);
        // 17 is named both husband and wife of 64: its child comes once.
        family(64, 17, 17);
        person(22, "Ребёнок из 64", 1, 64, "Корнев");
        // 19 is recorded as the founder's father: the walk closes a cycle there.
        family(70, 19, 0);
    }

    struct Outcome {
        QStringList paragraphs;
        QStringList codes;
        QStringList messages;
    };

    Outcome run(ReportKind kind, qint64 links_after) {
        // The closing line's time must not tick between the runs compared.
        FixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)));
        t.unit.document().clear_document();
        t.ui.messages.clear();
        Registers r(t.unit);
        r.set_links_after(links_after);
        build_with(r, kind, 1);
        Outcome out{marked(), {}, t.ui.messages};
        auto stmt = t.unit.dm().con1.prepare("SELECT N, N2 FROM Persons ORDER BY N");
        while (stmt->step()) out.codes << stmt->column(0).toString() + '=' + stmt->column(1).toString();
        return out;
    }
};

TEST_F(FamilyLinksWalk, SameOutcomeWheneverTheLinksAreRead) {
    tree();
    const struct {
        ReportKind kind;
        bool children_clause;
        bool povtor;
    } runs[] = {{ReportKind::Descending, true, false},
                {ReportKind::Descending, false, false},
                {ReportKind::DescendingSurnames, true, false},
                {ReportKind::Descending, true, true},
                {ReportKind::DescendingSurnames, false, true}};
    for (const auto& [kind, children_clause, povtor] : runs) {
        SCOPED_TRACE(static_cast<int>(kind));
        SCOPED_TRACE(children_clause);
        SCOPED_TRACE(povtor);
        t.unit.options().nado_deti = children_clause;
        t.unit.options().nado_povtor = povtor;
        const Outcome statements = run(kind, std::numeric_limits<qint64>::max());
        // The tree exercises what it should: spouses, the children clause, the
        // person reached twice, the cycle.
        const QString all = statements.paragraphs.join('\n');
        if (kind == ReportKind::Descending && children_clause) {
            EXPECT_TRUE(all.contains("Дети: Сын без даты, Сын по FAMC 30.0, Сын с датой, Дочь с той же датой, , Сын второй жены."))
                << all.toStdString();
            EXPECT_TRUE(all.contains("Муж сына.")) << all.toStdString();
            EXPECT_TRUE(all.contains("Дети: Ребёнок из 50, Ребёнок из 60.")) << all.toStdString();
            EXPECT_TRUE(all.contains("Сын второй жены.")) << all.toStdString();
            EXPECT_EQ(all.count(QStringLiteral("Ребёнок из 64.**")), 1) << all.toStdString();
            EXPECT_TRUE(all.contains(" (")) << all.toStdString();
        }
        ASSERT_FALSE(statements.messages.isEmpty());
        EXPECT_TRUE(statements.messages[0].contains("замыкаются в круг")) << statements.messages[0].toStdString();
        for (const qint64 after : {0, 1, 3, 6}) {
            SCOPED_TRACE(after);
            const Outcome links = run(kind, after);
            EXPECT_EQ(links.paragraphs, statements.paragraphs);
            EXPECT_EQ(links.codes, statements.codes);
            EXPECT_EQ(links.messages, statements.messages);
        }
    }
}

}  // namespace
