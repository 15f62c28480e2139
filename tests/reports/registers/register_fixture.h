#pragma once

#include "reports/registers/registers.h"
#include "support/test_unit.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// A small tree built row by row in a fresh database, and the registers run on
// it the way the window runs them: the chooser opens, the button builds.
class RegisterTest : public ::testing::Test {
protected:
    RegisterTest() {
        t.exec(QStringLiteral("PRAGMA synchronous = OFF"));   // fixtures insert row by row
        // Only what the walks themselves decide shows in the paragraphs.
        Options& o = t.unit.options();
        o.nado_skvoz = true;
        o.nado_kod = true;
        o.nado_kol = true;
        o.nado_parents = false;
        o.nado_occu = false;
        o.nado_deti = false;
        o.nado_prim = false;
        o.nado_m_zh = false;
        o.nado_wiki = false;
        o.nado_vnesh = false;
        o.nado_supr = true;
        o.nado_dev = false;
        o.nado_sort = false;
    }

    // A person; a null `fio` leaves FIO NULL.
    void person(qint32 n, const char* fio, int sex = 0, qint32 famc = 0,
                const char* f1 = nullptr, const char* f2 = nullptr, const char* dr2 = nullptr) {
        auto stmt = t.unit.dm().con1.prepare(QStringLiteral(
            "INSERT INTO Persons (N, FIO, SEX, FAMC, F1, F2, DR2) VALUES (?1,?2,?3,?4,?5,?6,?7)"));
        auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        stmt->bind(1, n);
        stmt->bind(2, text(fio));
        stmt->bind(3, sex);
        stmt->bind(4, famc);
        stmt->bind(5, text(f1));
        stmt->bind(6, text(f2));
        stmt->bind(7, text(dr2));
        stmt->run();
    }
    void family(qint32 n, qint32 husb, qint32 wife) {
        t.exec(QStringLiteral("INSERT INTO Familys (N, HUSB, WIFE) VALUES (%1, %2, %3)")
                   .arg(n)
                   .arg(husb)
                   .arg(wife));
    }

    // Main person 100, parents 101 and 102, grandparents 103..106.
    void three_generations() {
        person(100, "Внук", 0, 10);
        family(10, 101, 102);
        person(101, "Отец", 0, 20);
        person(102, "Мать", 1, 30);
        family(20, 103, 104);
        family(30, 105, 106);
        person(103, "Дед", 0);
        person(104, "Бабка", 1);
        person(105, "Дед2", 0);
        person(106, "Бабка2", 1);
    }
    // Founder 100 married twice: 103 (born 1902), 104 (undated) and 105
    // (born 1900) of the first family, 106 of the second. 104 married 108.
    void founder_with_two_wives() {
        person(100, "Основатель", 0);
        person(101, "Жена Первая", 1);
        person(102, "Жена Вторая", 1);
        family(10, 100, 101);
        family(11, 100, 102);
        person(103, "Старший", 0, 10, nullptr, nullptr, "1902-01-01");
        person(104, "Без даты", 0, 10);
        person(105, "Младший", 0, 10, nullptr, nullptr, "1900-05-05");
        person(106, "Сын второй жены", 0, 11);
        family(12, 104, 108);
        person(108, "Невестка", 1);
        person(109, "Внук", 0, 12);
    }

    // Opens the chooser for `kind` on `main_person` and presses the button.
    void build(ReportKind kind, qint32 main_person) {
        t.unit.options().persona1 = main_person;
        ASSERT_TRUE(t.unit.open_chooser(kind));
        t.unit.build_chosen_report();
    }
    // The same through a Registers object of the test's own (lowered limits).
    void build_with(Registers& r, ReportKind kind, qint32 main_person) {
        t.unit.options().persona1 = main_person;
        ASSERT_TRUE(t.unit.open_chooser(kind));
        r.run(kind, main_person);
    }

    // The document's paragraphs; the date and time of the closing read "<date>".
    QStringList texts() const {
        static const QRegularExpression stamp(QStringLiteral("^( |\\|)Роспись сформирована .*\\.$"));
        QStringList out;
        for (const Paragraph& p : t.unit.document().paragraphs())
            out << (stamp.match(p.text).hasMatch() ? p.text.left(1) + QStringLiteral("<date>")
                                                   : p.text);
        return out;
    }
    // Paragraphs with their bold prefix marked: "**1) 1. Иванов.** Дата …".
    QStringList marked() const {
        QStringList out;
        for (const Paragraph& p : t.unit.document().paragraphs())
            out << (p.bold_length > 0 ? QStringLiteral("**") + p.text.left(p.bold_length) +
                                            QStringLiteral("**") + p.text.mid(p.bold_length)
                                      : p.text);
        return out;
    }
    QString n2(qint32 n) {
        return t.value(QStringLiteral("SELECT N2 FROM Persons WHERE N = %1").arg(n)).toString();
    }

    TestUnit t;
};

// The plain closing after a register of `count` entries.
inline QStringList plain_closing(int count) {
    return {QString(), QStringLiteral(" Персон в родословной росписи: %1.").arg(count),
            QStringLiteral(" <date>")};
}

inline QString born_unknown() { return QStringLiteral(" Дата рождения: ?."); }
