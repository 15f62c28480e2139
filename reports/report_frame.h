#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

struct ReportContext;

// What all reports share: wiki framing, generation headers, closing lines and
// the delivery of the saved report.
namespace report_frame {

// `{| class="wikitable" border=1` and the title row "!" + title.
void write_wiki_opening(ReportContext& u, const QString& title);
// The title paragraph of the book's look (`nado_kniga`), outside the wiki
// form, whose table has a title row of its own: "Описание всех персон",
// "Нисходящая роспись: потомки Меншикова Александра Даниловича".
void write_book_title(ReportContext& u, const QString& title);
// The header of generation `n` in the form the options ask for (may write
// nothing); with the book's look a heading "Поколение n".
void write_generation_header(ReportContext& u, qint32 n);
// The closing lines with `person_count` and the current date and time.
void write_closing(ReportContext& u);
// Saves out.rtf, runs `after_save` (a register commits its codes there), shows
// the completion status, opens the file or shows the message, then the idle
// status line. A `notice` (may be empty) follows the status and the message,
// or is a message of its own when the file is opened instead. Throws
// FileError when saving fails; nothing after the save runs then.
void deliver_report(ReportContext& u, const QString& status_text, const QString& message_text,
                    const std::function<void()>& after_save = {}, const QString& notice = {});
// Short date, one space, long time, in the user's locale (Russian for C/POSIX).
QString closing_timestamp(const QDateTime& when);
// The same in `locale`. The long time is taken without its time-zone part, as
// desktop systems show a long time (05.03.2016 14:07:09 in Russian); the C
// locale, which has no format of its own for people, gets the Russian one.
QString closing_timestamp(const QDateTime& when, const QLocale& locale);

// The clock of the closing date line: the local time of the system unless a
// test has put in another one (an empty function puts the system clock back).
using Clock = std::function<QDateTime()>;
void set_clock(Clock clock);
QDateTime now();

}  // namespace report_frame
