#include "app/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace dialogs {
namespace {

struct TestState {
    bool on = false;
    Recorded recorded;
    std::deque<bool> answers;
    std::deque<QString> files;
    std::function<void(const QString&)> question_hook;
};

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

void message(QWidget* owner, const QString& text) {
    if (state().on) {
        state().recorded.messages.append(text);
        return;
    }
    show_box(owner, QMessageBox::Information, text);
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
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString open_file(QWidget* owner, const QString& folder, const QString& filter) {
    if (state().on) {
        state().recorded.file_dialog_folders.append(folder);
        if (state().files.empty()) return {};
        const QString path = state().files.front();
        state().files.pop_front();
        return path;
    }
    // Only the filter's name is shown ("GED"), not its pattern.
    return QFileDialog::getOpenFileName(owner, QString(), folder, filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

QString save_file(QWidget* owner, const QString& folder, const QString& filters,
                  const std::function<QString(const QString&)>& extension_of_filter) {
    if (state().on) {
        state().recorded.file_dialog_folders.append(folder);
        if (state().files.empty()) return {};
        const QString path = state().files.front();
        state().files.pop_front();
        return path;
    }
    QString chosen_filter;
    QString path = QFileDialog::getSaveFileName(owner, QString(), folder, filters, &chosen_filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension_of_filter(chosen_filter);
    return path;
}

void set_test_mode(bool on) {
    state() = TestState{};
    state().on = on;
}

Recorded& recorded() { return state().recorded; }
void set_next_answer(bool yes) { state().answers.push_back(yes); }
void set_next_file(const QString& path) { state().files.push_back(path); }
void set_question_hook(std::function<void(const QString&)> hook) {
    state().question_hook = std::move(hook);
}

}  // namespace dialogs
