// "Файл" / "Сохранить как…": the report or surname list in the view, saved
// under a name and in a format of the user's choice. out.rtf is untouched.

#include "app/dialogs.h"
#include "app/report_view.h"
#include "app/tform1.h"
#include "export/document_export.h"

#include <QAction>
#include <QFileInfo>

namespace {
const QString kSaving = QStringLiteral(" Ждите! Выполняется сохранение отчёта!");
}  // namespace

void TForm1::save_as_click() {
    run([this] {
        if (unit_->document().paragraphs().empty()) return;
        const QString folder = save_folder_.isEmpty() ? unit_->program_dir() : save_folder_;
        QString path = dialogs::save_file(this, folder, document_export::dialog_filters(),
                                          &document_export::extension_of_filter);
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".rtf");
        save_folder_ = QFileInfo(path).absolutePath();
        // A PDF of a large register takes a while: the status line, the
        // menu lock, the progress bar and its "Отмена" as for a report (a
        // failure or a cancel puts the menus back through the runner).
        set_status(kSaving);
        enable_menus(false);
        const auto at_rest = unit_->database_at_rest();
        document_export::save_as(unit_->document(), path, this);
        enable_menus(true);
        set_status(unit_->about_line());
    });
}

// Only a shown report or list can be saved.
void TForm1::update_save_as() {
    if (save_as_)
        save_as_->setEnabled(redt1->isVisibleTo(this) && !unit_->document().paragraphs().empty());
}
