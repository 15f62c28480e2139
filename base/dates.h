#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Conversions of a GEDCOM date value (as the record reader stores it in DR and
// DD) into the two texts the rest of the program needs. Both are pure: every
// input yields a text, nothing is read or written elsewhere.
//
// Both conversions upper-case the value first (Unicode, one character for one:
// a character whose upper case is longer stays as it is), so lower-case input
// gives the same texts as upper-case input. All searches are for substrings
// anywhere in the text; positions and lengths count Unicode characters.

// A date phrase is the text from the first "(" to the last ")" after it (or
// to the end of the value): the user's own words about the date. Both
// conversions take it out before they work on the rest.

// Display text for reports: "5 JAN 1900" -> "05.01.1900",
// "ABT JAN 1900" -> "около .01.1900", "BET 1900 AND 1910" -> "между 1900 и 1910",
// "FROM 1900 TO 1910" -> "с 1900 по 1910", "CAL 1900" -> "вычисл. 1900",
// "INT 1800 (по метрике)" -> "1800 (по метрике)", "1200 B.C." -> "1200 до н. э.".
// The Julian escape or keyword ("@#DJULIAN@", "JULIAN") becomes "ст.стиль:",
// the Gregorian one (the default calendar) is dropped; "BCE" is shown as
// "B.C." is. A date of the Hebrew or French republican calendar ("@#DHEBREW@",
// "HEBREW", "@#DFRENCH R@", "FRENCH_R") is shown as written after a Russian
// label naming its calendar. Other words pass through with their blanks removed.
// The result is trimmed of blanks; the date phrase follows it, as written,
// after one blank.
QString dates(const QString& value);

// A display text of dates() as a printed book writes it: the Julian mark
// "ст.стиль:" becomes the abbreviation "ст. ст. " ("ст.стиль:06.11.1673" ->
// "ст. ст. 06.11.1673"); the rest stays as it is.
QString book_dates(const QString& display);

// Sort text, day.month.year, from which the birth date used for ordering is
// read: the phrase is dropped, a range or a period keeps its first date
// ("FROM 1900 TO 1910" and "BET 1900 AND 1910" -> "01.01.1900", "TO 1910" ->
// "01.01.1910"), an alternative the date before "OR", qualifiers and CAL, INT
// are dropped, a bare year becomes 1 January, a month and year the first of
// that month ("JAN 1900" -> "01.01.1900"). Texts that do not describe one
// day pass through and later fail `read_sort_date`; a date of the Hebrew or
// French republican calendar gives an empty text.
QString dates2(const QString& value);

// Reads a sort text as a calendar date: exactly three runs of ASCII digits
// separated by points, nothing before or after. Day and month have one or two
// digits; the year has one to four digits and is taken literally (a year
// written "900" is the year 900, "99" is the year 99: genealogical dates are
// not shifted into a century window). The result is a valid date of the
// (proleptic) Gregorian calendar, or nothing: "0.01.1900", "31.02.1900",
// "CAL1900", "?" and a year 0 all fail. Independent of the machine's locale.
std::optional<QDate> read_sort_date(const QString& sort_text);

// The day a DATE value sorts by: the same as read_sort_date(dates2(value)),
// found without the text steps for the plain forms most dates take
// ("12 MAR 1850", "1850"). The import reads one for every dated event.
std::optional<QDate> sort_date(const QString& value);

// The stored form of a date: "YYYY-MM-DD" (a year outside 0..9999 keeps its
// sign and all its digits, "-044-03-15").
QString iso_date(const QDate& d);
