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
