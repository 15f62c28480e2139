// The person chooser on the main window: the four commands that open it, the
// list in Russian order with the last chosen person preselected, the search,
// the maiden-names box and Enter building the report.

#include "gui/gui_fixture.h"

#include "app/chooser_panel.h"
#include "app/report_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Numbers, alphabetical order and list positions differ on purpose of the checks: № 5 comes first
// in the list and № 1 fourth. The lower-case иванов and the Ё of Ёлкин would land elsewhere if
// names were sorted by character code. Tests call this before folder.start(), so the program finds
// the rows when it opens.
void add_persons(const ProgramFolder& folder) {
    folder.exec("INSERT INTO Persons (N, FIO, SEX) VALUES"
                " (1, 'Петров Пётр', 1), (2, 'Иванова Анна', 2), (3, 'иванов Иван', 1),"
                " (4, 'Сидоров Сидор', 1), (5, 'Ёлкин Илья', 1)");
}

// Types `text` key by key, as a user does (Cyrillic included).
void type_text(QWidget* widget, const QString& text) {
    // The letter travels as the event's text, with Key_unknown as its key code. The field changes
    // after every key, so the search runs for each prefix on the way and not just for the finished
    // word.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Looks the widgets up by name once and keeps plain pointers to them. The window owns them, so a
// Chooser must not be used after its program is gone.
struct Chooser {
    explicit Chooser(TForm1& w)
        : panel(child<QWidget>(&w, "pnl1")),
          search(child<QLineEdit>(&w, "lbledt1")),
          list(child<QComboBox>(&w, "dblkcbb1")),
          maiden(child<QCheckBox>(&w, "chk1")) {}
    // Gives the entries in the order the user sees them, which is what the sorting check needs.
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
    QWidget* panel;
    QLineEdit* search;
    QComboBox* list;
    QCheckBox* maiden;
};

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to get the rows
// for the test of that name. Every test makes its own ProgramFolder and starts its own program, so
// options and tables changed by one do not reach the next. The folder is declared before the
// program and is thus destroyed after it.
class ChooserTest : public QObject {
    Q_OBJECT
private slots:
    void each_command_sets_up_the_panel_data();
    void each_command_sets_up_the_panel();
    void empty_tree_leaves_the_panel_hidden();
    void unknown_last_person_shows_empty_text_and_keeps_key();
    void search_finds_names_ignoring_case();
    void maiden_box_changes_the_option_at_once();
    void enter_in_search_field_builds_the_report();
    void enter_after_failed_search_builds_nothing();
    void reopened_search_field_is_replaced_by_typing();
    void panel_signals_only_what_the_user_does();
    void imported_tree_is_chosen_from_data();
    void imported_tree_is_chosen_from();
};

// The kind is the number behind report_kind(), compared as an int. The taller panel, 153 instead
// of 129, does not imply the maiden-names box: N9Click has the height without the box.
void ChooserTest::each_command_sets_up_the_panel_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("maiden_box");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("Восходящая роспись") << "N4Click" << 129 << false << 2
                                        << " Выберите для кого строить роспись!";
    QTest::newRow("Нисходящая роспись") << "N8Click" << 129 << false << 5
                                        << " Выберите для кого строить роспись!";
    QTest::newRow("Восходящей росписи")
        << "mniN10Click" << 153 << true << 3
        << " Выберите для чьей восходящей росписи формировать список фамилий!";
    // An empty prompt leaves out the exact comparison; the test still demands a status text that
    // begins with " Выберите".
    QTest::newRow("Нисходящей росписи") << "N9Click" << 153 << false << 6 << "";
}

void ChooserTest::each_command_sets_up_the_panel() {
    QFETCH(QString, command);
    QFETCH(int, height);
    QFETCH(bool, maiden_box);
    QFETCH(int, kind);
    QFETCH(QString, prompt);
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    TForm1& w = *p.form1;
    Chooser c(w);
    // The report is shown first, so that finding redt1 hidden later proves the command hid it.
    w.show_report_view(true);
    // Calls the command by its name; invokeMethod() returns false for a name the window does not
    // have, so a misspelt row fails here.
    QVERIFY(QMetaObject::invokeMethod(&w, command.toLatin1().constData()));
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QVERIFY(c.panel->isVisible());
    QCOMPARE(c.panel->geometry(), QRect(0, 0, 345, height));
    QCOMPARE(c.maiden->isVisible(), maiden_box);
    QCOMPARE(static_cast<int>(w.unit().report_kind()), kind);
    if (!prompt.isEmpty()) QCOMPARE(w.status_text(), prompt);
    QVERIFY(w.status_text().startsWith(" Выберите"));
    QVERIFY(!child<QWidget>(&w, "redt1")->isVisible());
    // For a window, focusWidget() tells which child was last given the focus, even if the window
    // is not the active one on the screen.
    QCOMPARE(w.focusWidget(), c.search);
    // Russian order, whatever the case, each name with its number; the last
    // chosen person (1) preselected.
    QCOMPARE(c.names(), QStringList({"Ёлкин Илья, № 5", "иванов Иван, № 3", "Иванова Анна, № 2",
                                     "Петров Пётр, № 1", "Сидоров Сидор, № 4"}));
    QCOMPARE(c.list->currentText(), QStringLiteral("Петров Пётр, № 1"));
    // The key is the person's number, not the position in the list, which is 3 for this person.
    QCOMPARE(w.chooser_key(), 1);
}

// The command sets the prompt and the report kind even when there is nobody to choose. The lack of
// persons is told in a message, not as an error.
void ChooserTest::empty_tree_leaves_the_panel_hidden() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N8Click();
    QVERIFY(!Chooser(*p.form1).panel->isVisible());
    QCOMPARE(p.form1->status_text(), QStringLiteral(" Выберите для кого строить роспись!"));
    QCOMPARE(p.form1->unit().report_kind(), ReportKind::Descending);
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QCOMPARE(dialogs::recorded().messages, QStringList{"В базе нет персон."});
}

void ChooserTest::unknown_last_person_shows_empty_text_and_keeps_key() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    // No person has the number 99. It is set after the start and before the command, because
    // opening the chooser takes its key from this option.
    p.form1->unit().options().persona1 = 99;
    p.form1->N4Click();
    Chooser c(*p.form1);
    QCOMPARE(c.list->currentText(), QString());
    // The key stays 99 although the list shows nobody, so an empty text alone does not mean that
    // the key was reset.
    QCOMPARE(p.form1->chooser_key(), 99);
    // Picking a person in the list makes it the key.
    c.list->setCurrentIndex(4);
    // Position 4 is the last entry, Сидоров Сидор, whose number happens to be 4 as well.
    QCOMPARE(p.form1->chooser_key(), 4);
}

void ChooserTest::search_finds_names_ignoring_case() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    p.form1->N4Click();
    Chooser c(*p.form1);
    // Up to ИВАНОВ the first match is иванов Иван, № 3; the last letter moves the choice on to №
    // 2.
    type_text(c.search, "ИВАНОВА");
    QCOMPARE(c.list->currentText(), QStringLiteral("Иванова Анна, № 2"));
    c.search->clear();
    type_text(c.search, "сид");
    QCOMPARE(c.list->currentText(), QStringLiteral("Сидоров Сидор, № 4"));
    QCOMPARE(p.form1->chooser_key(), 4);
    // No match: nobody is chosen, and an empty field keeps it so.
    type_text(c.search, "x");
    // The letter is added to сид, which is still in the field, so the search is for a text no name
    // begins with.
    QCOMPARE(c.list->currentText(), QString());
    QCOMPARE(c.list->currentIndex(), -1);
    // Emptying the field is not a search that matches everybody: the choice must not jump to the
    // first entry.
    c.search->clear();
    QCOMPARE(c.list->currentText(), QString());
    // Picking a person in the list chooses again.
    c.list->setCurrentIndex(1);
    QCOMPARE(p.form1->chooser_key(), 3);
    // Picking by hand also clears the remembered failed search, which would otherwise still stand
    // against the new choice.
    QVERIFY(p.form1->unit().chooser_miss().isEmpty());
    // ё and е alike; a number typed with or without the sign.
    type_text(c.search, "ел");
    QCOMPARE(p.form1->chooser_key(), 5);
    c.search->clear();
    // Typed without the blank that the list puts between the sign and the number.
    type_text(c.search, "№2");
    QCOMPARE(c.list->currentText(), QStringLiteral("Иванова Анна, № 2"));
    c.search->clear();
    // Reopening keeps the search text and does not search again.
    type_text(c.search, "ёл");
    QCOMPARE(p.form1->chooser_key(), 5);
    p.form1->N8Click();
    QCOMPARE(c.search->text(), QStringLiteral("ёл"));
    // No report was built, so the last chosen person is still 1, and the new opening goes back to
    // it although the kept text ёл would find № 5.
    QCOMPARE(p.form1->chooser_key(), 1);
    QVERIFY(dialogs::recorded().errors.isEmpty());
}

void ChooserTest::maiden_box_changes_the_option_at_once() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    p.form1->mniN10Click();
    Chooser c(*p.form1);
    QVERIFY(c.maiden->isChecked());  // from nado_dev at the first activation
    // The point lies near the left edge, on the box itself. Without it the click would go to the
    // middle of the widget, which may be outside the part that reacts.
    QTest::mouseClick(c.maiden, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(!c.maiden->isChecked());
    // Checked before the window closes, to show that the option follows the click itself; the ini
    // file is looked at after close().
    QVERIFY(!p.form1->unit().options().nado_dev);
    p.form1->close();
    QCOMPARE(ini_value(folder.file("Morvesk.ini"), "nado_dev"), QStringLiteral("0"));
}

void ChooserTest::enter_in_search_field_builds_the_report() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    TForm1& w = *p.form1;
    p.form1->N4Click();
    Chooser c(w);
    // Matches № 3, whose number differs from the preset 1, so the check of persona1 below shows
    // that Enter took over the choice.
    type_text(c.search, "иванов");
    QTest::keyClick(c.search, Qt::Key_Return);
    // Errors come first and with their text, so a failed report explains itself before the checks
    // that depend on it.
    const QStringList& errors = dialogs::recorded().errors;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(w.unit().options().persona1, 3);
    QVERIFY(!c.panel->isVisible());
    QVERIFY(child<QWidget>(&w, "redt1")->isVisible());
    QVERIFY(QFile::exists(folder.file("out.rtf")));
}

// After a search that matched nobody, Enter builds nothing and says why.
void ChooserTest::enter_after_failed_search_builds_nothing() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    TForm1& w = *p.form1;
    w.N4Click();
    Chooser c(w);
    // Up to the blank the text still finds Петров Пётр; the last letter breaks the match. Enter
    // must go by this last result and not by the person found a moment earlier.
    type_text(c.search, "петров х");
    QTest::keyClick(c.search, Qt::Key_Return);
    QVERIFY(dialogs::recorded().errors.isEmpty());
    QCOMPARE(dialogs::recorded().messages, QStringList{"Нет персоны, чьё имя начинается с «петров х»."});
    QVERIFY(c.panel->isVisible());
    QVERIFY(!child<QWidget>(&w, "redt1")->isVisible());
    // Neither the view nor the file may appear, since both would show that a report was built
    // after all.
    QVERIFY(!QFile::exists(folder.file("out.rtf")));
    QCOMPARE(w.unit().options().persona1, 1);
}

// The chooser opened again selects its search field's whole text: what the
// user types then replaces the last search instead of being appended to it.
void ChooserTest::reopened_search_field_is_replaced_by_typing() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    TForm1& w = *p.form1;
    w.N4Click();
    Chooser c(w);
    type_text(c.search, "сид");
    // Escape closes the panel but leaves the search text in its field, which is what the next
    // opening selects.
    QTest::keyClick(c.search, Qt::Key_Escape);
    QVERIFY(!c.panel->isVisible());
    w.N8Click();
    QCOMPARE(w.focusWidget(), c.search);
    QCOMPARE(c.search->selectedText(), QStringLiteral("сид"));
    // The first key replaces the selected text and the others follow it. Without the selection the
    // field would read сидива and find nobody.
    type_text(c.search, "ива");
    QCOMPARE(c.search->text(), QStringLiteral("ива"));
    QCOMPARE(c.list->currentText(), QStringLiteral("иванов Иван, № 3"));
}

// What the program sets in the panel (its rows, the shown person, the box
// from the options) is not heard back as a user's choice; a pick in the list is.
void ChooserTest::panel_signals_only_what_the_user_does() {
    ProgramFolder folder;
    add_persons(folder);
    auto p = folder.start();
    TForm1& w = *p.form1;
    w.N4Click();
    auto* panel = child<ChooserPanel>(&w, "pnl1");
    QVERIFY(panel);
    // The spies are attached after the chooser has opened, so the signals counted are those of the
    // calls below.
    QSignalSpy picked(panel, &ChooserPanel::person_picked);
    QSignalSpy maiden(panel, &ChooserPanel::maiden_toggled);
    panel->show_key(4);
    panel->show_nobody();
    panel->show_rows(nullptr);
    // Passes the opposite of the present state: setting the same state again would change nothing
    // and so prove nothing.
    panel->set_maiden(!Chooser(w).maiden->isChecked());
    QCOMPARE(picked.count(), 0);
    QCOMPARE(maiden.count(), 0);
    // Has the window fill the list anew after the direct calls to the panel, so that the pick
    // below finds its entries again. This too must not count as a pick.
    w.chooser_list_changed();
    QCOMPARE(picked.count(), 0);
    // Still the person from the opening: show_key(4) changed what the panel showed, not the
    // window's key.
    QCOMPARE(w.chooser_key(), 1);
    Chooser(w).list->setCurrentIndex(0);
    QCOMPARE(picked.count(), 1);
    // The signal carries the person's number: position 0 is Ёлкин Илья, № 5.
    QCOMPARE(picked.at(0).at(0).toInt(), 5);
    QCOMPARE(w.chooser_key(), 5);
}

// The whole path of a user: import the sample tree through the file dialog,
// open a chooser, find a person typed in lower case, press Enter. Registers
// are saved and announced; surname lists are only shown.
void ChooserTest::imported_tree_is_chosen_from_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("saved");
    // The flag says whether the command leaves out.rtf and a closing message behind.
    QTest::newRow("Восходящая роспись") << "N4Click" << true;
    QTest::newRow("Нисходящая роспись") << "N8Click" << true;
    QTest::newRow("Восходящей росписи") << "mniN10Click" << false;
    QTest::newRow("Нисходящей росписи") << "N9Click" << false;
}

void ChooserTest::imported_tree_is_chosen_from() {
    QFETCH(QString, command);
    QFETCH(bool, saved);
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    // Has to come before N7Click(), which asks for the file; the answer is prepared here because
    // nobody is there to use the dialog.
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    QVERIFY2(dialogs::recorded().errors.isEmpty(), qPrintable(dialogs::recorded().errors.join('\n')));
    QCOMPARE(dialogs::recorded().messages.size(), 1);
    QVERIFY(dialogs::recorded().messages[0].startsWith("Импорт завершён: "));
    QVERIFY(w.isEnabled());
    QCOMPARE(w.status_text(), w.unit().about_line());
    const int persons = folder.value("SELECT COUNT(*) FROM Persons").toInt();
    // Guards the comparison with the list's count below, which two empty sides would pass as well.
    QVERIFY(persons > 40);

    QVERIFY(QMetaObject::invokeMethod(&w, command.toLatin1().constData()));
    Chooser c(w);
    QVERIFY(c.panel->isVisible());
    QCOMPARE(c.list->count(), persons);
    type_text(c.search, "иванов александр");
    QVERIFY(c.list->currentText().startsWith("Иванов Александр"));
    // Kept before Enter is pressed, to be compared with persona1 once the panel is gone.
    const qint32 chosen = w.chooser_key();
    // Reads the name back by that number, so the text shown and the key are proved to mean the
    // same person.
    const QString fio =
        folder.value(QStringLiteral("SELECT FIO FROM Persons WHERE N = %1").arg(chosen)).toString();
    QVERIFY(c.list->currentText().startsWith(fio));
    QVERIFY(c.list->currentText().endsWith(QStringLiteral(", № %1").arg(chosen)));
    // Drops the message of the import, so that the exact comparison below sees what the report
    // alone announced.
    dialogs::recorded().messages.clear();
    // The Enter of the number pad, a key code of its own beside Key_Return; both must build the
    // report.
    QTest::keyClick(c.search, Qt::Key_Enter);
    const QStringList& errors = dialogs::recorded().errors;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(w.unit().options().persona1, chosen);
    QVERIFY(!c.panel->isVisible());
    auto* view = child<ReportView>(&w, "redt1");
    QVERIFY(view->isVisible());
    QVERIFY(!view->toPlainText().trimmed().isEmpty());
    // Compares the view with the document behind it, so a view that shows just part of the report
    // fails.
    QCOMPARE(view->shown_paragraphs(), int(w.unit().document().paragraphs().size()));
    QCOMPARE(QFile::exists(folder.file("out.rtf")), saved);
    QCOMPARE(dialogs::recorded().messages,
             saved ? QStringList{"Роспись сформирована!"} : QStringList());
    QCOMPARE(w.status_text(), w.unit().about_line());
    QVERIFY(child<QMenu>(&w, "N2")->menuAction()->isEnabled());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
