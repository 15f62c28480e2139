#include "reports/registers/register_fixture.h"

#include "base/errors.h"
#include "reports/registers/register_phrases.h"

#include <QDir>
#include <QFileInfo>

namespace {

class RegisterSafety : public RegisterTest {
protected:
    // Persons 1..n, each the son of the next, the last the son of the first.
    void ring(int n) {
        for (int i = 1; i <= n; ++i) {
            person(i, QStringLiteral("П%1").arg(i).toUtf8().constData(), 0, 100 + i);
            family(100 + i, i % n + 1, 0);
        }
    }
    // Opens the chooser for `kind` on person 1, presses the button and gives
    // the message of the exception E that stops the register.
    template <class E>
    QString stopped_by(int kind) {
        t.ui.menu_calls.clear();
        t.unit.options().persona1 = 1;
        EXPECT_TRUE(t.unit.open_chooser(static_cast<ReportKind>(kind)));
        try {
            t.unit.build_chosen_report();
        } catch (const E& e) {
            return e.message();
        }
        ADD_FAILURE() << "the register was not stopped";
        return {};
    }
    // After a register that did not finish: the window at rest and the codes
    // ("прежний" in every one of the `persons` rows) as they were.
    void expect_at_rest(int persons) {
        EXPECT_EQ(t.ui.menu_calls.last(), "on");
        EXPECT_EQ(t.ui.status, t.unit.about_line());
        EXPECT_FALSE(t.unit.dm().con1.in_transaction());
        EXPECT_EQ(t.value("SELECT count(*) FROM Persons WHERE N2 = 'прежний'").toInt(), persons);
    }
};

// The save fails (a folder stands where out.rtf goes): the register's codes
// are rolled back with everything else, the window is at rest, the failure
// names the file.
TEST_F(RegisterSafety, FailedSaveRollsBackTheCodes) {
    ring(3);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    QDir(t.folder.path()).mkdir("out.rtf");
    for (int kind : {2, 5}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(stopped_by<FileError>(kind),
                  QStringLiteral("Не удалось записать файл «%1»: на месте файла папка")
                      .arg(QDir::toNativeSeparators(t.unit.report_path())));
        expect_at_rest(3);
        EXPECT_TRUE(QFileInfo(t.unit.report_path()).isDir());
    }
    EXPECT_FALSE(t.ui.messages.contains("Роспись сформирована!"));
}

// "Отмена" during any register or register's surname list: the command stops
// with the cancel message, and the database, out.rtf and the window are as
// they were before it.
TEST_F(RegisterSafety, CancelLeavesEverythingAsItWas) {
    ring(4);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    t.exec("INSERT INTO Surnames (F) VALUES ('Прежняя')");
    for (int kind : {2, 3, 5, 6}) {
        SCOPED_TRACE(kind);
        t.ui.cancel_checks = 0;
        t.ui.cancel_after = 1;   // after the first person
        EXPECT_EQ(stopped_by<Cancelled>(kind), QStringLiteral("Построение отчёта отменено: ничего не сохранено."));
        EXPECT_EQ(t.ui.cancel_checks, 2);
        expect_at_rest(4);
        EXPECT_EQ(t.value("SELECT group_concat(F) FROM Surnames").toString(), QStringLiteral("Прежняя"));
        EXPECT_FALSE(QFileInfo::exists(t.unit.report_path()));
    }
}

// The codes are there once the save has succeeded.
TEST_F(RegisterSafety, SuccessfulSaveCommitsTheCodes) {
    ring(3);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    build(2, 1);
    EXPECT_EQ(n2(1), "1");
    EXPECT_EQ(n2(2), "2-1");
    EXPECT_TRUE(QFileInfo(t.unit.report_path()).isFile());
}

// A chain longer than the depth limit: both walks stop after the last
// generation allowed, name the person they reached and finish the report as
// after a cycle (closing lines, saved, announced).
TEST_F(RegisterSafety, WalksStopAtTheGenerationLimit) {
    ring(8);
    const struct {
        int kind;
        QStringList entries;
    } cases[] = {
        {2, {"1) 1. П1.", "2) 2-1. П2.", "3) 4-2. П3.", "4) 8-4. П4.", "5) 16-8. П5."}},
        {5, {"1. П1.", "2-1. П8.", "3-2. П7.", "4-3. П6.", "5-4. П5."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        t.ui.messages.clear();
        Registers r(t.unit);
        r.set_max_generations(5);
        build_with(r, c.kind, 1);
        QStringList expected;
        for (int g = 1; g <= 5; ++g)
            expected << QStringLiteral("    Поколение %1").arg(g) << c.entries[g - 1] + born_unknown();
        expected << plain_closing(5);
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(t.ui.messages, (QStringList{"Роспись остановлена: более 5 поколений от «П5».",
                                              "Роспись сформирована!"}));
    }
    EXPECT_EQ(register_phrases::too_many_generations(Registers::kMaxGenerations, "П5"),
              "Роспись остановлена: более 10000 поколений от «П5».");
}

}  // namespace
