/*
 * Shows the program's modal boxes and file dialogs, or plays them back from prepared data. Each
 * entry point first looks at the shared TestState: when it is on, the call is recorded and
 * answered from a queue, otherwise a real Qt dialog runs and blocks until it is closed. Answers
 * and files are taken in the order in which they were queued. set_test_mode replaces the whole
 * state, so it has to be called before answers, files or hooks are set.
 */
#include "app/dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace dialogs {
namespace {

// Answers and files are queues, so a command that asks several questions can have all its replies
// prepared beforehand.
struct TestState {
    bool on = false;
    Recorded recorded;
    std::deque<bool> answers;
    std::deque<std::pair<QString, EncodingChoice>> files;
    std::function<void(const QString&)> question_hook;
    std::function<void(const QString&)> message_hook;
    bool show_messages = false;
};

// One instance serves the whole process and is created on first use.
TestState& state() {
    static TestState s;
    return s;
}

// Boxes carry the program's name as their title, as the shell's own boxes do.
QString box_title() { return QStringLiteral("Тарвенга"); }

void show_box(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, box_title(), text, QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

}  // namespace

// Passes empty details on, so messages and message_details stay the same length and share their
// indexes.
void message(QWidget* owner, const QString& text) { message(owner, text, QString()); }

void message(QWidget* owner, const QString& text, const QString& details) {
    if (state().on) {
        state().recorded.messages.append(text);
        state().recorded.message_details.append(details);
        // The text is already recorded when the hook runs, so the hook can find it in recorded().
        if (state().message_hook) state().message_hook(text);
        if (!state().show_messages) return;
    }
    QMessageBox box(QMessageBox::Information, box_title(), text, QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // Qt's own translation names the box's "Подробности" button.
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

void error(QWidget* owner, const QString& text) {
    if (state().on) {
        state().recorded.errors.append(text);
        return;
    }
    show_box(owner, QMessageBox::Critical, text);
}

bool question(QWidget* owner, const QString& text, bool default_yes) {
    if (state().on) {
        state().recorded.questions.append(text);
        state().recorded.question_defaults.append(default_yes);
        // The hook runs before the queue is read, so it can still add the answer to this very
        // question.
        if (state().question_hook) state().question_hook(text);
        if (state().answers.empty()) return false;
        const bool yes = state().answers.front();
        state().answers.pop_front();
        return yes;
    }
    QMessageBox box(QMessageBox::Question, box_title(), text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(default_yes ? QMessageBox::Yes : QMessageBox::No);
    // Escape and closing the box count as "Нет", even when "Да" is the default button.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

namespace {

// The prepared answer of a file dialog in test mode.
QString next_test_file(const QString& folder, EncodingChoice* encoding) {
    state().recorded.file_dialog_folders.append(folder);
    if (state().files.empty()) return {};
    // Copied rather than bound by reference, because pop_front destroys the queued element while
    // path and choice are still needed.
    const auto [path, choice] = state().files.front();
    state().files.pop_front();
    if (encoding) *encoding = choice;
    return path;
}

}  // namespace

QString gedcom_filters() {
    return QStringLiteral("Файлы GEDCOM (*.ged *.GED *.gedcom);;Все файлы (*)");
}

QString open_file(QWidget* owner, const QString& folder, const QString& filter) {
    if (state().on) {
        state().recorded.file_dialog_filters << filter;
        return next_test_file(folder, nullptr);
    }
    return QFileDialog::getOpenFileName(owner, QString(), folder, filter);
}

// The real dialog writes through encoding without a null check, so callers must pass a valid
// pointer. It is left untouched when the user cancels.
QString open_gedcom_file(QWidget* owner, const QString& folder, const QString& filter, EncodingChoice* encoding) {
    if (state().on) {
        state().recorded.file_dialog_filters << filter;
        return next_test_file(folder, encoding);
    }
    // The platform's own dialog takes no extra controls: Qt's dialog does,
    // below its file type row.
    QFileDialog dialog(owner, QString(), folder, filter);
    // Set before the other properties and before layout() is asked for, since the controls added
    // below need Qt's own widgets.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* choices = new QComboBox(&dialog);
    // Each entry carries its enum value as item data, so the choice read back does not depend on
    // the order of the captions.
    for (const EncodingChoiceInfo& info : encoding_choices())
        choices->addItem(QString::fromUtf8(info.caption), static_cast<int>(info.choice));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Read once before anything is added, so the label and the combo box land in the same new
        // row.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Кодировка:"), &dialog), row, 0);
        grid->addWidget(choices, row, 1);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    *encoding = static_cast<EncodingChoice>(choices->currentData().toInt());
    return dialog.selectedFiles().first();
}

QString save_file(QWidget* owner, const QString& folder, const QString& filters,
                  const std::function<QString(const QString&)>& extension_of_filter) {
    // Test mode returns the prepared path as it is: no extension is added and the filters are not
    // recorded.
    if (state().on) return next_test_file(folder, nullptr);
    QString chosen_filter;
    QString path = QFileDialog::getSaveFileName(owner, QString(), folder, filters, &chosen_filter);
    // The callback returns the extension without its dot: "report" with "rtf" becomes
    // "report.rtf". A name that already has a suffix keeps it, whatever filter was chosen.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension_of_filter(chosen_filter);
    return path;
}

void set_test_mode(bool on) {
    state() = TestState{};
    state().on = on;
}

// Refers to the live record: later calls keep adding to it, and set_test_mode empties it.
Recorded& recorded() { return state().recorded; }
void set_next_answer(bool yes) { state().answers.push_back(yes); }
void set_next_file(const QString& path, EncodingChoice encoding) { state().files.emplace_back(path, encoding); }
void set_question_hook(std::function<void(const QString&)> hook) {
    state().question_hook = std::move(hook);
}
void set_message_hook(std::function<void(const QString&)> hook) { state().message_hook = std::move(hook); }
void show_messages_in_test_mode(bool on) { state().show_messages = on; }

}  // namespace dialogs
