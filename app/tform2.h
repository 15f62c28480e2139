#pragma once

#include "base/options.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

// One check box of the settings dialog and the option it mirrors.
struct SettingsBox {
    const char* name;     // object name of the check box
    int group;            // 0 "Нумерация", 1 "Что выводить", 2 "Как выводить", 3 "Подробности"
    int x, y, width;      // place inside its group box; all are 17 high
    const char* caption;
    const char* hint;     // tool tip, or nullptr
    bool Options::*option;
};
// The twenty-one check boxes, group by group, each group from top to bottom
// (which is also their tab order).
const std::vector<SettingsBox>& settings_boxes();

// The settings dialog "Настройки": twenty-one boolean options as check boxes in
// four groups. It is modal, disables the main window while shown, and on
// "Сохранить" copies the check boxes into the options in memory; the settings
// file is written only when the main window closes. "Отмена", Esc (with any
// modifier, whatever has the focus) and the close box leave the options as
// they were.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // `options` and `main_window` must outlive the dialog. The dialog has no
    // parent, so that disabling the main window does not disable it.
    TForm2(Options& options, QWidget* main_window);

    // Sets every check box from the options and shows the dialog modally;
    // returns when it has closed.
    void open_settings();

    QCheckBox* box(const char* name) const;

public slots:
    void Button1Click();  // "Сохранить"
    void Button2Click();  // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormActivate();
    void FormClose();
    bool FormKeyDown(QKeyEvent* event);
    void build();

    Options& options_;
    QWidget* main_window_;
    std::vector<QCheckBox*> boxes_;  // in the order of settings_boxes()
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
