#pragma once

#include "base/window_services.h"

#include <QString>
#include <QStringList>
#include <deque>

// Window services without a window: records what the core asked for and
// answers questions from a queue of prepared answers (default: Yes).
class FakeServices : public WindowServices {
public:
    void set_status(const QString& text) override;
    void show_message(const QString& text) override;
    void show_error(const QString& text) override;
    bool ask_yes_no(const QString& text) override;
    void process_messages() override { ++process_calls; }
    void enable_menus(bool on) override;
    void enable_window(bool on) override;
    void show_report_view(bool visible) override { report_view_visible = visible; }
    void show_chooser(bool visible) override { chooser_visible = visible; }
    void setup_chooser(ReportKind kind) override { chooser_kind = kind; }
    void set_chooser_key(qint32 n) override { key = n; }
    qint32 chooser_key() const override { return key; }
    void open_with_associated_program(const QString& path) override { opened.append(path); }
    // "Отмена" is pressed once the command has asked `cancel_after` times.
    bool cancel_requested() override { return cancel_after >= 0 && ++cancel_checks > cancel_after; }

    std::deque<bool> answers;   // next answers of ask_yes_no
    QStringList statuses;       // every status text, in order
    QString status;             // the last one
    QStringList messages;       // message boxes
    QStringList errors;         // error boxes
    QStringList questions;
    QStringList menu_calls;     // "off"/"on" per enable_menus call
    QStringList window_calls;   // "off"/"on" per enable_window call
    QStringList opened;
    int process_calls = 0;
    bool report_view_visible = false;
    bool chooser_visible = false;
    ReportKind chooser_kind = ReportKind::None;
    qint32 key = 0;
    int cancel_after = -1;      // -1: never
    int cancel_checks = 0;
};
