/*
 * Writes the parts that surround a report's entries into the context's document and then hands the
 * finished report to the user. The options in the context choose between wiki table rows, headings
 * in the book's look and plain paragraphs. The closing lines take their time from a replaceable
 * clock held in this unit. Delivery comes last, since it saves the document as it stands at that
 * moment.
 */
#include "reports/report_frame.h"

#include "document/rtf_writer.h"
#include "reports/phrases.h"
#include "reports/report_context.h"
#include "reports/report_index.h"

namespace report_frame {

namespace {

// A function-local static is built on first use, so the clock can be set or read even during
// static initialisation. It starts empty, which now() checks because calling an empty
// std::function throws.
Clock& clock_slot() {
    static Clock clock;
    return clock;
}

// A time format without its time-zone fields ("t" outside quoted literals) and
// the blanks or brackets that only framed them.
QString without_time_zone(const QString& format) {
    // For example "HH:mm:ss (t)" becomes "HH:mm:ss ()", then loses the empty brackets and the
    // trailing blank to give "HH:mm:ss". A doubled quote flips the flag twice and so leaves it
    // unchanged.
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    out.replace(QStringLiteral("()"), QString());
    return out.simplified();
}

}  // namespace

void set_clock(Clock clock) { clock_slot() = std::move(clock); }

QDateTime now() { return clock_slot() ? clock_slot()() : QDateTime::currentDateTime(); }

QString closing_timestamp(const QDateTime& when, const QLocale& locale) {
    if (locale.language() == QLocale::C) return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat)) + u' ' +
           locale.toString(when.time(), without_time_zone(locale.timeFormat(QLocale::LongFormat)));
}

QString closing_timestamp(const QDateTime& when) { return closing_timestamp(when, QLocale::system()); }

void write_wiki_opening(ReportContext& u, const QString& title) {
    u.document.add_paragraph(phrases::kWikiOpening);
    u.document.add_paragraph(phrases::kWikiTitleMark + title);
}

void write_generation_header(ReportContext& u, qint32 n) {
    // Done before the options are looked at: entry_key() may build keys from this number even when
    // no header is written.
    if (u.index) u.index->set_generation(n);
    if (u.options.nado_wiki) {
        u.document.add_paragraph(phrases::kWikiRow);
        u.document.add_paragraph(phrases::kGenerationWiki + QString::number(n));
    } else if (u.options.nado_kol && u.options.nado_kniga) {
        u.document.add_styled_paragraph(phrases::kGenerationHeading + QString::number(n), ParagraphStyle::heading1,
                                        MarkKind::generation);
    } else if (u.options.nado_kol) {
        u.document.add_paragraph(phrases::kGenerationPlain + QString::number(n), Mark{MarkKind::generation});
    }
}

void write_book_title(ReportContext& u, const QString& title) {
    if (u.options.nado_kniga && !u.options.nado_wiki) u.document.add_styled_paragraph(title, ParagraphStyle::title, MarkKind::title);
}

void write_closing(ReportContext& u) {
    const QString count = phrases::kCountLine + QString::number(u.person_count) + u'.';
    const QString date = phrases::kDateLine + closing_timestamp(now()) + u'.';
    ReportDocument& doc = u.document;
    if (u.options.nado_wiki) {
        doc.add_paragraph(phrases::kWikiRow);
        doc.add_paragraph(phrases::kWikiCell + count);
        doc.add_paragraph(phrases::kWikiRow);
        doc.add_paragraph(phrases::kWikiCell + date);
        doc.add_paragraph(phrases::kWikiEnd);
    } else {
        doc.add_paragraph(QString());
        doc.add_paragraph(u' ' + count);
        doc.add_paragraph(u' ' + date);
    }
}

void deliver_report(ReportContext& u, const QString& status_text, const QString& message_text,
                    const std::function<void()>& after_save, const QString& notice) {
    const QString path = u.report_path();
    save_rtf(u.document, path);
    if (after_save) after_save();
    // By now the file is saved and `after_save` has run, so an empty report still leaves both
    // results behind; only the opening, the given texts and the notice are dropped.
    if (u.person_count == 0) {
        u.ui.show_message(phrases::kNobodyInReport);
        u.ui.set_status(u.about_line);
        return;
    }
    if (notice.isEmpty()) {
        u.ui.set_status(status_text);
        if (u.options.nado_vnesh)
            u.ui.open_with_associated_program(path);
        else
            u.ui.show_message(message_text);
    } else {
        u.ui.set_status(status_text + u' ' + notice);
        if (u.options.nado_vnesh) {
            u.ui.open_with_associated_program(path);
            u.ui.show_message(notice);
        } else {
            u.ui.show_message(message_text + u'\n' + notice);
        }
    }
    // The completion status lasts only until the open or message call returns.
    u.ui.set_status(u.about_line);
}

}  // namespace report_frame
