#pragma once

#include "base/window_services.h"

#include <QElapsedTimer>
#include <QString>

// Window services of tarvenga-cli. Status texts and progress become one live
// line on standard error when that is a terminal, redrawn in place at most
// every 100 ms; otherwise (a log, a pipe) they are printed as plain lines:
// each new status once, and its progress at every tenth of the way (or every
// few seconds for a running count). Message and error boxes are printed to
// standard error, so standard output holds only results. Yes/No questions take the
// answer of --yes, else ask on the terminal; with neither they are refused.
class CliServices : public WindowServices {
public:
    CliServices(bool assume_yes, QString idle_status);

    void set_status(const QString& text) override;
    void show_message(const QString& text) override;
    void show_error(const QString& text) override;
    bool ask_yes_no(const QString& text) override;
    void process_messages() override;
    void show_progress(qint64 done, qint64 total) override;
    // There is no desktop to open the report with: the file is named instead.
    void open_with_associated_program(const QString& path) override;

    // Clears the live progress line; call before printing results.
    void end_progress();

    // The last status text other than the idle one (what a command said last).
    const QString& last_busy_status() const { return last_busy_status_; }
    // True when a question could not be asked (no terminal, no --yes).
    bool question_refused() const { return question_refused_; }
    // True when the user answered a question with No.
    bool question_declined() const { return question_declined_; }
    // True when an error box was shown.
    bool error_shown() const { return error_shown_; }

private:
    void paint_status();
    void print_plain_status(const QString& text);
    QString progress_suffix() const;

    const bool assume_yes_;
    const QString idle_status_;
    const bool live_;
    QString status_;
    QString last_busy_status_;
    bool painted_ = true;
    bool line_shown_ = false;
    QElapsedTimer since_paint_;
    qint64 done_ = 0;
    qint64 total_ = -1;            // -1: no progress for this status
    QString plain_phase_;          // the status text last printed as a plain line
    qint64 plain_tenth_ = 0;       // the tenth of the way last printed
    QElapsedTimer since_plain_;
    bool question_refused_ = false;
    bool question_declined_ = false;
    bool error_shown_ = false;
};
