// Pictures of the window for a person to look at: run under a virtual display
// with TARVENGA_SCREENSHOT_DIR set (and QT_QPA_PLATFORM=xcb); skipped otherwise.

#include "gui/gui_fixture.h"

#include "app/help_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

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

    // The import's result box, as a user sees it: a file with a damaged byte
    // and a stray Ctrl-Z, its warnings shown behind "Подробности".
    QByteArray damaged = folder.folder().read(test_data("sample/semya.ged"));
    damaged.replace("0 TRLR", "0 @N900@ NOTE \xFF\n\x1A" "0 TRLR");
    dialogs::set_next_file(folder.folder().write("повреждённый.ged", damaged));
    dialogs::show_messages_in_test_mode(true);
    std::function<void()> shoot_box = [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            QTimer::singleShot(50, shoot_box);
            return;
        }
        box->move(160, 160);
        shoot("import_result.png");
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text().contains(QStringLiteral("Подробн")) || b->text().contains(QStringLiteral("Details"))) b->click();
        shoot("import_result_details.png");
        box->close();
    };
    QTimer::singleShot(50, shoot_box);
    w.N7Click();
    dialogs::show_messages_in_test_mode(false);
    shoot("start.png");  // the start page, with the persons counted

    // The help window at its contents and a search.
    w.N10Click();
    HelpWindow* help = w.help_window();
    help->move(60, 40);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    shoot("help.png");
    QTest::keyClick(help->browser(), Qt::Key_F, Qt::ControlModifier);
    help->findChild<QLineEdit*>("help_search")->insert(QStringLiteral("поколение"));
    QTest::keyClick(help->findChild<QLineEdit*>("help_search"), Qt::Key_Return);
    shoot("help_search.png");
    help->close();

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

    // A register from a database the program may not write: the status line
    // says that the register's codes stayed in memory.
    QFile::setPermissions(folder.folder().file("Gedcom.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    w.unit().reopen_database();
    w.N4Click();
    w.lbledt1Change(QStringLiteral("1"));
    w.btn1Click();
    shoot("read_only_status.png");
}

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
