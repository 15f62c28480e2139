// The settings dialog: its layout, and every way of leaving it with or
// without copying the check boxes into the options.

#include "gui/gui_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Gives null when the dialog holds no check box of that object name. The layout test checks for
// it; the other tests dereference the result at once, so renaming a widget breaks them too.
QCheckBox* box(TForm2& d, const char* name) { return d.findChild<QCheckBox*>(name); }
QPushButton* button(TForm2& d, const char* name) { return d.findChild<QPushButton*>(name); }

// Object names of the widgets the Tab key visits, in order, from `first`.
QStringList tab_chain(QWidget* first, int count) {
    // The focus chain is a ring, so the walk ends either at `count` names or on coming back to
    // `first`. A dialog with too few Tab stops thus gives a shorter list instead of an endless
    // loop.
    QStringList names;
    QWidget* w = first;
    while (names.size() < count) {
        // The ring also links widgets that Tab passes over, so the focus policy decides which
        // names are kept.
        if (w->focusPolicy() & Qt::TabFocus) names << w->objectName();
        w = w->nextInFocusChain();
        if (w == first) break;
    }
    return names;
}

}  // namespace

// Qt Test runs the private slots as tests; the one ending in _data is not a test itself but
// supplies the rows for the slot of the same name.
class TForm2Test : public QObject {
    Q_OBJECT
private slots:
    void layout_matches_the_dialog();
    void leaving_the_dialog_data();
    void leaving_the_dialog();
    void saved_options_reach_the_file_only_at_close();
};

void TForm2Test::layout_matches_the_dialog() {
    Options options;
    TForm2 d(options, nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Настройки"));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(d.minimumSize(), QSize(316, 527));
    QCOMPARE(d.maximumSize(), QSize(316, 527));
    QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(button(d, "Button1")->text(), QStringLiteral("Сохранить"));
    QCOMPARE(button(d, "Button2")->text(), QStringLiteral("Отмена"));
    QVERIFY(button(d, "Button1")->isDefault());

    struct Expect { const char* name; const char* group; const char* caption; const char* hint; };
    // The rows stand in Tab order as well: their names are appended to the two buttons below and
    // compared with the focus chain, so a row may not be moved just for tidiness.
    const Expect expected[] = {
        {"chk3", "Нумерация", "Сквозная", ""},
        {"chk8", "Нумерация", "Кодовая (для восходящей росписи)", ""},
        {"chk11", "Нумерация", "Нумерация поколений", ""},
        {"chk2", "Что выводить", "Место жительства", ""},
        {"CheckBox1", "Что выводить", "ФИО родителей (восх. роспись)", ""},
        {"chk4", "Что выводить", "Информация о детях", ""},
        {"chk1", "Что выводить", "Занятие", "Показывать основное занятие"},
        {"chk9", "Что выводить", "Примечания", ""},
        {"chk12", "Что выводить", "Включить супругов (в нисх.  росписи)", ""},
        {"chk10", "Что выводить", "Исключить персоны без ФИО",
         "Исключаются персоны с неизвестными ФИО (только для  полного списка)"},
        {"chk13", "Что выводить", "Не повторять ветви предков и потомков", ""},
        {"chk5", "Как выводить", "Открыть роспись внешней программой", ""},
        {"chk7", "Как выводить", "Выгружать для wiki-проектов", ""},
        {"chk6", "Как выводить", "Сортировка полной росписи по ФИО", ""},
        {"chk14", "Подробности", "Все события", ""},
        {"chk15", "Подробности", "Браки", ""},
        {"chk16", "Подробности", "Источники", ""},
        {"chk17", "Подробности", "Указатель имён", ""},
        {"chk18", "Подробности", "Указатель мест", ""},
        {"chk19", "Подробности", "Скрывать живущих", ""},
        {"chk20", "Подробности", "Книжное оформление", ""},
    };
    QStringList order = {"Button1", "Button2"};
    for (const Expect& e : expected) {
        QCheckBox* b = box(d, e.name);
        QVERIFY2(b, e.name);
        QCOMPARE(b->text(), QString::fromUtf8(e.caption));
        QCOMPARE(b->toolTip(), QString::fromUtf8(e.hint));
        // The cast looks at the immediate parent only, so each check box has to sit directly in
        // its group box, with no widget between.
        QCOMPARE(qobject_cast<QGroupBox*>(b->parentWidget())->title(), QString::fromUtf8(e.group));
        order << e.name;
    }
    // The loop proves that the 21 listed boxes exist; the count catches an extra one that the
    // table does not know.
    QCOMPARE(d.findChildren<QCheckBox*>().size(), 21);
    QCOMPARE(tab_chain(button(d, "Button1"), order.size()), order);
}

// How the dialog is left, and whether the changed check boxes are copied.
void TForm2Test::leaving_the_dialog_data() {
    // The column names and types must match the QFETCH lines of the test, which runs once for each
    // row.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("copied");
    QTest::newRow("Сохранить") << "save" << true;
    // A check box does not use Enter itself, so the key goes on to the dialog and presses its
    // default button, Button1.
    QTest::newRow("Enter on a check box") << "enter on box" << true;
    QTest::newRow("Отмена") << "cancel" << false;
    QTest::newRow("Enter on Отмена") << "enter on cancel" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("Shift+Esc") << "shift esc" << false;
    QTest::newRow("close box") << "close" << false;
}

// N14Click does not return until the dialog is left, so everything done to the dialog is queued
// beforehand and runs inside the dialog's own event loop. The checks wait until the call has
// returned.
void TForm2Test::leaving_the_dialog() {
    QFETCH(QString, how);
    QFETCH(bool, copied);
    ProgramFolder folder;
    auto p = folder.start();
    Options& o = p.form1->unit().options();
    // Given a known value first, so that the last check can tell whether the dialog wrote to it.
    o.nado_dev = false;
    TForm2& d = *p.form2;
    // The callback only records what it sees. A failing QVERIFY in there would return from the
    // lambda alone, with the dialog still open. Starting at false, the flags also fail the test if
    // the callback never ran.
    bool main_disabled = false;
    bool shown_from_options = false;
    bool closed_by_action = false;
    QTimer::singleShot(0, [&] {
        main_disabled = !p.form1->isEnabled();
        shown_from_options = box(d, "chk3")->isChecked() && !box(d, "chk7")->isChecked();
        box(d, "chk3")->setChecked(false);  // nado_skvoz, default on
        box(d, "chk7")->setChecked(true);   // nado_wiki, default off
        QCheckBox* focus = box(d, "chk12");
        if (how == "save") QTest::mouseClick(button(d, "Button1"), Qt::LeftButton);
        if (how == "enter on box") QTest::keyClick(focus, Qt::Key_Return);
        if (how == "cancel") QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
        if (how == "enter on cancel") QTest::keyClick(button(d, "Button2"), Qt::Key_Return);
        if (how == "esc") QTest::keyClick(focus, Qt::Key_Escape);
        if (how == "shift esc") QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
        if (how == "close") d.close();
        // Read before the fallback below, which hides the dialog as well and would make every way
        // of leaving look successful.
        closed_by_action = !d.isVisible();
        if (!closed_by_action) d.done(QDialog::Rejected);  // never leave the test waiting
    });
    p.form1->N14Click();
    QVERIFY(closed_by_action);
    QVERIFY(main_disabled);
    QVERIFY(shown_from_options);
    QVERIFY(p.form1->isEnabled());
    // Both boxes were flipped from their defaults. With "save" nado_skvoz becomes false and
    // nado_wiki true; with "esc" they stay true and false.
    QCOMPARE(o.nado_skvoz, !copied);
    QCOMPARE(o.nado_wiki, copied);
    QVERIFY(!o.nado_dev);  // not in the dialog, never touched by it
}

void TForm2Test::saved_options_reach_the_file_only_at_close() {
    ProgramFolder folder;
    auto p = folder.start();
    // Queued before N14Click for the same reason as above: the call blocks while the dialog is
    // open.
    QTimer::singleShot(0, [&] {
        box(*p.form2, "chk5")->setChecked(true);  // nado_vnesh
        QTest::mouseClick(button(*p.form2, "Button1"), Qt::LeftButton);
    });
    p.form1->N14Click();
    QVERIFY(p.form1->unit().options().nado_vnesh);
    // The button changes the options in memory only; the fresh folder has no ini file until the
    // main window closes.
    QVERIFY(!QFile::exists(folder.file("Morvesk.ini")));
    p.form1->close();
    QCOMPARE(ini_value(folder.file("Morvesk.ini"), "nado_vnesh"), QStringLiteral("1"));
}

QTEST_MAIN(TForm2Test)
#include "tform2_test.moc"
