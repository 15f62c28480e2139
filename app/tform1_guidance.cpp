// The parts of the main window that guide the user instead of leaving a dead
// end: the start page, the questions asked before data is created or
// replaced, and Esc in the person chooser.

#include "app/dialogs.h"
#include "app/report_view.h"
#include "app/start_page.h"
#include "app/tform1.h"
#include "base/russian_plural.h"

#include <QDir>
#include <QFileInfo>
#include "app/chooser_panel.h"

namespace {

constexpr const char* kSampleTree = "semya.ged";

}  // namespace

// The start page fills the empty area whenever neither a report nor the
// chooser is shown. Its figures are read only between commands, never under
// a running import or report.
void TForm1::update_start_page() {
    const bool empty_area = !redt1->isVisibleTo(this) && !pnl1->isVisibleTo(this);
    start_page_->setVisible(empty_area);
    update_save_as();
    create_database_->setEnabled(!QFileInfo::exists(unit_->database_path()));
    if (!empty_area || unit_->busy()) return;
    qint64 persons = -1;
    QString notice;
    try {
        persons = unit_->stored_person_count().value_or(-1);
        notice = unit_->old_database_notice();
    } catch (...) {
        persons = -1;
    }
    const QString sample = QString::fromLatin1(kSampleTree);
    const bool has_sample = QFileInfo(QDir(unit_->program_dir()).filePath(sample)).isFile();
    start_page_->show_state(persons, has_sample ? sample : QString(), notice);
}

// Without a database in the program folder the window offers to create an
// empty one; declined, the connection fails with its own message, which names
// «Файл» / «Создать базу», the command that creates it later.
void TForm1::offer_new_database() {
    const QString path = unit_->database_path();
    if (QFileInfo::exists(path)) return;
    if (!dialogs::question(this, QStringLiteral("В папке нет базы Gedcom.mdb. Создать пустую базу?"), true))
        return;
    unit_->create_database();
}

// «Файл» / «Создать базу»: an empty database where none is, opened at once so
// that the next import fills it. Enabled only while Gedcom.mdb is missing.
void TForm1::create_database_click() {
    run([this] {
        unit_->create_database();
        unit_->reopen_database();
        set_status(QStringLiteral(" Создана пустая база %1.")
                       .arg(QDir::toNativeSeparators(unit_->database_path())));
    });
}

// The messages of the core tell how to create a missing database with the
// command line; the window user has a menu command for it instead.
QString TForm1::window_wording(QString text) {
    static const QString cli = QStringLiteral("«tarvenga-cli init» в папке программы");
    static const QString cli_short = QStringLiteral("«tarvenga-cli init»");
    static const QString menu = QStringLiteral("«Файл» / «Создать базу»");
    text.replace(cli, menu);
    text.replace(cli_short, menu);
    return text;
}

// An import replaces every person of the database: asked first, "Нет" by default.
bool TForm1::confirm_replace(const QString& ged_path) {
    if (!unit_->database_open()) return true;  // the import reports the closed database
    // A missing file or one that is not a regular file is refused by the
    // import itself, with its reason, before anything is replaced.
    if (!QFileInfo(ged_path).isFile()) return true;
    const qint64 persons = unit_->stored_person_count().value_or(0);
    if (persons == 0) return true;
    const QString text = QStringLiteral("В базе %1. Заменить их персонами из файла «%2»?")
                             .arg(count_text(persons, kPersonNoun))
                             .arg(QFileInfo(ged_path).fileName());
    return dialogs::question(this, text, false);
}

// Called by the chooser commands before the chooser clears the view. A
// chooser opened over another chooser keeps what was shown before the first.
void TForm1::remember_view_for_chooser() {
    if (pnl1->isVisibleTo(this)) return;
    before_chooser_.document = unit_->document().content();
    before_chooser_.report_shown = redt1->isVisibleTo(this);
}

// Esc in the chooser: the chooser goes, its tables close, and the report that
// was shown before it (or the start page) comes back.
void TForm1::escape_chooser() {
    pnl1->hide();
    unit_->close_tables();
    unit_->document().restore(std::move(before_chooser_.document));
    redt1->setVisible(before_chooser_.report_shown);
    before_chooser_ = ViewBeforeChooser{};
    set_status(unit_->about_line());
    update_start_page();
}
