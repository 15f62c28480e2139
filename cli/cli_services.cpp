#include "cli/cli_services.h"

#include "cli/messages.h"
#include "cli/terminal.h"

namespace {
constexpr qint64 kRepaintMs = 100;
constexpr qsizetype kLineWidth = 79;

// A status text fit for one terminal line (texts begin with a blank).
QString one_line(const QString& text) {
    QString t = text.trimmed();
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t.size() > kLineWidth ? t.left(kLineWidth - 1) + u'…' : t;
}

bool is_yes(const QString& answer) {
    const QString a = answer.toLower();
    return a == u"y" || a == u"yes" || a == u"д" || a == u"да";
}
}  // namespace

CliServices::CliServices(bool assume_yes, QString idle_status)
    : assume_yes_(assume_yes), idle_status_(std::move(idle_status)), live_(is_terminal(Stream::err)) {
    since_paint_.start();
}

void CliServices::set_status(const QString& text) {
    status_ = text;
    if (text != idle_status_) last_busy_status_ = text;
    painted_ = false;
    if (live_ && since_paint_.elapsed() >= kRepaintMs) paint_status();
}

void CliServices::process_messages() {
    if (live_ && !painted_ && since_paint_.elapsed() >= kRepaintMs) paint_status();
}

void CliServices::paint_status() {
    painted_ = true;
    since_paint_.restart();
    if (status_ == idle_status_ || status_.trimmed().isEmpty()) {
        end_progress();
        return;
    }
    write_err(u'\r' + one_line(status_) + QStringLiteral("\x1b[K"));
    line_shown_ = true;
}

void CliServices::end_progress() {
    if (!line_shown_) return;
    write_err(QStringLiteral("\r\x1b[K"));
    line_shown_ = false;
}

void CliServices::show_message(const QString& text) {
    end_progress();
    write_err(text + u'\n');
}

void CliServices::show_error(const QString& text) {
    end_progress();
    error_shown_ = true;
    write_err(cli_text::prefix() + text + u'\n');
}

bool CliServices::ask_yes_no(const QString& text) {
    end_progress();
    if (assume_yes_) return true;
    if (!is_terminal(Stream::in)) {
        question_refused_ = true;
        write_err(cli_text::prefix() + cli_text::no_terminal().arg(text) + u'\n');
        return false;
    }
    write_err(text + cli_text::yes_no_hint());
    QString answer;
    const bool yes = read_line(&answer) && is_yes(answer);
    question_declined_ = !yes;
    return yes;
}

void CliServices::open_with_associated_program(const QString& path) {
    end_progress();
    write_err(cli_text::report_saved().arg(path) + u'\n');
}
