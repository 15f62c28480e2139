// Progress beside the status line: the bar moves during an import of a
// generated tree, and "Отмена" stops an import (the database stays as it
// was) or a report (nothing saved, the previous out.rtf stays).

#include "gui/gui_fixture.h"

#include "app/progress_panel.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// A tree of `couples` families, each with a husband, a wife and a child who
// marries into the next family: long enough to be watched while it loads.
QByteArray generated_tree(int couples) {
    // Person numbers tie the families together: family f has husband 2f-1 and wife 2f, and its
    // child 2f+1 is the husband of family f+1. Family 1 holds I1 and I2 with child I3, who marries
    // I4 in family 2, so the tree has 2 * couples persons.
    QByteArray ged = "0 HEAD\n1 SOUR Test\n2 NAME Generator\n1 CHAR UTF-8\n";
    for (int f = 1; f <= couples; ++f) {
        const int husband = 2 * f - 1, wife = 2 * f;
        ged += "0 @I" + QByteArray::number(husband) + "@ INDI\n1 NAME Иван /Петров" +
               QByteArray::number(f) + "/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Тула\n";
        // The child link is written from both sides and the two must agree: for f = 2 person I3
        // gets FAMC F1, and the second loop gives F1 the line CHIL I3. The first husband has no
        // parents.
        if (f > 1) ged += "1 FAMC @F" + QByteArray::number(f - 1) + "@\n";
        ged += "0 @I" + QByteArray::number(wife) + "@ INDI\n1 NAME Анна /Сидорова/\n1 SEX F\n";
        ged += "1 NOTE Примечание о жизни и трудах, довольно длинное, чтобы файл рос.\n";
    }
    for (int f = 1; f <= couples; ++f) {
        ged += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * f - 1) +
               "@\n1 WIFE @I" + QByteArray::number(2 * f) + "@\n";
        // The last family gets no child: with 15000 couples it would be I30001, a person without a
        // record.
        if (f < couples) ged += "1 CHIL @I" + QByteArray::number(2 * f + 1) + "@\n";
    }
    return ged + "0 TRLR\n";
}

// Calls `probe` every few milliseconds while the window lets events through.
class Watcher {
public:
    explicit Watcher(std::function<void()> probe) {
        // No context object is given, so the probe is called straight from the timer and stops
        // when timer_ is destroyed with the Watcher. A test must declare what its probe captures
        // before the Watcher itself.
        QObject::connect(&timer_, &QTimer::timeout, std::move(probe));
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// The import message expected in the first test spells out 30000 persons and 15000 families, so it
// has to change together with this number.
constexpr int kCouples = 15000;

}  // namespace

// Runs long jobs in the real window while a Watcher polls the panel from timer events; the probes
// can run only because the jobs process events. The tests share one generated file but start the
// program in a folder of their own.
class ProgressTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the tests, so the large file is generated a single time.
    void initTestCase() { tree_ = tree_folder_.write("tree.ged", generated_tree(kCouples)); }
    void bar_moves_during_an_import();
    void cancel_leaves_the_database_as_it_was();
    void cancel_of_a_report_keeps_the_previous_out_rtf();
    void cancel_of_a_pdf_save_leaves_no_file();

private:
    TempFolder tree_folder_;
    QString tree_;
};

void ProgressTest::bar_moves_during_an_import() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    auto* bar = child<QProgressBar>(&w, "progress_bar");
    auto* panel = child<ProgressPanel>(&w, "progress_panel");
    QVERIFY(!panel->isVisible());
    QList<int> seen;
    // A value is noted when it differs from the last one noted, so three entries mean that the bar
    // really moved and not that the timer ticked three times.
    Watcher watch([&] {
        if (panel->isVisible() && (seen.isEmpty() || seen.back() != bar->value())) seen << bar->value();
    });
    // The result box opens with the bar already gone, never over a bar short of its end.
    QList<bool> bar_under_box;
    dialogs::set_message_hook([&](const QString&) { bar_under_box << panel->isVisible(); });
    dialogs::set_next_file(tree_);
    w.N7Click();
    QVERIFY2(dialogs::recorded().errors.isEmpty(), qPrintable(dialogs::recorded().errors.join('\n')));
    QCOMPARE(dialogs::recorded().messages,
             QStringList{"Импорт завершён: 30000 персон, 15000 семей. Кодировка файла: UTF-8."});
    QCOMPARE(bar_under_box, QList<bool>{false});
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 2 * kCouples);
    // Checked before front() and back() are used below, which an empty list does not allow.
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.back() > seen.front());
    QCOMPARE(bar->maximum(), 1000);
    QVERIFY(!panel->isVisible());  // gone once the import has ended
}

void ProgressTest::cancel_leaves_the_database_as_it_was() {
    ProgramFolder folder;
    // Inserted before the program starts, so the import begins on a database with one person, who
    // must still be the only one after the cancel.
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    auto p = folder.start();
    TForm1& w = *p.form1;
    auto* bar = child<QProgressBar>(&w, "progress_bar");
    auto* cancel = child<QPushButton>(&w, "progress_cancel");
    bool clickable = false;
    Watcher watch([&] {
        // The bar runs to 1000, so the click comes after a tenth of the way, with the import well
        // under way.
        if (cancel->isVisible() && bar->value() > 100 && cancel->isEnabled()) {
            // Read before the click, which ends the locked state. isEnabledTo leaves the window's
            // own state out and asks whether anything between the button and the window is
            // disabled.
            clickable = cancel->isEnabledTo(&w) && !w.menuBar()->isEnabled();
            cancel->click();
        }
    });
    dialogs::set_next_file(tree_);
    dialogs::set_next_answer(true);
    w.N7Click();
    QVERIFY(clickable);  // the import takes all input but this button's
    QCOMPARE(dialogs::recorded().messages, QStringList{"Импорт отменён: база данных осталась прежней."});
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
    QCOMPARE(folder.value("SELECT FIO FROM Persons").toString(), QStringLiteral("Иванов Иван"));
    QVERIFY(w.isEnabled() && w.menuBar()->isEnabled());
    QCOMPARE(w.status_text(), w.unit().about_line());
}

void ProgressTest::cancel_of_a_report_keeps_the_previous_out_rtf() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(tree_);
    w.N7Click();
    folder.folder().write("out.rtf", "прежний отчёт");
    auto* cancel = child<QPushButton>(&w, "progress_cancel");
    auto* bar = child<QProgressBar>(&w, "progress_bar");
    // Set up after the import has finished: an earlier Watcher would have pressed the button
    // during the import and left no tree to report on.
    Watcher watch([&] {
        if (cancel->isVisible() && cancel->isEnabled() && bar->value() > 50) cancel->click();
    });
    w.N3Click();
    // The import has recorded its own message before, hence last() and not the whole list.
    QCOMPARE(dialogs::recorded().messages.last(),
             QStringLiteral("Построение отчёта отменено: ничего не сохранено."));
    QCOMPARE(folder.folder().read("out.rtf"), QByteArray("прежний отчёт"));
    QVERIFY(child<QMenu>(&w, "N1")->menuAction()->isEnabled());
    QCOMPARE(w.status_text(), w.unit().about_line());
    QVERIFY(!child<QWidget>(&w, "progress_panel")->isVisible());
}

// «Сохранить как…» a long PDF: the menus are locked, the bar moves, and
// "Отмена" leaves no file behind.
void ProgressTest::cancel_of_a_pdf_save_leaves_no_file() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(tree_);
    w.N7Click();
    w.N3Click();
    // Drops the messages of the import and the report, so that the list compared below holds what
    // the save alone has said.
    dialogs::recorded() = {};
    auto* cancel = child<QPushButton>(&w, "progress_cancel");
    auto* bar = child<QProgressBar>(&w, "progress_bar");
    bool locked = false;
    Watcher watch([&] {
        if (cancel->isVisible() && cancel->isEnabled() && bar->value() > 50) {
            // Taken before the click, because the menu is enabled again once the save has stopped.
            // If the bar never passed 50, locked stays false and the test fails instead of passing
            // without a cancel.
            locked = !child<QMenu>(&w, "N1")->menuAction()->isEnabled();
            cancel->click();
        }
    });
    dialogs::set_next_file(folder.file("все.pdf"));
    child<QAction>(&w, "save_as")->trigger();
    QVERIFY(locked);
    QCOMPARE(dialogs::recorded().messages,
             QStringList{QStringLiteral("Сохранение отменено: файл «%1» не записан.")
                             .arg(QDir::toNativeSeparators(folder.file("все.pdf")))});
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.file("все.pdf")));
    // The hidden flag matters: a temporary file left under a hidden name would otherwise go
    // unseen.
    QVERIFY(QDir(folder.folder().path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(child<QMenu>(&w, "N1")->menuAction()->isEnabled());
    QCOMPARE(w.status_text(), w.unit().about_line());
    QVERIFY(!child<QWidget>(&w, "progress_panel")->isVisible());
}

QTEST_MAIN(ProgressTest)
#include "progress_test.moc"
