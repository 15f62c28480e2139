#pragma once

#include "app/window_services.h"

#include <QStringList>

// Window services of the benchmarks: no window, nothing shown. Questions are
// answered Yes; messages and errors are kept for the summary line. Status
// texts are only counted, so that the figures measure the core's own work.
class BenchServices : public WindowServices {
public:
    void set_status(const QString&) override { ++status_calls; }
    void show_message(const QString& text) override { messages.append(text); }
    void show_error(const QString& text) override { errors.append(text); }
    bool ask_yes_no(const QString&) override { return true; }
    void process_messages() override { ++process_calls; }
    void enable_menus(bool) override {}
    void enable_window(bool) override {}
    void show_report_view(bool) override {}
    void show_chooser(bool) override {}
    void setup_chooser(int, bool) override {}
    void set_chooser_key(qint32 n) override { key_ = n; }
    qint32 chooser_key() const override { return key_; }
    void open_with_associated_program(const QString&) override {}

    QStringList messages;
    QStringList errors;
    qint64 status_calls = 0;
    qint64 process_calls = 0;

private:
    qint32 key_ = 0;
};
