#pragma once

// What the window tests share: a program folder with an empty database that
// is the current directory while the test runs, and the dialog seam in test
// mode so that no box waits for a user.

#include "app/dialogs.h"
#include "base/options.h"
#include "app/tform1.h"
#include "app/tform2.h"
#include "store/database.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <memory>

class ProgramFolder {
public:
    explicit ProgramFolder(bool with_database = true) : previous_(QDir::currentPath()) {
        if (with_database) {
            Database creator;
            creator.create_new(folder_.file(QStringLiteral("Gedcom.mdb")));
        }
        QDir::setCurrent(folder_.path());
        dialogs::set_test_mode(true);
    }
    ~ProgramFolder() {
        QDir::setCurrent(previous_);
        dialogs::set_test_mode(false);
    }
    const TempFolder& folder() const { return folder_; }
    QString file(const QString& name) const { return folder_.file(name); }

    // Runs SQL on the database of the folder through a connection of its own.
    void exec(const QString& sql) const {
        Database db;
        db.open_existing(file(QStringLiteral("Gedcom.mdb")));
        db.exec(sql);
    }
    // The first column of the first row of a query, through a connection of its own.
    QVariant value(const QString& sql) const {
        Database db;
        db.open_existing(file(QStringLiteral("Gedcom.mdb")));
        auto statement = db.prepare(sql);
        return statement->step() ? statement->column(0) : QVariant();
    }

    // The main window as the program starts it, shown and activated once.
    struct Program {
        std::unique_ptr<TForm1> form1;
        std::unique_ptr<TForm2> form2;
    };
    Program start() const {
        Program p;
        p.form1 = std::make_unique<TForm1>();
        p.form2 = std::make_unique<TForm2>(p.form1->unit().options(), p.form1.get());
        p.form1->set_settings_dialog(p.form2.get());
        p.form1->show();
        p.form1->activateWindow();
        QCoreApplication::processEvents();
        p.form1->FormActivate();
        return p;
    }

private:
    QString previous_;
    TempFolder folder_;
};

// One key of the settings file as written, or an empty text.
inline QString ini_value(const QString& ini_path, const QString& key) {
    QSettings ini(ini_path, QSettings::IniFormat);
    return ini.value(QStringLiteral("Main/") + key).toString();
}

template <typename T>
T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}
