// Pictures of the window for a person to look at: run under a virtual display
// with TARVENGA_SCREENSHOT_DIR set (and QT_QPA_PLATFORM=xcb); skipped otherwise.

#include "gui/gui_fixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace {

QString shot_dir() { return qEnvironmentVariable("TARVENGA_SCREENSHOT_DIR"); }

void shoot(const QString& name) {
    QTest::qWait(300);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(screen.save(QDir(shot_dir()).filePath(name)));
}

}  // namespace

class ScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void pictures();
};

void ScreenshotsTest::pictures() {
    if (shot_dir().isEmpty()) QSKIP("TARVENGA_SCREENSHOT_DIR not set");
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    w.move(10, 10);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    folder.folder().write("semya.ged", folder.folder().read(test_data("sample/semya.ged")));
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    shoot("start.png");  // the start page, with the persons counted

    // The menu "Выгрузить" with its submenus open.
    auto* N2 = child<QMenu>(&w, "N2");
    auto* mniN8 = child<QMenu>(&w, "mniN8");
    auto* mniN9 = child<QMenu>(&w, "mniN9");
    w.menuBar()->setActiveAction(N2->menuAction());
    QTest::qWait(200);
    N2->setActiveAction(mniN8->menuAction());
    mniN8->popup(N2->geometry().topRight() + QPoint(0, N2->actionGeometry(mniN8->menuAction()).top()));
    QTest::qWait(200);
    mniN8->setActiveAction(mniN9->menuAction());
    mniN9->popup(mniN8->geometry().topRight());
    shoot("menu.png");
    mniN9->close();
    mniN8->close();
    N2->close();

    // The settings dialog.
    QTimer::singleShot(0, [&] {
        p.form2->move(200, 60);
        shoot("settings.png");
        p.form2->reject();
    });
    w.N14Click();

    // The chooser of "Восходящей росписи" after a search, its list dropped down.
    w.mniN10Click();
    auto* search = child<QLineEdit>(&w, "lbledt1");
    for (QChar ch : QStringLiteral("иванов"))
        QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    shoot("chooser.png");
    child<QComboBox>(&w, "dblkcbb1")->showPopup();
    shoot("chooser_list.png");
    child<QComboBox>(&w, "dblkcbb1")->hidePopup();

    // The description of all persons in the report view.
    w.N3Click();
    shoot("report.png");
}

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
