#include "reports/detail_phrases.h"
#include "reports/entry_details.h"
#include "reports/living_rule.h"
#include "reports/person_names.h"
#include "reports/registers/registers.h"
#include "support/fixed_clock.h"
#include "support/qt_print.h"
#include "support/test_unit.h"
#include "store/database.h"
#include "store/fact_queries.h"

#include <QDir>
#include <gtest/gtest.h>

// The details of a published register on a small imported tree: every event,
// marriages, sources as notes, the living hidden.
namespace {

const QDateTime kToday(QDate(2026, 12, 17), QTime(12, 0));

class Details : public ::testing::Test {
protected:
    Details() {
        t.unit.import_gedcom(QDir(QStringLiteral(TARVENGA_TEST_DATA_DIR)).filePath(QStringLiteral("details/details.ged")));
        Options& o = t.unit.options();
        o.nado_sort = false;
        o.nado_occu = true;
        o.nado_m_zh = false;
        o.nado_deti = false;
        o.nado_prim = false;
        o.nado_vnesh = false;
    }
    QStringList all_persons() {
        t.unit.all_persons();
        return texts();
    }
    QStringList texts() {
        QStringList out;
        for (const Paragraph& p : t.unit.report_context().document.paragraphs()) out << p.text;
        return out;
    }
    // The paragraph that begins with `start`; empty when none does.
    static QString starting(const QStringList& paragraphs, const QString& start) {
        for (const QString& p : paragraphs)
            if (p.startsWith(start)) return p;
        return {};
    }
    TestUnit t;
    FixedClock clock{kToday};
};

const QString kOrlovEvents = QStringLiteral(
    "1. Орлов Иван Петрович. (05.01.1850-03.03.1910). Место рождения: Москва%1. "
    "Крещение: 07.01.1850, Москва, церковь Николы. Место смерти: Тверь%2. Причина смерти: чахотка. "
    "Погребение: Тверь. Занятие: фабрикант. Титул: граф. Занятие: купец. Занятие: фабрикант, 1890. "
    "Награждение: 1900, Санкт-Петербург. Военная служба: 1870. Место жительства: Тверь. "
    "Другие имена: Орлов Ваня.");

// Every event in its place, a repeated burial once, the occupation the row
// holds (the last) not twice; marriages with the other partner or «супруг(а) неизвестен».
TEST_F(Details, EventsAndMarriagesInTheEntry) {
    t.unit.options().nado_sobyt = true;
    t.unit.options().nado_brak = true;
    const QStringList out = all_persons();
    EXPECT_EQ(out.value(0), kOrlovEvents.arg(QString(), QString()) +
                                QStringLiteral(" Браки: Белова Анна Ивановна, брак 10.02.1875, Тверь; "
                                               "супруг(а) неизвестен, брак 1882, развод 1890."));
    EXPECT_EQ(out.value(1), QStringLiteral("2. Белова Анна Ивановна. (1855-1880). "
                                           "Браки: Орлов Иван Петрович, брак 10.02.1875, Тверь."));
}

// Without the options the entry is the plain one.
TEST_F(Details, OptionsOffKeepThePlainEntry) {
    const QStringList out = all_persons();
    EXPECT_EQ(out.value(0), QStringLiteral("1. Орлов Иван Петрович. (05.01.1850-03.03.1910). "
                                           "Место рождения: Москва. Занятие: фабрикант."));
    EXPECT_EQ(out.value(3), QStringLiteral("4. Сидоров Пётр. Дата рождения: 12.05.1990. Место рождения: Тверь."));
}

// Each citation gets one number, in order of first use; the same source,
// page and text reuse it; the person's own citations follow the entry; the
// notes follow the report.
TEST_F(Details, SourcesAsNumberedNotes) {
    Options& o = t.unit.options();
    o.nado_sobyt = o.nado_brak = o.nado_istoch = true;
    const QStringList out = all_persons();
    EXPECT_EQ(out.value(0), kOrlovEvents.arg(QStringLiteral(" [1]"), QStringLiteral(" [2]")) +
                                QStringLiteral(" Браки: Белова Анна Ивановна, брак 10.02.1875, Тверь [3]; "
                                               "супруг(а) неизвестен, брак 1882, развод 1890. Источники: [1, 4]."));
    // The wife's entry names the same marriage with the same note.
    EXPECT_EQ(out.value(1), QStringLiteral("2. Белова Анна Ивановна. (1855-1880). "
                                           "Браки: Орлов Иван Петрович, брак 10.02.1875, Тверь [3]."));
    const qsizetype heading = out.indexOf(QStringLiteral("Источники"));
    ASSERT_GT(heading, 0);
    EXPECT_EQ(out.mid(heading + 1), (QStringList{"[1] Метрическая книга. Консистория. л. 5.",
                                                "[2] Метрическая книга. Консистория. л. 9.",
                                                "[3] Ревизская сказка. с. 12.", "[4] Ревизская сказка."}));
    EXPECT_EQ(t.unit.report_context().document.paragraphs()[size_t(heading)].style, ParagraphStyle::heading1);
    EXPECT_TRUE(out[heading - 2].startsWith(QStringLiteral(" Роспись сформирована")));
}

// The wiki form: a footnote where a note is first used, its name after
// that, and the list after the table. Without the events the death's note
// goes with the life dates.
TEST_F(Details, SourcesInTheWikiForm) {
    Options& o = t.unit.options();
    o.nado_istoch = o.nado_wiki = true;
    const QStringList out = all_persons();
    const QString first = starting(out, QStringLiteral("|'''1."));
    EXPECT_EQ(first, QStringLiteral("|'''1. Орлов Иван Петрович.''' (05.01.1850-03.03.1910)"
                                    "<ref name=\"n1\">Метрическая книга. Консистория. л. 9.</ref>. Место рождения: Москва"
                                    "<ref name=\"n2\">Метрическая книга. Консистория. л. 5.</ref>. Занятие: фабрикант. "
                                    "Источники: <ref name=\"n2\" /><ref name=\"n3\">Ревизская сказка.</ref>."));
    EXPECT_EQ(out.mid(out.size() - 2), (QStringList{"|}", "<references />"}));
}

// The new clauses' data is written as every data text: as wiki data in the
// wiki form, inside the entry's cell.
TEST_F(Details, WikiFormEscapesTheNewClauses) {
    t.exec(QStringLiteral("UPDATE Events SET PLACE = 'Тверь [[x]]' WHERE TAG = 'BURI'"));
    Options& o = t.unit.options();
    o.nado_sobyt = o.nado_wiki = true;
    const QString first = starting(all_persons(), QStringLiteral("|'''1."));
    EXPECT_TRUE(first.contains(QStringLiteral(" Погребение: <nowiki>Тверь [[x]]</nowiki>. Занятие:")))
        << first.toStdString();
}

// A living person's entry and spouse line hold the name and " Сведения
// скрыты." only; a marriage to a living person names the partner only.
TEST_F(Details, LivingPersonsHidden) {
    Options& o = t.unit.options();
    o.nado_zhiv = o.nado_brak = o.nado_istoch = o.nado_sobyt = true;
    const QStringList out = all_persons();
    EXPECT_EQ(out.value(2), QStringLiteral("3. Орлова Мария Ивановна. Дата рождения: 1876. Браки: Сидоров Пётр."));
    EXPECT_EQ(out.value(3), QStringLiteral("4. Сидоров Пётр. Сведения скрыты."));
    EXPECT_EQ(out.value(4), QStringLiteral("5. Сидорова Ольга. Сведения скрыты."));

    t.unit.build_register(ReportKind::Descending, 1);
    const QStringList reg = texts();
    EXPECT_TRUE(reg.contains(QStringLiteral("Жена: Белова Анна Ивановна. (1855-1880). Брак 10.02.1875, Тверь [3]."))) << reg.join('\n').toStdString();
    EXPECT_TRUE(reg.contains(QStringLiteral("Муж: Сидоров Пётр. Сведения скрыты."))) << reg.join('\n').toStdString();
    EXPECT_TRUE(reg.contains(QStringLiteral("3-2. Сидорова Ольга. Сведения скрыты."))) << reg.join('\n').toStdString();
}

// A place and an occupation continued on CONC lines are printed once, whole;
// an event told by its TYPE alone is printed as its label; a marriage of two
// men (two HUSB lines) and of two women (two WIFE lines) stands in the
// entries of both partners and in the spouse line of the register.
TEST(DetailsOfOddRecords, ContinuedTypedAndSameRoleMarriages) {
    TestUnit t;
    FixedClock clock{kToday};
    t.unit.import_gedcom(QDir(QStringLiteral(TARVENGA_TEST_DATA_DIR)).filePath(QStringLiteral("details/continued.ged")));
    Options& o = t.unit.options();
    o.nado_sort = o.nado_deti = o.nado_prim = o.nado_vnesh = false;
    o.nado_sobyt = o.nado_brak = o.nado_m_zh = true;
    const auto paragraphs = [&t] {
        QStringList out;
        for (const Paragraph& p : t.unit.report_context().document.paragraphs()) out << p.text;
        return out;
    };
    t.unit.all_persons();
    const QStringList out = paragraphs();
    EXPECT_EQ(out.value(0), QStringLiteral("1. Кузнецов Иван Петрович. Дата рождения: 1850. "
                                           "Место рождения: село Кушалино, церковь Воскресения. "
                                           "Место жительства: Тверь, Миллионная улица. Занятие: купец второй гильдии. "
                                           "Военная служба. Герой войны. Окончание учёбы: Гимназия. "
                                           "Браки: Лебедев Пётр, брак 1880."));
    EXPECT_EQ(out.value(1), QStringLiteral("2. Лебедев Пётр. Дата рождения: 1852. Браки: Кузнецов Иван Петрович, брак 1880."));
    EXPECT_EQ(out.value(2), QStringLiteral("3. Соколова Анна. Дата рождения: ?. Браки: Орлова Мария, брак 1890."));
    EXPECT_EQ(out.value(3), QStringLiteral("4. Орлова Мария. Дата рождения: ?. Браки: Соколова Анна, брак 1890."));

    for (const qint32 person : {1, 2}) {
        t.unit.build_register(ReportKind::Descending, person);
        const QStringList reg = paragraphs();
        // The spouse line: the role word, the partner's name and dates, the marriage.
        const QString partner = person == 1 ? QStringLiteral(": Лебедев Пётр. Дата рождения: 1852. Брак 1880.")
                                            : QStringLiteral(": Кузнецов Иван Петрович. Дата рождения: 1850. Брак 1880.");
        EXPECT_EQ(reg.filter(partner).size(), 1) << reg.join('\n').toStdString();
        EXPECT_EQ(reg.filter(QStringLiteral("-1. Кузнецова Ольга.")).size(), 1) << reg.join('\n').toStdString();
    }
}

// A database made by an earlier version (no tables of facts): each of the
// three options gives the marriages Familys holds (without their events),
// the rest of the entry plain, and the result says once, in the status line
// and the message, that a new import brings the details. The living are
// still told by their rows.
TEST_F(Details, DatabaseWithoutTheTablesOfFacts) {
    Options& o = t.unit.options();
    const QStringList plain = all_persons();
    const QString notice = detail_phrases::kOldDatabase;
    o.nado_brak = true;
    all_persons();
    EXPECT_FALSE(t.ui.messages.join('\n').contains(notice));
    EXPECT_EQ(t.unit.old_database_notice(), QString());
    for (const char* table : {"Events", "Names", "Children", "Sources", "Citations"})
        t.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    const QStringList marriages = {plain[0] + QStringLiteral(" Браки: Белова Анна Ивановна; супруг(а) неизвестен."),
                                   plain[1] + QStringLiteral(" Браки: Орлов Иван Петрович."),
                                   plain[2] + QStringLiteral(" Браки: Сидоров Пётр."),
                                   plain[3] + QStringLiteral(" Браки: Орлова Мария Ивановна."), plain[4]};
    for (bool Options::*option : {&Options::nado_sobyt, &Options::nado_brak, &Options::nado_istoch}) {
        o.nado_sobyt = o.nado_brak = o.nado_istoch = false;
        o.*option = true;
        t.ui.messages.clear();
        t.ui.statuses.clear();
        const QStringList out = all_persons();
        if (option == &Options::nado_brak) {
            EXPECT_EQ(out.mid(0, 5).join('\n'), marriages.join('\n'));
        } else {
            EXPECT_EQ(out.mid(0, 5), plain.mid(0, 5));
        }
        EXPECT_EQ(t.ui.messages, QStringList{QStringLiteral("Описание всех персон сформировано!\n") + notice});
        EXPECT_EQ(t.ui.statuses.filter(notice).size(), 1) << t.ui.statuses.join('\n').toStdString();
        EXPECT_EQ(t.unit.old_database_notice(), notice);
    }
    // The descending register says it once too, and names the spouse.
    o.nado_sobyt = o.nado_istoch = false;
    o.nado_brak = o.nado_m_zh = true;
    t.ui.messages.clear();
    t.unit.build_register(ReportKind::Descending, 1);
    EXPECT_TRUE(texts().contains(QStringLiteral("Жена: Белова Анна Ивановна. (1855-1880).")))
        << texts().join('\n').toStdString();
    EXPECT_EQ(t.ui.messages, QStringList{QStringLiteral("Роспись сформирована!\n") + notice});
    // Without the three options nothing is missing, nothing is said.
    o.nado_brak = o.nado_m_zh = false;
    t.ui.messages.clear();
    EXPECT_EQ(all_persons().mid(0, 5), plain.mid(0, 5));
    EXPECT_EQ(t.ui.messages, QStringList{QStringLiteral("Описание всех персон сформировано!")});
    EXPECT_EQ(t.unit.old_database_notice(), QString());
    o.nado_zhiv = true;
    EXPECT_EQ(all_persons().value(3), QStringLiteral("4. Сидоров Пётр. Сведения скрыты."));
}

// The rule for the living, case by case: a death, burial or cremation ends
// it; a birth less than 100 years ago starts it; without a birth date a
// living relative with one decides.
TEST(LivingRule, Table) {
    const struct {
        const char* what;
        const char* dr2;
        const char* dd;
        const char* event;            // an event of the person
        const char* relative_dr2;     // the birth of the person's only child
        bool living;
    } cases[] = {
        {"born 1990", "1990-05-12", nullptr, nullptr, nullptr, true},
        {"born 100 years ago today", "1926-12-17", nullptr, nullptr, nullptr, false},
        {"born a day later", "1926-12-18", nullptr, nullptr, nullptr, true},
        {"born 1900", "1900-01-01", nullptr, nullptr, nullptr, false},
        {"died", "1990-01-01", "2000", nullptr, nullptr, false},
        {"buried", "1990-01-01", nullptr, "BURI", nullptr, false},
        {"cremated", "1990-01-01", nullptr, "CREM", nullptr, false},
        {"baptised only, recently", nullptr, nullptr, "CHR 2001-03-04", nullptr, true},
        {"no birth, no relatives", nullptr, nullptr, nullptr, nullptr, false},
        {"no birth, child born 1980", nullptr, nullptr, nullptr, "1980-01-01", true},
        {"no birth, child born 1880", nullptr, nullptr, nullptr, "1880-01-01", false},
        {"no birth but buried, child born 1980", nullptr, nullptr, "BURI", "1980-01-01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestUnit t;
        Database& db = t.unit.dm().con1;
        auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        auto person = db.prepare(QStringLiteral("INSERT INTO Persons (N, FIO, DR2, DD, FAMC) VALUES (?1, 'П', ?2, ?3, ?4)"));
        person->bind(1, 1);
        person->bind(2, text(c.dr2));
        person->bind(3, text(c.dd));
        person->bind(4, 0);
        person->run();
        if (c.event) {
            const QStringList e = QString::fromUtf8(c.event).split(u' ');
            auto ev = db.prepare(QStringLiteral("INSERT INTO Events (OWNER, N, TAG, DATE2) VALUES (0, 1, ?1, ?2)"));
            ev->bind(1, e[0]);
            ev->bind(2, e.size() > 1 ? QVariant(e[1]) : QVariant());
            ev->run();
        }
        if (c.relative_dr2) {
            t.exec(QStringLiteral("INSERT INTO Familys (N, HUSB, WIFE) VALUES (7, 1, 0)"));
            t.exec(QStringLiteral("INSERT INTO Persons (N, FIO, DR2, FAMC) VALUES (2, 'Р', '%1', 7)")
                       .arg(QString::fromUtf8(c.relative_dr2)));
        }
        // One lookup per person, and the pass over every row a whole tree makes.
        for (const int lookups_before_pass : {1 << 30, 0}) {
            LivingRule rule(db, kToday.date(), true, lookups_before_pass);
            EXPECT_EQ(rule.living(1), c.living) << lookups_before_pass;
        }
    }
}

// The passes over every row answer as the lookups do, for the rule for the
// living and for the partners' names alike: a number without a row is nobody
// living and has no name, a NULL or empty name is empty, a number beyond a
// pass's array and a negative number are looked up.
TEST(PassOverEveryRow, AnswersAsTheLookups) {
    TestUnit t;
    const struct {
        qint64 n;
        const char* fio;  // nullptr: NULL
        const char* dr2;
        const char* dd;
    } rows[] = {
        {1, "Орлов Иван", "1850-01-01", nullptr},    {2, nullptr, "1990-01-01", nullptr},
        {3, "", "1990-01-01", "2000"},               {40000000, "Далёкий", "1990-01-01", nullptr},
        {-7, "Отрицательный", nullptr, nullptr},
    };
    Database& db = t.unit.dm().con1;
    for (const auto& r : rows) {
        auto insert = db.prepare(QStringLiteral("INSERT INTO Persons (N, FIO, DR2, DD) VALUES (?1, ?2, ?3, ?4)"));
        insert->bind_int64(1, r.n);
        insert->bind(2, r.fio ? QVariant(QString::fromUtf8(r.fio)) : QVariant());
        insert->bind(3, r.dr2 ? QVariant(QString::fromUtf8(r.dr2)) : QVariant());
        insert->bind(4, r.dd ? QVariant(QString::fromUtf8(r.dd)) : QVariant());
        insert->run();
    }
    const struct {
        qint64 person;
        bool living;
        const char* fio;
    } cases[] = {{1, false, "Орлов Иван"}, {2, true, ""},           {3, false, ""},
                 {4, false, ""},           {40000000, true, "Далёкий"}, {-7, false, "Отрицательный"},
                 {-5, false, ""}};
    for (const int lookups_before_pass : {1 << 30, 0}) {
        LivingRule rule(db, kToday.date(), true, lookups_before_pass);
        PersonNames names(db, lookups_before_pass);
        for (const auto& c : cases) {
            EXPECT_EQ(rule.living(c.person), c.living) << c.person << " " << lookups_before_pass;
            EXPECT_EQ(names.fio(c.person), QString::fromUtf8(c.fio)) << c.person << " " << lookups_before_pass;
        }
    }
}

// Events read a stretch of persons at a time answer every question as the
// statement for one person does: walks forward (long enough for the stretch
// to grow), back, with repeats, past numbers without events, and the events
// of a family that shares a person's number left out.
TEST(PersonEvents, AnswersAsOneStatementPerPerson) {
    TestUnit t;
    Database& db = t.unit.dm().con1;
    // Rows out of number order, as a file that lists a person's events late leaves them.
    const struct {
        int owner;
        qint64 n;
        const char* tag;
    } rows[] = {{0, 2, "BIRT"}, {0, 1, "BIRT"}, {0, 2, "DEAT"}, {1, 2, "MARR"}, {0, 5, "OCCU"},
                {0, 40, "RESI"}, {0, 1, "BURI"}, {0, 41, "BIRT"}, {0, -3, "BIRT"}, {0, 2, "TITL"}};
    for (const auto& r : rows)
        t.exec(QStringLiteral("INSERT INTO Events (OWNER, N, TAG, PLACE) VALUES (%1, %2, '%3', 'м%2')")
                   .arg(r.owner)
                   .arg(r.n)
                   .arg(QLatin1String(r.tag)));
    std::vector<qint64> walk;
    for (qint64 n = 0; n <= 60; ++n) walk.push_back(n);
    for (const qint64 n : {2, 2, 1, 2, 3, -3, -2, 40, 41, 41, 5, 6, 7, 1})
        walk.push_back(n);
    fact_queries::PersonEvents stretches(db);
    std::vector<fact_queries::Event> got;
    for (const qint64 n : walk) {
        stretches.of(n, got);
        const std::vector<fact_queries::Event> want = fact_queries::events(db, fact_queries::kPerson, n);
        ASSERT_EQ(got.size(), want.size()) << n;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].id, want[i].id) << n;
            EXPECT_EQ(got[i].tag, want[i].tag) << n;
            EXPECT_EQ(got[i].place, want[i].place) << n;
        }
    }
}

}  // namespace

// The details feed the indexes: the partner a marriage names is mentioned,
// the places of events are listed, a living person is listed without years.
TEST(DetailsAndIndexes, EveryDetailFeedsTheIndexes) {
    TestUnit t;
    FixedClock clock{kToday};
    t.unit.import_gedcom(QDir(QStringLiteral(TARVENGA_TEST_DATA_DIR)).filePath(QStringLiteral("details/details.ged")));
    Options& o = t.unit.options();
    o.nado_sort = o.nado_deti = o.nado_m_zh = o.nado_prim = o.nado_vnesh = false;
    o.nado_sobyt = o.nado_brak = o.nado_ukaz = o.nado_mesta = o.nado_zhiv = true;
    t.unit.all_persons();
    QStringList out;
    for (const Paragraph& p : t.unit.report_context().document.paragraphs()) out << p.text;
    const qsizetype names = out.indexOf(QStringLiteral("Указатель имён"));
    const qsizetype places = out.indexOf(QStringLiteral("Указатель мест"));
    ASSERT_GE(names, 0) << out.join('\n').toStdString();
    ASSERT_GT(places, names) << out.join('\n').toStdString();
    const auto line = [&](qsizetype from, qsizetype to, const QString& start) {
        for (qsizetype i = from + 1; i < to; ++i)
            if (out[i].startsWith(start)) return out[i];
        return QString();
    };
    // Белова is the subject of entry 2 and the wife in Орлов's marriages (entry 1).
    EXPECT_TRUE(line(names, places, QStringLiteral("Белова Анна Ивановна")).endsWith(QStringLiteral("— 2; упом. 1")))
        << out.join('\n').toStdString();
    // Сидоров Пётр counts as living: his line has no years.
    EXPECT_EQ(line(names, places, QStringLiteral("Сидоров Пётр")), QStringLiteral("Сидоров Пётр — 4; упом. 3"))
        << out.join('\n').toStdString();
    // Санкт-Петербург stands only in an event of entry 1.
    EXPECT_EQ(line(places, out.size(), QStringLiteral("Санкт-Петербург")), QStringLiteral("Санкт-Петербург — 1"))
        << out.join('\n').toStdString();
}
