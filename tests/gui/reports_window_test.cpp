// Reports as the window shows them: the view fills with the document, the
// chooser panel goes, the menus come back and the report is delivered.

#include "gui/gui_fixture.h"

#include "app/report_view.h"

#include <QTextBlock>

// Drives report commands on an imported sample and compares the view with the document behind it.
// One test covers a report that is also written to out.rtf and announced; the other covers surname
// lists, which appear in the view without a file or a message.
class ReportsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void description_of_all_persons_fills_the_view();
    void surname_lists_of_all_persons_are_only_shown_data();
    void surname_lists_of_all_persons_are_only_shown();
};

void ReportsWindowTest::description_of_all_persons_fills_the_view() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    w.N4Click();  // the chooser is shown before the report starts
    // Forgets the import's message but keeps its errors, so the check below covers both the import
    // and the report.
    dialogs::recorded().messages.clear();
    w.N3Click();
    const QStringList& errors = dialogs::recorded().errors;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(dialogs::recorded().messages, QStringList{"Описание всех персон сформировано!"});
    QVERIFY(QFile::exists(folder.file("out.rtf")));

    auto* view = child<ReportView>(&w, "redt1");
    QVERIFY(view->isVisible());
    QVERIFY(!child<QWidget>(&w, "pnl1")->isVisible());
    const auto& paragraphs = w.unit().document().paragraphs();
    QVERIFY(paragraphs.size() > 40);
    QCOMPARE(view->document()->blockCount(), int(paragraphs.size()));
    QCOMPARE(view->document()->lastBlock().text(), paragraphs.back().text);
    // The first entry's name part is bold in the view.
    QTextBlock first = view->document()->begin();
    // With a bold length of 0 the first fragment would be regular text, and the font check after
    // it would fail for the wrong reason.
    QVERIFY(paragraphs.front().bold_length > 0);
    QCOMPARE(first.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));

    QVERIFY(child<QMenu>(&w, "N1")->menuAction()->isEnabled());
    QVERIFY(child<QAction>(&w, "N5")->isEnabled());
    QCOMPARE(w.status_text(), w.unit().about_line());
}

void ReportsWindowTest::surname_lists_of_all_persons_are_only_shown_data() {
    QTest::addColumn<QString>("command");
    // The column holds a method name that is looked up at run time, so renaming the method breaks
    // the row without a compile error.
    QTest::newRow("Все (с девичьими)") << "mniN11Click";
    QTest::newRow("Основные") << "mniN12Click";
}

void ReportsWindowTest::surname_lists_of_all_persons_are_only_shown() {
    QFETCH(QString, command);
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    dialogs::recorded().messages.clear();
    // Returns false when the window has no invokable method of that name. Within one thread the
    // call is direct, so the list is built by the time the checks run.
    QVERIFY(QMetaObject::invokeMethod(&w, command.toLatin1().constData()));
    const QStringList& errors = dialogs::recorded().errors;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    auto* view = child<ReportView>(&w, "redt1");
    QVERIFY(view->isVisible());
    QVERIFY(view->toPlainText().contains("Иванов"));
    // There is no flush first: the view must have taken over the whole document when the command
    // returns.
    QCOMPARE(view->shown_paragraphs(), int(w.unit().document().paragraphs().size()));
    QVERIFY(!QFile::exists(folder.file("out.rtf")));
    QVERIFY(dialogs::recorded().messages.isEmpty());
}

QTEST_MAIN(ReportsWindowTest)
#include "reports_window_test.moc"
