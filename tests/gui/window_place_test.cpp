// The window opens at a useful size and comes back at its last size and
// place (section [Window] after [Main] in Morvesk.ini); Qt's own dialogs and
// buttons speak Russian.

#include "gui/gui_fixture.h"

#include "app/translations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>

class WindowPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void size_and_place_come_back();
    void a_place_off_every_screen_is_not_used();
    void standard_dialogs_speak_russian();
};

void WindowPlaceTest::size_and_place_come_back() {
    ProgramFolder folder;
    {
        // The inner scope destroys the first run before the second starts, so the size and place
        // found later can only have come through the file.
        auto p = folder.start();
        p.form1->resize(700, 480);
        p.form1->move(20, 30);
        p.form1->N5Click();
    }
    const QString ini = QString::fromUtf8(folder.folder().read("Morvesk.ini"));
    const qsizetype main = ini.indexOf("[Main]"), window = ini.indexOf("[Window]");
    // indexOf gives -1 for a missing section, so both must be found, and [Main] must come first.
    QVERIFY2(main >= 0 && window > main, qPrintable(ini));
    QVERIFY2(ini.mid(window).contains("Width=700") && ini.mid(window).contains("Height=480"), qPrintable(ini));
    // The keys of [Main] stay where they were.
    QVERIFY(ini.indexOf("nado_skvoz") < window && ini.indexOf("persona1") < window);

    auto again = folder.start();
    QCOMPARE(again.form1->size(), QSize(700, 480));
    QCOMPARE(again.form1->pos(), QPoint(20, 30));
}

void WindowPlaceTest::a_place_off_every_screen_is_not_used() {
    ProgramFolder folder;
    // The option in [Main] is there to show that rejecting the place does not discard the rest of
    // the file.
    folder.folder().write("Morvesk.ini", "[Main]\r\nnado_wiki=1\r\n[Window]\r\nLeft=90000\r\nTop=90000\r\n"
                                         "Width=700\r\nHeight=500\r\nMaximized=0\r\n");
    auto p = folder.start();
    const QRect area = p.form1->screen()->availableGeometry();
    QVERIFY(area.intersects(p.form1->frameGeometry()));
    // The saved 700 by 500 is dropped along with the place. The default 900 by 650 is cut to the
    // free screen area but kept at 600 by 400 or more: an area of 800 by 600 gives 800 by 600, one
    // of 500 by 300 gives 600 by 400.
    QCOMPARE(p.form1->size(), QSize(900, 650).boundedTo(area.size()).expandedTo(QSize(600, 400)));
    QVERIFY(p.form1->unit().options().nado_wiki);
}

void WindowPlaceTest::standard_dialogs_speak_russian() {
    // Has to come before the button box is built, because the buttons take their texts on
    // creation.
    QVERIFY2(install_russian_translations(), "Qt's translations (qt6-translations-l10n) are missing");
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
    // translate() returns the source text when it finds no translation, so getting the English
    // words back means that the catalogue lacks them.
    const QString look_in = QCoreApplication::translate("QFileDialog", "Look in:");
    QVERIFY2(look_in != "Look in:", qPrintable(look_in));
}

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
