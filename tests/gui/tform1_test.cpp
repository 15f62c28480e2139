// The main window: start-up, the menu, closing (Esc, "Выход", deferred while a
// command runs), the first activation and failures.

#include "gui/gui_fixture.h"

#include "session/version.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSet>
#include <functional>
#include <QScreen>
#include <QStatusBar>

namespace {

// "caption=objectName" for every entry, submenus as "parent/child".
void walk_menu(const QList<QAction*>& actions, const QString& prefix, QStringList& out) {
    for (QAction* a : actions) {
        const QString path = prefix + QString(a->text()).remove(u'&');
        out << path + "=" + a->objectName();
        if (a->menu()) walk_menu(a->menu()->actions(), path + "/", out);
    }
}

const QString kAbout = QString::fromUtf8(kAboutLine);

}  // namespace

class TForm1Test : public QObject {
    Q_OBJECT
private slots:
    void start_up_shows_the_idle_window();
    void menu_has_every_caption_in_place();
    void every_entry_has_its_own_mnemonic();
    void alt_letters_open_the_menus_data();
    void alt_letters_open_the_menus();
    void menu_lock_leaves_help_enabled();
    void escape_closes_from_any_control_and_writes_settings_data();
    void escape_closes_from_any_control_and_writes_settings();
    void missing_database_is_reported_once_and_window_stays();
    void create_database_command_where_none_is();
    void failing_command_puts_window_back_at_rest();
    void close_during_command_waits_for_its_end();
    void unwritable_settings_are_reported_and_program_ends();
    void clear_database_asks_first();
    void import_dialog_cancel_changes_nothing();
    void import_dialog_reads_the_chosen_encoding();
    void import_result_box_holds_the_warnings();
};

void TForm1Test::start_up_shows_the_idle_window() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    QCOMPARE(w.windowTitle(), QStringLiteral("Тарвенга"));
    // A useful first size, at most the screen.
    const QSize area = w.screen()->availableGeometry().size();
    QCOMPARE(w.size(), QSize(900, 650).boundedTo(area).expandedTo(QSize(600, 400)));
    QCOMPARE(w.minimumSize(), QSize(600, 400));
    QCOMPARE(w.status_text(), kAbout);
    QCOMPARE(w.statusBar()->height(), 19);
    QVERIFY(!child<QWidget>(&w, "redt1")->isVisible());
    QVERIFY(!child<QWidget>(&w, "pnl1")->isVisible());
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QVERIFY(w.unit().dm().con1.is_open());
    QCOMPARE(w.unit().program_dir(), folder.folder().path());
}

void TForm1Test::menu_has_every_caption_in_place() {
    ProgramFolder folder;
    auto p = folder.start();
    QStringList menu;
    walk_menu(p.form1->menuBar()->actions(), QString(), menu);
    const QStringList expected = {
        "Файл=N1",
        "Файл/Создать базу=mniCreate",
        "Файл/Очистить базу=N6",
        "Файл/Импорт из GEDCOM=N7",
        "Файл/Открыть базу заново=mniReopen",
        "Файл/Сохранить как…=save_as",
        "Выгрузить=N2",
        "Выгрузить/Описание всех персон=N3",
        "Выгрузить/Восходящая роспись=N4",
        "Выгрузить/Нисходящая роспись=N8",
        "Выгрузить/Список фамилий=mniN8",
        "Выгрузить/Список фамилий/Всех персон=mniN9",
        "Выгрузить/Список фамилий/Всех персон/Все (с девичьими)=mniN11",
        "Выгрузить/Список фамилий/Всех персон/Основные=mniN12",
        "Выгрузить/Список фамилий/Восходящей росписи=mniN10",
        "Выгрузить/Список фамилий/Нисходящей росписи=N9",
        "Настройки=N14",
        "?=N10",
        "Выход=N5",
    };
    QCOMPARE(menu, expected);
    // The three last ones are commands on the bar itself, without a drop-down.
    for (const char* name : {"N14", "N10", "N5"})
        QVERIFY(!child<QAction>(p.form1.get(), name)->menu());
}

// Every entry of every menu has an underlined letter, and no two entries of
// one menu share it: the letter alone picks the entry.
void TForm1Test::every_entry_has_its_own_mnemonic() {
    ProgramFolder folder;
    auto p = folder.start();
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                           const QString& where) {
        QSet<QChar> letters;
        for (QAction* a : actions) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(where + a->text()));
            const QChar letter = a->text().at(a->text().indexOf(u'&') + 1).toUpper();
            QVERIFY2(!letters.contains(letter), qPrintable(where + a->text()));
            letters.insert(letter);
            if (a->menu()) check(a->menu()->actions(), where + a->text() + "/");
        }
    };
    check(p.form1->menuBar()->actions(), QString());
}

// Alt with the underlined Cyrillic letter (Russian layout) or with the Latin
// letter of the menu's English name (any other layout) opens the bar's menu.
void TForm1Test::alt_letters_open_the_menus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+Ф") << int(QChar(u'Ф').unicode()) << "ф" << "N1";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "f" << "N1";
    QTest::newRow("Alt+В") << int(QChar(u'В').unicode()) << "в" << "N2";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "v" << "N2";
}

void TForm1Test::alt_letters_open_the_menus() {
    QFETCH(int, key);
    QFETCH(QString, letter);
    QFETCH(QString, menu);
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* shown = w.findChild<QMenu*>(menu);
    QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(key), letter, Qt::AltModifier);
    QTRY_VERIFY(shown->isVisible());
    QCOMPARE(w.menuBar()->activeAction(), shown->menuAction());
    shown->hide();
    // A locked menu does not open.
    w.enable_menus(false);
    QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(key), letter, Qt::AltModifier);
    QVERIFY(!shown->isVisible());
    w.enable_menus(true);
}

void TForm1Test::menu_lock_leaves_help_enabled() {
    ProgramFolder folder;
    auto p = folder.start();
    auto enabled = [&](const char* name) {
        return p.form1->findChild<QMenu*>(name) ? p.form1->findChild<QMenu*>(name)->menuAction()->isEnabled()
                                                 : child<QAction>(p.form1.get(), name)->isEnabled();
    };
    p.form1->enable_menus(false);
    for (const char* name : {"N1", "N2", "N5", "N14"}) QVERIFY2(!enabled(name), name);
    QVERIFY(enabled("N10"));
    p.form1->enable_menus(true);
    for (const char* name : {"N1", "N2", "N5", "N14", "N10"}) QVERIFY2(enabled(name), name);
}

void TForm1Test::escape_closes_from_any_control_and_writes_settings_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("plain") << int(Qt::NoModifier);
    QTest::newRow("shift") << int(Qt::ShiftModifier);
    QTest::newRow("ctrl+alt") << int(Qt::ControlModifier | Qt::AltModifier);
}

void TForm1Test::escape_closes_from_any_control_and_writes_settings() {
    QFETCH(int, modifiers);
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    auto p = folder.start();
    p.form1->unit().options().nado_wiki = true;
    p.form1->N4Click();
    auto* search = child<QLineEdit>(p.form1.get(), "lbledt1");
    QVERIFY(search->isVisible());
    QVERIFY(!QFile::exists(folder.file("Morvesk.ini")));
    // The first Esc closes the chooser, the second the program.
    QTest::keyClick(search, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QVERIFY(p.form1->isVisible());
    QVERIFY(!search->isVisible());
    QTest::keyClick(p.form1.get(), Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!p.form1->isVisible());
    QVERIFY(!p.form1->unit().dm().tbl1.is_open());
    QCOMPARE(ini_value(folder.file("Morvesk.ini"), "nado_wiki"), QStringLiteral("1"));
}

void TForm1Test::missing_database_is_reported_once_and_window_stays() {
    ProgramFolder folder(false);
    auto p = folder.start();
    QVERIFY(p.form1->isVisible());
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QVERIFY2(dialogs::recorded().errors[0].contains("Gedcom.mdb"), qPrintable(dialogs::recorded().errors[0]));
    // Later activations never connect again.
    p.form1->FormActivate();
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QCOMPARE(p.form1->status_text(), kAbout);
    // Once the file is there, "Открыть базу заново" connects without a restart.
    Database creator;
    creator.create_new(folder.file("Gedcom.mdb"));
    creator.close();
    child<QAction>(p.form1.get(), "mniReopen")->trigger();
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QVERIFY(p.form1->unit().dm().con1.is_open());
}

// Without Gedcom.mdb «Файл» / «Создать базу» is enabled and every message
// about the missing database names it (never the command line); the command
// creates an empty database and opens it, after which it is disabled.
void TForm1Test::create_database_command_where_none_is() {
    ProgramFolder folder(false);
    auto p = folder.start();  // "Создать пустую базу?" answered "Нет"
    TForm1& w = *p.form1;
    auto* create = child<QAction>(&w, "mniCreate");
    QVERIFY(create->isEnabled());
    w.N3Click();
    const QStringList& errors = dialogs::recorded().errors;
    QCOMPARE(errors.size(), 2);
    for (const QString& e : errors) {
        QVERIFY2(e.contains(QStringLiteral("командой «Файл» / «Создать базу»")), qPrintable(e));
        QVERIFY2(!e.contains(QStringLiteral("tarvenga-cli")), qPrintable(e));
    }
    create->trigger();
    QCOMPARE(errors.size(), 2);
    QVERIFY(QFile::exists(folder.file("Gedcom.mdb")));
    QVERIFY(w.unit().dm().con1.is_open());
    QVERIFY(!create->isEnabled());
    QVERIFY(w.status_text().contains("Gedcom.mdb"));
    w.N3Click();
    QCOMPARE(errors.size(), 2);
    QCOMPARE(dialogs::recorded().messages.last(), QStringLiteral("В базе нет персон."));
}

void TForm1Test::failing_command_puts_window_back_at_rest() {
    ProgramFolder folder(false);
    auto p = folder.start();
    TForm1& w = *p.form1;
    // As a report does at its start, then the database fails under it.
    w.enable_menus(false);
    w.set_status(" Ждите! Выполняется построение отчёта!");
    w.N4Click();
    QCOMPARE(dialogs::recorded().errors.size(), 2);
    QVERIFY(w.isEnabled());
    QVERIFY(child<QMenu>(&w, "N1")->menuAction()->isEnabled());
    QVERIFY(child<QAction>(&w, "N5")->isEnabled());
    QCOMPARE(w.status_text(), kAbout);
    QVERIFY(!child<QWidget>(&w, "pnl1")->isVisible());
    QVERIFY(!w.unit().busy());
}

void TForm1Test::close_during_command_waits_for_its_end() {
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    auto p = folder.start();
    TForm1& w = *p.form1;
    bool open_while_asked = false;
    dialogs::set_question_hook([&](const QString&) {
        w.close();  // Esc or the close box while the command is still running
        open_while_asked = w.isVisible() && w.unit().dm().con1.is_open();
    });
    dialogs::set_next_answer(true);
    w.N6Click();
    QVERIFY(open_while_asked);
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 0);  // the command finished
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(QFile::exists(folder.file("Morvesk.ini")));
}

void TForm1Test::unwritable_settings_are_reported_and_program_ends() {
    ProgramFolder folder;
    QVERIFY(QDir(folder.folder().path()).mkdir("Morvesk.ini"));  // a folder where the file should be
    auto p = folder.start();
    p.form1->N5Click();
    QVERIFY(!p.form1->isVisible());
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QVERIFY2(dialogs::recorded().errors[0].contains(QDir::toNativeSeparators(folder.file("Morvesk.ini"))),
             qPrintable(dialogs::recorded().errors[0]));
    QVERIFY(!p.form1->unit().dm().tbl1.is_open());
}

void TForm1Test::clear_database_asks_first() {
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    folder.exec("INSERT INTO Familys (N, HUSB) VALUES (1, 1)");
    folder.exec("INSERT INTO Surnames (F) VALUES ('Иванов')");
    auto p = folder.start();
    const QString count = "SELECT (SELECT COUNT(*) FROM Persons) + (SELECT COUNT(*) FROM Familys)"
                          " + (SELECT COUNT(*) FROM Surnames)";
    dialogs::set_next_answer(false);
    p.form1->N6Click();
    QCOMPARE(dialogs::recorded().questions.size(), 1);
    QCOMPARE(folder.value(count).toInt(), 3);
    dialogs::set_next_answer(true);
    p.form1->N6Click();
    QCOMPARE(folder.value(count).toInt(), 0);
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QCOMPARE(p.form1->status_text(), kAbout);
}

void TForm1Test::import_dialog_cancel_changes_nothing() {
    ProgramFolder folder;
    folder.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван')");
    auto p = folder.start();
    p.form1->N7Click();  // no file prepared: the user cancels
    QCOMPARE(dialogs::recorded().file_dialog_folders, QStringList{folder.folder().path()});
    // GEDCOM files whatever the case of the extension, and every file.
    const QStringList filters = {QStringLiteral("Файлы GEDCOM (*.ged *.GED *.gedcom)"),
                                 QStringLiteral("Все файлы (*)")};
    QCOMPARE(dialogs::recorded().file_dialog_filters, QStringList{filters.join(";;")});
    QFileDialog dialog;
    dialog.setNameFilter(dialogs::recorded().file_dialog_filters.first());
    QCOMPARE(dialog.nameFilters(), filters);
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
    QCOMPARE(p.form1->status_text(), kAbout);
    // A file that cannot be read ends in an error box and leaves the tree as it was.
    dialogs::set_next_file(folder.file("missing.ged"));
    dialogs::set_next_answer(true);  // replace the person in the database
    p.form1->N7Click();
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QVERIFY(p.form1->isEnabled());
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
}

// The encoding chosen beside the file dialog reaches the import; a folder
// chosen as the file is refused in the error box.
void TForm1Test::import_dialog_reads_the_chosen_encoding() {
    ProgramFolder folder;
    auto p = folder.start();
    const QString path = folder.folder().write("pl.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Stanis\xB3" "aw /Nowak/\n0 TRLR\n");
    dialogs::set_next_file(path, EncodingChoice::Cp1250);
    p.form1->N7Click();
    QCOMPARE(dialogs::recorded().messages,
             QStringList{"Импорт завершён: 1 персона, 0 семей. Кодировка файла: Windows-1250."});
    QCOMPARE(dialogs::recorded().message_details, QStringList{QString()});
    QCOMPARE(p.form1->unit().import_encoding(), QStringLiteral("Windows-1250"));
    QCOMPARE(folder.value("SELECT FIO FROM Persons").toString(), QStringLiteral("Nowak Stanisław"));
    dialogs::set_next_file(folder.folder().path());
    p.form1->N7Click();
    QCOMPARE(dialogs::recorded().errors,
             QStringList{QStringLiteral("«%1» — не обычный файл").arg(QDir::toNativeSeparators(folder.folder().path()))});
    QVERIFY(p.form1->isEnabled());
    QCOMPARE(folder.value("SELECT COUNT(*) FROM Persons").toInt(), 1);
}

// What the import met on its way (damaged bytes, a Ctrl-Z inside the file,
// repeated record ids) is in the details of the one result box, in that order.
void TForm1Test::import_result_box_holds_the_warnings() {
    ProgramFolder folder;
    auto p = folder.start();
    // Enough Cyrillic text around the damaged byte that the file still reads as UTF-8.
    QByteArray bytes = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Иван /Петров/\n";
    for (int i = 0; i < 60; ++i) bytes += "1 NOTE Жил в Твери\n";
    bytes += "1 NOTE \xFF\n\x1A";
    bytes += "0 @I2@ INDI\n1 NAME Анна /Петрова/\n0 @I2@ INDI\n1 NAME Ольга /Петрова/\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n";
    dialogs::set_next_file(folder.folder().write("damaged.ged", bytes));
    p.form1->N7Click();
    QVERIFY2(dialogs::recorded().errors.isEmpty(), qPrintable(dialogs::recorded().errors.join('\n')));
    QCOMPARE(dialogs::recorded().messages,
             QStringList{"Импорт завершён: 3 персоны, 1 семья. Кодировка файла: UTF-8."});
    const QStringList details = dialogs::recorded().message_details.value(0).split("\n\n");
    QCOMPARE(details.size(), 3);
    QVERIFY2(details[0].startsWith("Файл «") && details[0].contains("недопустимые байты (1)") &&
                 details[0].endsWith("Строки: 65."),
             qPrintable(details[0]));
    QVERIFY2(details[1].contains("Ctrl-Z") && details[1].endsWith("Строки: 66."), qPrintable(details[1]));
    QVERIFY2(details[2].contains("одинаковыми идентификаторами") && details[2].contains("@I2@"),
             qPrintable(details[2]));
    QCOMPARE(p.form1->status_text(), kAbout);
}

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
