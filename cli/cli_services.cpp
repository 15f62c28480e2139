/*
 * Puts status, progress, messages and questions on standard error, in a live or a plain mode fixed
 * at construction. In live mode set_status and show_progress store the new state, and paint_status
 * builds the line from it once the repaint interval has passed; process_messages catches up with
 * an update that came too early. Messages, errors and questions call end_progress first, so that
 * they do not land on the live line.
 */
#include "cli/cli_services.h"

#include "cli/messages.h"
#include "cli/terminal.h"

namespace {
constexpr qint64 kRepaintMs = 100;
constexpr qint64 kPlainCountMs = 3000;
constexpr qsizetype kLineWidth = 79;

// A status text fit for one terminal line (texts begin with a blank).
QString one_line(const QString& text) {
    QString t = text.trimmed();
    // A line break inside the text would move the cursor to another row, and the next repaint
    // could not overwrite the old one.
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t.size() > kLineWidth ? t.left(kLineWidth - 1) + u'…' : t;
}

// A status text without the running number at its end: the phase it names.
QString phase_of(const QString& text) {
    // "Ждите! 120" and "Ждите! 240" both give "Ждите!", so a growing count is not taken for a new
    // phase.
    QString t = text.trimmed();
    while (!t.isEmpty() && (t.back().isDigit() || t.back() == u' ')) t.chop(1);
    return t;
}

bool is_yes(const QString& answer) {
    const QString a = answer.toLower();
    return a == u"y" || a == u"yes" || a == u"д" || a == u"да";
}
}  // namespace

CliServices::CliServices(bool assume_yes, QString idle_status)
    : assume_yes_(assume_yes), idle_status_(std::move(idle_status)), live_(is_terminal(Stream::err)) {
    since_paint_.start();
    since_plain_.start();
}

void CliServices::set_status(const QString& text) {
    // Must run before status_ is overwritten. A new phase drops the progress of the old one; a
    // mere change of number keeps it.
    if (phase_of(text) != phase_of(status_)) total_ = -1;
    status_ = text;
    if (text != idle_status_) last_busy_status_ = text;
    painted_ = false;
    if (!live_) print_plain_status(text);
    else if (since_paint_.elapsed() >= kRepaintMs) paint_status();
}

void CliServices::print_plain_status(const QString& text) {
    // Only what a running command says ("Ждите! ..."); what a finished one
    // says comes again in its message.
    const QString phase = phase_of(text);
    if (!phase.startsWith(QStringLiteral("Ждите")) || phase == plain_phase_) return;
    plain_phase_ = phase;
    plain_tenth_ = 0;
    since_plain_.restart();
    write_err(one_line(text) + u'\n');
}

void CliServices::show_progress(qint64 done, qint64 total) {
    done_ = done;
    total_ = total;
    if (live_) {
        painted_ = false;
        if (since_paint_.elapsed() >= kRepaintMs) paint_status();
        return;
    }
    if (total > 0) {
        // 90 of 200 gives tenth 4, printed only if 4 was not yet reached. Tenth 0 is never
        // printed, since plain_tenth_ starts at 0.
        const qint64 tenth = done * 10 / total;
        if (tenth <= plain_tenth_) return;
        plain_tenth_ = tenth;
    } else if (since_plain_.elapsed() < kPlainCountMs) {
        return;
    }
    since_plain_.restart();
    write_err(one_line(status_) + progress_suffix() + u'\n');
}

// " 45%" for a share, " (123)" for a count that the status text does not show.
QString CliServices::progress_suffix() const {
    if (total_ > 0) return QStringLiteral(" %1%").arg(done_ * 100 / total_);
    // A total of 0 marks a running count; "Ждите! 120" with 120 done gets no suffix.
    if (total_ == 0 && !status_.trimmed().endsWith(QString::number(done_)))
        return QStringLiteral(" (%1)").arg(done_);
    return {};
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
    // The return goes back to the line's start and the escape sequence erases what a longer
    // earlier text left behind.
    write_err(u'\r' + one_line(status_) + progress_suffix() + QStringLiteral("\x1b[K"));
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
    // --yes is tested before the terminal, so it also works when input is redirected.
    if (assume_yes_) return true;
    if (!is_terminal(Stream::in)) {
        question_refused_ = true;
        write_err(cli_text::prefix() + cli_text::no_terminal().arg(text) + u'\n');
        return false;
    }
    write_err(text + cli_text::yes_no_hint());
    QString answer;
    // A failed read counts as No, like any answer is_yes does not know.
    const bool yes = read_line(&answer) && is_yes(answer);
    question_declined_ = !yes;
    return yes;
}

void CliServices::open_with_associated_program(const QString& path) {
    end_progress();
    write_err(cli_text::report_saved().arg(path) + u'\n');
}
