/*
 * Checks how GEDCOM date values become a text for display (dates), a text for sorting (dates2) and
 * a calendar date. Tables of expected texts go through check(), which runs both text functions on
 * one input. The sort text is in turn what read_sort_date reads, so later tests chain the two and
 * hold the direct route, sort_date, to the same answer. That comparison also takes DATE lines from
 * the .ged files in a folder fixed at build time, so its extent depends on what lies there.
 */
#include "base/dates.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The sort text is not just the display text without its words. A range keeps its first date
// alone: BET 1900 AND 1910 shows both years but sorts as 01.01.1900, the missing day and month
// filled with 01.
struct DateCase {
    const char* input;
    const char* display;
    const char* sort;
};

// The worked examples: input, display text, sort text.
const DateCase kWorkedExamples[] = {
    {"", "", ""},
    {"?", "?", "?"},
    {"5 JAN 1900", "05.01.1900", "05.01.1900"},
    {"15 JAN 1900", "15.01.1900", "15.01.1900"},
    {"0 JAN 1900", "0.01.1900", "0.01.1900"},
    {"JAN 1900", ".01.1900", "01.01.1900"},
    {"1900", "1900", "01.01.1900"},
    {"abt 5 jan 1900", "около 5.01.1900", "5.01.1900"},
    {"ABT JAN 1900", "около .01.1900", "01.01.1900"},
    {"BEF 5 JAN 1900", "до 5.01.1900", "5.01.1900"},
    {"AFT 1900", "после 1900", "01.01.1900"},
    {"EST 1900", "предположительно 1900", "01.01.1900"},
    {"BET 1900 AND 1910", "между 1900 и 1910", "01.01.1900"},
    {"BET 5 JAN 1900 AND 7 FEB 1901", "между 5.01.1900 и 7.02.1901", "5.01.1900"},
    {"1900 OR 1901", "1900 или 1901", "01.01.1900"},
    {"5 NOV 1900 OR 1 DEC 1900", "05.11.1900 или 1.12.1900", "05.11.1900"},
    {"@#DJULIAN@ 5 JAN 1700", "ст.стиль:5.01.1700", "5.01.1700"},
    {"CAL 1900", "вычисл. 1900", "01.01.1900"},
    {"FROM 1900 TO 1910", "с 1900 по 1910", "01.01.1900"},
};

// Further behaviour: the Gregorian escape, mixed case, Cyrillic upper-casing,
// ranges of months, a range without its AND.
const DateCase kMoreCases[] = {
    {"@#DGREGORIAN@ 5 JAN 1900", "05.01.1900", "05.01.1900"},
    {"@#DGREGORIAN@ JAN 1900", ".01.1900", "01.01.1900"},
    {"BET @#DGREGORIAN@ 1900 AND @#DGREGORIAN@ 1910", "между 1900 и 1910", "01.01.1900"},
    {"Abt 5 Jan 1900", "около 5.01.1900", "5.01.1900"},
    {"BET JAN 1900 AND MAR 1900", "между .01.1900 и .03.1900", "01.01.1900"},
    {"5 JAN 1900 (крещён)", "05.01.1900 (крещён)", "05.01.1900"},
    {"BET 1900", "между 1900", "01.01.1900"},
    {"BET", "между", ""},
    {"straße 1900", "STRAßE1900", "STRAßE1900"},
};

// Periods, calculated and interpreted dates, date phrases and dates before
// the era: the words GEDCOM writes around dates.
const DateCase kGedcomWords[] = {
    {"FROM 1900", "с 1900", "01.01.1900"},
    {"TO 5 MAY 1910", "по 5.05.1910", "5.05.1910"},
    {"FROM 5 JAN 1900 TO 7 FEB 1901", "с 5.01.1900 по 7.02.1901", "5.01.1900"},
    {"cal 1640", "вычисл. 1640", "01.01.1640"},
    {"INT 1800 (по метрике)", "1800 (по метрике)", "01.01.1800"},
    {"INT 1900 (около)", "1900 (около)", "01.01.1900"},
    {"(в молодости)", "(в молодости)", ""},
    {"ABT 1900 (со слов (внука))", "около 1900 (со слов (внука))", "01.01.1900"},
    {"1900 (незакрытая", "1900 (незакрытая", "01.01.1900"},
    {"1200 B.C.", "1200 до н. э.", "1200B.C."},
    {"@#DJULIAN@ FROM 1700 TO 1710", "ст.стиль:с 1700 по 1710", "01.01.1700"},
};

// Calendars as GEDCOM 7 writes them (a keyword before the date), the era
// "BCE", and the calendars whose days the program cannot place.
const DateCase kCalendars[] = {
    {"JULIAN 5 JAN 1700", "ст.стиль:5.01.1700", "5.01.1700"},
    {"BET JULIAN 1700 AND JULIAN 1710", "между ст.стиль:1700 и ст.стиль:1710", "01.01.1700"},
    {"GREGORIAN 5 JAN 1900", "05.01.1900", "05.01.1900"},
    {"FROM GREGORIAN 1900 TO GREGORIAN 1910", "с 1900 по 1910", "01.01.1900"},
    {"1200 BCE", "1200 до н. э.", "1200BCE"},
    {"@#DHEBREW@ 1 TSH 5700", "по еврейскому календарю: 1 TSH 5700", ""},
    {"HEBREW 1 TSH 5700 (в субботу)", "по еврейскому календарю: 1 TSH 5700 (в субботу)", ""},
    {"@#DFRENCH R@ 1 VEND 2", "по французскому республиканскому календарю: 1 VEND 2", ""},
    {"FRENCH_R 1 VEND 2", "по французскому республиканскому календарю: 1 VEND 2", ""},
};

// The tables hold Cyrillic in UTF-8, so the texts are decoded before comparing. Both expectations
// are non-fatal: a wrong display text does not hide a wrong sort text, and the caller's loop goes
// on to the next row.
void check(const DateCase& c) {
    const QString input = QString::fromUtf8(c.input);
    EXPECT_EQ(dates(input), QString::fromUtf8(c.display)) << "dates of " << c.input;
    EXPECT_EQ(dates2(input), QString::fromUtf8(c.sort)) << "dates2 of " << c.input;
}

}  // namespace

// A plain full date gets a two-digit day (5 JAN 1900 gives 05.01.1900), while the same day after a
// qualifying word keeps one digit (abt 5 jan 1900 sorts as 5.01.1900).
TEST(Dates, WorkedExamples) {
    for (const DateCase& c : kWorkedExamples) check(c);
}

TEST(Dates, PeriodsPhrasesAndOtherGedcomWords) {
    for (const DateCase& c : kGedcomWords) check(c);
}

// For Hebrew and French dates the day, month and year pass into the display text unchanged, and
// the sort text stays empty.
TEST(Dates, CalendarKeywordsAndOtherCalendars) {
    for (const DateCase& c : kCalendars) check(c);
}

TEST(Dates, EscapesCaseAndUnsettledForms) {
    for (const DateCase& c : kMoreCases) check(c);
}

// The whole text must be a date: one or two digits for day and month, a year from 1 to 9999, dots
// between, nothing before or after. A two-digit year is taken literally, so 01.01.99 lies in the
// year 99.
TEST(Dates, ReadSortDate) {
    struct Case {
        const char* text;
        int y, m, d;  // y == 0: no date
    };
    const Case cases[] = {
        {"05.01.1900", 1900, 1, 5},
        {"5.1.1900", 1900, 1, 5},
        {"29.02.2000", 2000, 2, 29},
        {"01.01.900", 900, 1, 1},
        {"01.01.99", 99, 1, 1},
        {"31.12.9999", 9999, 12, 31},
        {"29.02.1900", 0, 0, 0},  // not a leap year in the Gregorian calendar
        {"31.04.1900", 0, 0, 0},
        {"0.01.1900", 0, 0, 0},
        {"01.13.1900", 0, 0, 0},
        {"01.01.0", 0, 0, 0},
        {"01.01.10000", 0, 0, 0},
        {"001.01.1900", 0, 0, 0},
        {"01.01.1900.", 0, 0, 0},
        {" 01.01.1900", 0, 0, 0},
        {"01/01/1900", 0, 0, 0},
        {"01..1900", 0, 0, 0},
        {"CAL1900", 0, 0, 0},
        {"FROM1900TO1910", 0, 0, 0},
        {"?", 0, 0, 0},
        {"", 0, 0, 0},
        {"١.١.١٩٠٠", 0, 0, 0},  // digits other than ASCII
    };
    for (const Case& c : cases) {
        const auto date = read_sort_date(QString::fromUtf8(c.text));
        if (c.y == 0) {
            EXPECT_FALSE(date.has_value()) << c.text;
        } else {
            // Has to be fatal: the next line dereferences the optional, which is undefined when it
            // is empty. The rows after a failure here are not run.
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(*date, QDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

// The stored form of DR2: the digit-by-digit writer must agree with a plain
// formatted print for every year a date can hold.
TEST(Dates, IsoDate) {
    // The year is padded to four characters with the sign counted in: -44 gives -044 and 99 gives
    // 0099. A five-digit year is written in full.
    const struct {
        QDate date;
        const char* iso;
    } cases[] = {
        {QDate(1900, 1, 5), "1900-01-05"},
        {QDate(99, 12, 31), "0099-12-31"},
        {QDate(1, 2, 3), "0001-02-03"},
        {QDate(9999, 12, 31), "9999-12-31"},
        {QDate(10000, 1, 1), "10000-01-01"},
        {QDate(-44, 3, 15), "-044-03-15"},
    };
    for (const auto& c : cases) EXPECT_EQ(iso_date(c.date), QString::fromLatin1(c.iso)) << c.iso;
}

TEST(Dates, SortTextReadsAsTheFirstDayMeant) {
    // A one-day date must survive the whole way: value -> sort text -> date.
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("abt jan 1900"))), QDate(1900, 1, 1));
    // The Julian day is taken over by its numbers and not moved to the Gregorian calendar, where
    // it would be 15 January 1700.
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("@#DJULIAN@ 5 JAN 1700"))), QDate(1700, 1, 5));
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("BET 5 JAN 1900 AND 7 FEB 1901"))), QDate(1900, 1, 5));
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("CAL 1900"))), QDate(1900, 1, 1));
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("FROM MAR 1900 TO 1910"))), QDate(1900, 3, 1));
    EXPECT_EQ(read_sort_date(dates2(QStringLiteral("5 JAN 1900 (крещён)"))), QDate(1900, 1, 5));
    EXPECT_FALSE(read_sort_date(dates2(QStringLiteral("(в молодости)"))).has_value());
}

// The quick reading of plain dates gives what the full text steps give: the
// plain forms and their near misses, then every DATE value of the real files.
TEST(Dates, SortDateAgreesWithTheSortText) {
    std::vector<QString> values;
    for (const char* v : {"12 MAR 1850", "2 mar 1850", "02 Mar 1850", "31 FEB 1850", "0 JAN 1900",
                          "00 JAN 1900", "29 FEB 1900", "29 FEB 2000", "1 JAN 0000", "1 JAN 0850",
                          "1850", "0000", "0850", "12 MAR  1850", "12 MAX 1850", "12 MAR 185",
                          " 12 MAR 1850", "12 MAR 1850 ", "12 JUL 1850", "ABT 1850", "MAR 1850",
                          "1 DEC 9999", "12 МАР 1850", "1２ MAR 1850", "MAR 0000", "mar 1850", "MAX 1850",
                          "ABT 12 MAR 1850", "abt 2 mar 1850", "BEF MAR 1850", "AFT 1850", "EST 31 FEB 1850",
                          "CAL 0000", "INT 1850", "FROM 1850", "TO 1850", "ABT  1850", "ABT ABT 1850",
                          "ABT TO 1850", "ABTX 1850", "@#DJULIAN@ 12 MAR 1700", "JULIAN 5 JAN 1700",
                          "@#DGREGORIAN@ 2 MAR 1850", "GREGORIAN 1 JAN 1900", "@#DHEBREW@ 1850", "BET 1850"})
        values.push_back(QString::fromUtf8(v));
    const QDir real(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    // A missing or empty folder gives an empty list; the values above are then the whole test.
    for (const QFileInfo& file : real.entryInfoList({QStringLiteral("*.ged")}, QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const qsizetype at = line.indexOf(QStringLiteral(" DATE "));
            // The tag must follow a level number of one to three characters, which keeps out a
            // DATE standing further along a line. In "2 DATE 12 MAR 1850" the match is at 1 and
            // mid(7) gives "12 MAR 1850". A DATE without a value has lost its trailing space to
            // trimmed() and does not match.
            if (at > 0 && at < 4) values.push_back(line.mid(at + 6));
        }
    }
    // Where the sort text reads as no date, sort_date must give none as well, so refusals are
    // compared along with the days.
    for (const QString& v : values)
        EXPECT_EQ(sort_date(v), read_sort_date(dates2(v))) << v.toStdString();
}

// A book writes the Julian mark as the usual abbreviation; nothing else changes.
TEST(Dates, BookFormAbbreviatesTheJulianMark) {
    // book_dates works on the finished display text, not on the GEDCOM value. The range carries
    // the mark twice, so replacing only the first one would fail.
    const std::pair<const char*, const char*> cases[] = {
        {"@#DJULIAN@ 6 NOV 1673", "ст. ст. 6.11.1673"},
        {"BET JULIAN 1700 AND JULIAN 1710", "между ст. ст. 1700 и ст. ст. 1710"},
        {"ABT 1900", "около 1900"},
        {"", ""},
    };
    for (const auto& [value, book] : cases)
        EXPECT_EQ(book_dates(dates(QString::fromLatin1(value))), QString::fromUtf8(book)) << value;
}
