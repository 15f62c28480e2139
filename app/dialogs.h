#pragma once

#include "gedcom/encoding.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

// The modal boxes and the file-open dialog of the window program, behind one
// seam so that window tests can answer them without a user: in test mode no
// box is shown, its text is recorded, and questions and file dialogs take the
// prepared answers (like a pre-answered message box).
namespace dialogs {

// Message box with one OK button.
void message(QWidget* owner, const QString& text);
// Message box with one OK button and `details` behind its "Подробности"
// button (none when empty).
void message(QWidget* owner, const QString& text, const QString& details);
// Error box of a failed command.
void error(QWidget* owner, const QString& text);
// Yes/No question with the buttons "Да" and "Нет"; true only for "Да".
// `default_yes` says which button Enter presses: questions whose "Да" cannot
// be undone (replacing or deleting data) have "Нет" as their default.
bool question(QWidget* owner, const QString& text, bool default_yes = true);
// The name filters of the import's file dialog: GEDCOM files whatever the
// case of their extension, and every file.
QString gedcom_filters();
// File-open dialog starting in `folder` with the name filters `filter`; an empty text
// when the user cancels.
QString open_file(QWidget* owner, const QString& folder, const QString& filter);
// The file-open dialog of the import: as open_file, with a choice of the
// file's encoding beside it ("Автоматически" first). `*encoding` receives
// the choice when a file is chosen.
QString open_gedcom_file(QWidget* owner, const QString& folder, const QString& filter, EncodingChoice* encoding);
// File-save dialog starting in `folder` with `filters` ("A (*.a);;B (*.b)");
// the chosen name, with the extension of the chosen filter added when the
// name has none; an empty text when the user cancels.
QString save_file(QWidget* owner, const QString& folder, const QString& filters,
                  const std::function<QString(const QString&)>& extension_of_filter);

// --- test seam ---
struct Recorded {
    QStringList messages;
    QStringList message_details;  // per message: its details, empty for none
    QStringList errors;
    QStringList questions;
    QList<bool> question_defaults;   // per question: true when "Да" was the default
    QStringList file_dialog_folders;
    QStringList file_dialog_filters;
};
// Switches test mode on (boxes are recorded, never shown) or off.
void set_test_mode(bool on);
Recorded& recorded();
// The answer of the next question (default in test mode: "Нет").
void set_next_answer(bool yes);
// The file the next file dialog (open or save) returns (empty: the user cancels),
// and the encoding the next import dialog returns with it.
void set_next_file(const QString& path, EncodingChoice encoding = EncodingChoice::Auto);
// Called with the text of every question asked in test mode, before it is
// answered: lets a test act while the asking command is still running.
void set_question_hook(std::function<void(const QString&)> hook);
// The same for every message box, called when the box would open.
void set_message_hook(std::function<void(const QString&)> hook);
// Message boxes are recorded and also shown (pictures of the program).
void show_messages_in_test_mode(bool on);

}  // namespace dialogs
