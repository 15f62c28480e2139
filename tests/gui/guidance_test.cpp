// The window guides instead of leaving dead ends: the start page, the
// questions before data is created or replaced, Esc in the chooser, and
// messages when a file cannot be opened.

#include "gui/gui_fixture.h"

#include "app/desktop_open.h"
#include "app/help_window.h"
#include "app/report_view.h"
#include "app/start_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

class GuidanceTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { desktop_open::set_test_handler({}); }
    void start_page_fills_the_empty_area();
    void persons_are_counted_in_russian_data();
    void persons_are_counted_in_russian();
    void missing_database_is_offered_and_created();
    void import_over_persons_asks_with_no_as_default();
    void clear_database_has_no_as_default();
    void escape_in_the_chooser_returns_to_the_report();
    void unopenable_files_are_named_with_the_reason();
    void old_database_is_named_on_the_start_page_and_after_a_report();
};

void GuidanceTest::start_page_fills_the_empty_area() {
    ProgramFolder folder;
    folder.folder().write("semya.ged", "0 HEAD\n");
    auto p = folder.start();
    TForm1& w = *p.form1;
    auto* page = child<QLabel>(&w, "start_page");
    QVERIFY(page->isVisible());
    for (const char* part : {"База данных пуста.", "«Файл» → «Импорт из GEDCOM»", "semya.ged",
                             "Описание всех персон", "Восходящая роспись", "Нисходящая роспись"})
        QVERIFY2(page->text().contains(QString::fromUtf8(part)), part);

    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    const int persons = folder.value("SELECT COUNT(*) FROM Persons").toInt();
    QVERIFY(page->isVisible());
    QVERIFY2(page->text().contains(StartPage::persons_text(persons)), qPrintable(page->text()));

    // A report takes the area; the chooser hides the page too.
    w.N3Click();
    QVERIFY(!page->isVisible());
    w.N4Click();
    QVERIFY(!page->isVisible());
    QVERIFY(child<QWidget>(&w, "pnl1")->isVisible());
}

void GuidanceTest::persons_are_counted_in_russian_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1 персона";
    QTest::newRow("3") << 3 << "3 персоны";
    QTest::newRow("5") << 5 << "5 персон";
    QTest::newRow("11") << 11 << "11 персон";
    QTest::newRow("14") << 14 << "14 персон";
    QTest::newRow("21") << 21 << "21 персона";
    QTest::newRow("112") << 112 << "112 персон";
    QTest::newRow("1024") << 1024 << "1024 персоны";
}

void GuidanceTest::persons_are_counted_in_russian() {
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(StartPage::persons_text(n), text);
}

void GuidanceTest::missing_database_is_offered_and_created() {
    ProgramFolder folder(false);
    dialogs::set_next_answer(true);
    auto p = folder.start();
    QCOMPARE(dialogs::recorded().questions,
             QStringList{"В папке нет базы Gedcom.mdb. Создать пустую базу?"});
    QCOMPARE(dialogs::recorded().question_defaults, QList<bool>{true});
    QVERIFY2(dialogs::recorded().errors.isEmpty(), qPrintable(dialogs::recorded().errors.join('\n')));
    QVERIFY(p.form1->unit().dm().con1.is_open());
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 0);
    // The import now works at once.
    dialogs::set_next_file(test_data("sample/semya.ged"));
    p.form1->N7Click();
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QVERIFY(folder.value("SELECT COUNT(*) FROM Persons").toInt() > 0);
}

void GuidanceTest::import_over_persons_asks_with_no_as_default() {
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван'), (2, 'Петров Пётр')");
    auto p = folder.start();
    dialogs::set_next_file(test_data("sample/semya.ged"));
    p.form1->N7Click();  // the test seam answers "Нет"
    QCOMPARE(dialogs::recorded().questions,
             QStringList{"В базе 2 персоны. Заменить их персонами из файла «semya.ged»?"});
    QCOMPARE(dialogs::recorded().question_defaults, QList<bool>{false});
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 2);
    QCOMPARE(p.form1->status_text(), p.form1->unit().about_line());

    dialogs::set_next_file(test_data("sample/semya.ged"));
    dialogs::set_next_answer(true);
    p.form1->N7Click();
    QVERIFY(folder.value("SELECT COUNT(*) FROM Persons WHERE FIO = 'Иванов Иван'").toInt() == 0);
    QVERIFY(folder.value("SELECT COUNT(*) FROM Persons").toInt() > 2);
}

void GuidanceTest::clear_database_has_no_as_default() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N6Click();
    QCOMPARE(dialogs::recorded().question_defaults, QList<bool>{false});
}

void GuidanceTest::escape_in_the_chooser_returns_to_the_report() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    // The book's look with its indexes: a title, headings and index items,
    // each paragraph with its style and mark, all of which come back.
    w.unit().options().nado_kniga = true;
    w.unit().options().nado_ukaz = true;
    w.N3Click();
    const DocumentContent before = w.unit().document().content();
    QVERIFY(before.paragraphs.size() > 10);
    QCOMPARE(before.paragraphs.front().style, ParagraphStyle::title);
    QVERIFY(!before.items.empty());
    w.N8Click();
    auto* search = child<QLineEdit>(&w, "lbledt1");
    QVERIFY(search->isVisible());
    QVERIFY(w.unit().document().paragraphs().empty());

    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(!child<QWidget>(&w, "pnl1")->isVisible());
    QVERIFY(!w.unit().dm().tbl1.is_open());
    QCOMPARE(w.status_text(), w.unit().about_line());
    auto* view = child<ReportView>(&w, "redt1");
    QVERIFY(view->isVisible());
    const ReportDocument& after = w.unit().document();
    QVERIFY(after.paragraphs() == before.paragraphs);
    for (const Paragraph& p : after.paragraphs())
        if (p.mark.kind == MarkKind::index_item) QVERIFY(!after.index_groups(p.mark.id).empty());
    QCOMPARE(after.title(), QStringLiteral("Родословная роспись всех персон."));
    // The view shows the styles again: the title is set bold, as a heading.
    view->flush();
    QCOMPARE(view->document()->firstBlock().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));

    // Without the chooser Esc leaves the program, as before.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void GuidanceTest::unopenable_files_are_named_with_the_reason() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    desktop_open::set_test_handler([](const QString&) { return desktop_open::Result::no_program; });
    // "?" shows the guide in the program's own window: nothing to name.
    w.N10Click();
    QVERIFY(w.help_window()->isVisible());
    QVERIFY(dialogs::recorded().messages.isEmpty());
    // Its button hands Tavrelin.rtf to the desktop, which has no program for it.
    const QString help = QDir::toNativeSeparators(folder.file("Tavrelin.rtf"));
    folder.folder().write("Tavrelin.rtf", "{\\rtf1 }");
    w.N10Click();
    w.help_window()->findChild<QPushButton*>("help_open_rtf")->click();
    QCOMPARE(dialogs::recorded().messages,
             QStringList{"Не удалось открыть файл " + help + ": нет программы для файлов RTF."});

    // A report delivered to the desktop says the same, after it was saved.
    dialogs::recorded().messages.clear();
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    w.unit().options().nado_vnesh = true;
    w.N3Click();
    const QString report = QDir::toNativeSeparators(folder.file("out.rtf"));
    QCOMPARE(dialogs::recorded().messages,
             QStringList{"Не удалось открыть файл " + report + ": нет программы для файлов RTF."});
    QVERIFY(QFile::exists(folder.file("out.rtf")));
}

// A database made by an earlier version (no tables of facts) while the
// options ask for marriages: the start page says that a new import brings
// the details, and so does the result box of a report, once.
void GuidanceTest::old_database_is_named_on_the_start_page_and_after_a_report() {
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван'), (2, 'Петрова Анна')");
    folder.exec("INSERT INTO Familys (N, HUSB, WIFE) VALUES (1, 1, 2)");
    for (const char* table : {"Events", "Names", "Children", "Sources", "Citations"})
        folder.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    folder.folder().write("Morvesk.ini", "[Main]\r\nnado_brak=1\r\nnado_vnesh=0\r\n");
    const QString notice = QStringLiteral("База создана прежней версией программы: события, источники и другие имена "
                                          "появятся после повторного импорта файла.");
    auto p = folder.start();
    TForm1& w = *p.form1;
    auto* page = child<QLabel>(&w, "start_page");
    QVERIFY(page->isVisible());
    QVERIFY2(page->text().contains(notice), qPrintable(page->text()));
    dialogs::recorded().messages.clear();
    w.N3Click();
    QCOMPARE(dialogs::recorded().messages, QStringList{"Описание всех персон сформировано!\n" + notice});
}

QTEST_MAIN(GuidanceTest)
#include "guidance_test.moc"
