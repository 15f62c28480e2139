#pragma once

#include "base/window_services.h"

#include <QElapsedTimer>
#include <QStringList>
#include <vector>

// Window services of the benchmarks: no window, nothing shown. Questions are
// answered Yes; messages and errors are kept for the summary line. Status
// texts are only counted, so that the figures measure the core's own work.
// The moments the menus go off and on again (a report's start and the end of
// its walk) are noted, to split a step's time into phases.
class BenchServices : public WindowServices {
public:
    void set_status(const QString&) override { ++status_calls; }
    void show_message(const QString& text) override { messages.append(text); }
    void show_error(const QString& text) override { errors.append(text); }
    bool ask_yes_no(const QString&) override { return true; }
    void process_messages() override { ++process_calls; }
    void enable_menus(bool on) override {
        if (clock) menu_marks.push_back({on, clock->elapsed() / 1000.0});
    }
    void open_with_associated_program(const QString&) override {}

    QStringList messages;
    QStringList errors;
    qint64 status_calls = 0;
    qint64 process_calls = 0;
    const QElapsedTimer* clock = nullptr;
    struct Mark {
        bool menus_on;
        double at_s;
    };
    std::vector<Mark> menu_marks;
};
