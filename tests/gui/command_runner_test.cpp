// The command runner behind every menu handler: one command at a time,
// failures shown after the window is back at rest, closing deferred.

#include "app/command_runner.h"
#include "base/errors.h"
#include "session/form1_unit.h"
#include "support/fake_services.h"

#include <QTest>
#include <functional>
#include <new>

namespace {

// Services whose question box runs `while_asking` before it answers: code
// placed there runs in the middle of a unit's command, as events processed
// by a modal box do in the window.
class AskingServices : public FakeServices {
public:
    bool ask_yes_no(const QString& text) override {
        if (while_asking) while_asking();
        return FakeServices::ask_yes_no(text);
    }
    std::function<void()> while_asking;
};

}  // namespace

class CommandRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void failure_is_shown_after_the_window_is_at_rest_data();
    void failure_is_shown_after_the_window_is_at_rest();
    void a_second_command_is_ignored_while_one_runs();
    void close_waits_for_the_running_command();

private:
    std::unique_ptr<AskingServices> ui_;
    std::unique_ptr<Form1Unit> unit_;
    std::unique_ptr<CommandRunner> runner_;
    QStringList log_;
};

void CommandRunnerTest::init() {
    log_.clear();
    ui_ = std::make_unique<AskingServices>();
    unit_ = std::make_unique<Form1Unit>(*ui_, QStringLiteral("."));
    CommandRunner::Hooks hooks;
    hooks.enable_window = [this] { log_ << "enable window"; };
    hooks.to_rest = [this] { log_ << "rest"; };
    hooks.show_error = [this](const QString& text) { log_ << "error: " + text; };
    hooks.close_window = [this] { log_ << "close"; };
    runner_ = std::make_unique<CommandRunner>(*unit_, std::move(hooks));
}

void CommandRunnerTest::failure_is_shown_after_the_window_is_at_rest_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("success") << 0 << QStringList{"enable window"};
    QTest::newRow("TarvengaError")
        << 1 << QStringList{"enable window", "rest", "error: Нет файла Gedcom.mdb."};
    QTest::newRow("std::exception") << 2 << QStringList{"enable window", "rest", "error: bad thing"};
    QTest::newRow("out of memory")
        << 3 << QStringList{"enable window", "rest",
                            "error: Недостаточно памяти для выполнения команды: база не изменена."};
}

void CommandRunnerTest::failure_is_shown_after_the_window_is_at_rest() {
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    QVERIFY(runner_->run([kind] {
        if (kind == 1) throw DatabaseError(QStringLiteral("Нет файла Gedcom.mdb."));
        if (kind == 2) throw std::runtime_error("bad thing");
        if (kind == 3) throw std::bad_alloc();
    }));
    QCOMPARE(log_, expected);
    QVERIFY(!runner_->running());
}

void CommandRunnerTest::a_second_command_is_ignored_while_one_runs() {
    int inner_runs = 0;
    bool accepted = true;
    runner_->run([&] { accepted = runner_->run([&] { ++inner_runs; }); });
    QVERIFY(!accepted);
    QCOMPARE(inner_runs, 0);
    // A command of the unit started elsewhere (not through this runner)
    // blocks as well: "Очистить базу" is busy while it asks, and answered
    // "No" it touches nothing.
    bool accepted_while_unit_busy = true;
    ui_->answers = {false};
    ui_->while_asking = [&] {
        QVERIFY(unit_->busy());
        accepted_while_unit_busy = runner_->run([&] { ++inner_runs; });
    };
    unit_->clear_database();
    ui_->while_asking = nullptr;
    QVERIFY(!accepted_while_unit_busy);
    QVERIFY(!unit_->busy());
    QVERIFY(runner_->run([&] { ++inner_runs; }));
    QCOMPARE(inner_runs, 1);
}

void CommandRunnerTest::close_waits_for_the_running_command() {
    QVERIFY(runner_->allow_close());  // idle: close at once
    bool allowed_inside = true;
    runner_->run([&] {
        allowed_inside = runner_->allow_close();
        log_ << "command goes on";
    });
    QVERIFY(!allowed_inside);
    QCOMPARE(log_, QStringList({"command goes on", "enable window", "close"}));
    // Even a failing command closes the window afterwards.
    log_.clear();
    runner_->run([&] {
        runner_->allow_close();
        throw TarvengaError(QStringLiteral("сбой"));
    });
    QCOMPARE(log_, QStringList({"enable window", "rest", "error: сбой", "close"}));
}

QTEST_GUILESS_MAIN(CommandRunnerTest)
#include "command_runner_test.moc"
