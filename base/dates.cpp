#include "base/dates.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Text = std::u32string;

constexpr std::array<std::pair<const char32_t*, const char32_t*>, 12> kMonths{{
    {U"JAN", U".01."}, {U"FEB", U".02."}, {U"MAR", U".03."}, {U"APR", U".04."},
    {U"MAY", U".05."}, {U"JUN", U".06."}, {U"JUL", U".07."}, {U"AUG", U".08."},
    {U"SEP", U".09."}, {U"OCT", U".10."}, {U"NOV", U".11."}, {U"DEC", U".12."},
}};

// Display replacements of the qualifiers, in the order they are applied.
constexpr std::array<std::pair<const char32_t*, const char32_t*>, 7> kQualifiers{{
    {U"OR", U" или "},
    {U"BET", U"между "},
    {U"BEF", U"до "},
    {U"AFT", U"после "},
    {U"ABT", U"около "},
    {U"EST", U"предположительно "},
    {U"AND", U" и "},
}};

// Further words GEDCOM writes around dates, applied after the qualifiers.
constexpr std::array<std::pair<const char32_t*, const char32_t*>, 6> kMoreWords{{
    {U"FROM", U"с "},
    {U"TO", U" по "},
    {U"CAL", U"вычисл. "},
    {U"INT", U""},
    {U"B.C.", U" до н. э."},
    {U"BCE", U" до н. э."},
}};

constexpr const char32_t* kJulian = U"@#DJULIAN@";
// GEDCOM 7 writes the calendar as a keyword before each date ("JULIAN 5 JAN
// 1700"): read as the escapes are. Replaced before the months, whose "JUL"
// would otherwise eat into "JULIAN".
constexpr const char32_t* kJulianWord = U"JULIAN";
constexpr const char32_t* kGregorianWord = U"GREGORIAN";
constexpr const char32_t* kGregorianWordBlank = U"GREGORIAN ";
constexpr const char32_t* kGregorian = U"@#DGREGORIAN@";
constexpr const char32_t* kGregorianBlank = U"@#DGREGORIAN@ ";

// Working on code points keeps positions and lengths in characters even for
// text outside the Basic Multilingual Plane.
Text to_text(const QString& s) { return s.toStdU32String(); }
QString to_qstring(const Text& t) { return QString::fromStdU32String(t); }

using View = std::u32string_view;

bool contains(const Text& t, View what) { return t.find(what) != Text::npos; }

// Patterns are views: a date is converted for every entry of a report, and
// building a string for each of the two dozen patterns cost more than the search.
void replace_all(Text& t, View what, View with) {
    for (size_t pos = t.find(what); pos != Text::npos; pos = t.find(what, pos + with.size()))
        t.replace(pos, what.size(), with);
}

void remove_all(Text& t, char32_t c) { std::erase(t, c); }

// One character for one: a character whose upper case is several characters
// (German sharp s, ligatures) is kept, so positions do not move.
void upper_case(Text& t) {
    for (char32_t& c : t) c = QChar::toUpper(c);
}

// Steps shared by both conversions; `julian` is what the Julian escape becomes.
// Every escape, month and qualifier is spelt in Latin capitals, and no
// replacement brings such a letter in: a date without one (most are plain
// day.month.year or a year) can skip all the searches.
bool has_latin_capital(const Text& t) {
    return std::any_of(t.begin(), t.end(), [](char32_t c) { return c >= U'A' && c <= U'Z'; });
}

Text common_steps(const QString& value, View julian) {
    Text t = to_text(value);
    upper_case(t);
    const bool coded = has_latin_capital(t);
    // The Gregorian escape names the default calendar: it is dropped together
    // with the blank after it, so the date reads as if it had none. Left in
    // place its letters "OR" would be taken for an alternative.
    if (coded) {
        replace_all(t, kGregorianBlank, U"");
        replace_all(t, kGregorian, U"");
        replace_all(t, kJulian, julian);
        replace_all(t, kGregorianWordBlank, U"");
        replace_all(t, kGregorianWord, U"");
        replace_all(t, kJulianWord, julian);
    }
    // A one-digit day at the very start gets its leading zero.
    if (t.size() >= 2 && t[1] == U' ' && t[0] >= U'1' && t[0] <= U'9') t.insert(t.begin(), U'0');
    if (coded)
        for (const auto& [code, replacement] : kMonths) replace_all(t, code, replacement);
    remove_all(t, U' ');
    return t;
}

// A date phrase, the free text GEDCOM allows in parentheses ("INT 1800 (по
// метрике)"): from the first "(" to the last ")" after it, or to the end of
// the value. It is taken out of `value`, which keeps what stands before and
// after it.
QString take_phrase(QString& value) {
    const qsizetype open = value.indexOf(u'(');
    if (open < 0) return {};
    const qsizetype close = value.lastIndexOf(u')');
    const qsizetype end = close > open ? close + 1 : value.size();
    QString phrase = value.mid(open, end - open);
    value.remove(open, end - open);
    return phrase;
}

void trim_blanks(Text& t) {
    const size_t b = t.find_first_not_of(U' ');
    if (b == Text::npos) {
        t.clear();
        return;
    }
    t.erase(t.find_last_not_of(U' ') + 1);
    t.erase(0, b);
}

// Calendars whose days the program cannot place on its own: the Hebrew and
// the French republican one, as escapes (GEDCOM 5.5.1) or keywords (GEDCOM
// 7), each with the label its dates are shown with.
struct OtherCalendar {
    const char16_t* escape;
    const char16_t* keyword;
    const char16_t* label;
};
constexpr OtherCalendar kOtherCalendars[] = {
    {u"@#DHEBREW@", u"HEBREW", u"по еврейскому календарю:"},
    {u"@#DFRENCH R@", u"FRENCH_R", u"по французскому республиканскому календарю:"},
};

// The calendar of such a date, with its escape or keyword taken out of `rest`.
const OtherCalendar* other_calendar(QString& rest) {
    for (const OtherCalendar& c : kOtherCalendars) {
        for (const char16_t* code : {c.escape, c.keyword}) {
            const qsizetype at = rest.indexOf(QStringView(code), 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            rest.remove(at, qsizetype(std::char_traits<char16_t>::length(code)));
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

QString dates(const QString& value) {
    QString rest = value;
    const QString phrase = take_phrase(rest);
    // A date of another calendar is shown as written after its label: its
    // months are not the Gregorian ones.
    if (const OtherCalendar* calendar = other_calendar(rest)) {
        const QString text = QString::fromUtf16(calendar->label) + u' ' + rest.simplified();
        return phrase.isEmpty() ? text : text + u' ' + phrase;
    }
    Text t = common_steps(rest, U"ст.стиль:");
    if (has_latin_capital(t)) {
        for (const auto& [qualifier, replacement] : kQualifiers) replace_all(t, qualifier, replacement);
        for (const auto& [word, replacement] : kMoreWords) replace_all(t, word, replacement);
    }
    trim_blanks(t);
    if (phrase.isEmpty()) return to_qstring(t);
    // The phrase is the user's own words: it stays as written.
    return t.empty() ? phrase : to_qstring(t) + u' ' + phrase;
}

QString book_dates(const QString& display) {
    QString out = display;
    out.replace(QStringLiteral("ст.стиль:"), QStringLiteral("ст. ст. "));
    return out.trimmed();
}

QString dates2(const QString& value) {
    QString rest = value;
    take_phrase(rest);
    if (other_calendar(rest)) return {};  // not a day the program can place
    Text t = common_steps(rest, U"");
    // A period or a calculated or interpreted date sorts by its date: "FROM
    // 1900 TO 1910" and "CAL 1900" as 1 January 1900, "TO 1910" as 1910.
    if (has_latin_capital(t)) {
        for (const char32_t* word : {U"INT", U"CAL", U"FROM"}) replace_all(t, word, U"");
        if (t.starts_with(U"TO")) t.erase(0, 2);
        else if (const size_t to = t.find(U"TO"); to != Text::npos) t.resize(to);
    }
    // An alternative sorts by what stands before its first letter O.
    if (contains(t, U"OR")) t.resize(t.find(U'O'));
    // A range "BET<first>AND<second>" keeps its first date: from the 4th
    // character up to the first A from the 5th on. Without such an A the
    // rest of the text is kept.
    if (contains(t, U"BET")) {
        const size_t a = t.size() > 4 ? t.find(U'A', 4) : Text::npos;
        t = t.size() > 3 ? t.substr(3, a == Text::npos ? Text::npos : a - 3) : Text();
    }
    for (const char32_t* q : {U"BEF", U"AFT", U"ABT", U"EST"}) replace_all(t, q, U"");
    if (t.size() == 4) t.insert(0, U"01.01.");
    if (t.size() == 8 && t[0] == U'.' && t[3] == U'.') t.insert(0, U"01");
    return to_qstring(t);
}

namespace {

// Reads a run of 1..max_digits ASCII digits at `pos`; advances `pos`.
std::optional<int> read_number(const QString& s, qsizetype& pos, int max_digits) {
    int value = 0;
    int digits = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
        if (++digits > max_digits) return std::nullopt;
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<QDate> read_sort_date(const QString& sort_text) {
    qsizetype pos = 0;
    const auto day = read_number(sort_text, pos, 2);
    if (!day || pos >= sort_text.size() || sort_text[pos++] != u'.') return std::nullopt;
    const auto month = read_number(sort_text, pos, 2);
    if (!month || pos >= sort_text.size() || sort_text[pos++] != u'.') return std::nullopt;
    const auto year = read_number(sort_text, pos, 4);
    if (!year || pos != sort_text.size() || *year == 0) return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

namespace {

bool is_ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }

int digits_value(QStringView text) {
    int v = 0;
    for (QChar c : text) v = v * 10 + (c.unicode() - u'0');
    return v;
}

// The month of a three-letter GEDCOM month name in any case, 1..12; 0 for
// anything else.
int month_of(QStringView name) {
    static constexpr const char* kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    char upper[3];
    for (int i = 0; i < 3; ++i) {
        const char16_t c = name[i].unicode();
        if (c >= u'a' && c <= u'z') upper[i] = char(c - u'a' + 'A');
        else if (c >= u'A' && c <= u'Z') upper[i] = char(c);
        else return 0;
    }
    for (int m = 0; m < 12; ++m)
        if (std::equal(upper, upper + 3, kNames[m])) return m + 1;
    return 0;
}

// The sort day of a date in one of the plain forms "1850", "MAR 1850",
// "12 MAR 1850" and "2 MAR 1850": true with `out` set (empty when it names no
// day), false for any other form.
bool plain_sort_date(QStringView v, std::optional<QDate>& out) {
    const auto all_digits = [](QStringView t) { return std::all_of(t.begin(), t.end(), is_ascii_digit); };
    const auto day_of = [&out](int year, int month, int day) {
        const QDate date(year, month, day);
        out = year == 0 || !date.isValid() ? std::nullopt : std::optional<QDate>(date);
        return true;
    };
    if (v.size() == 4 && all_digits(v)) return day_of(digits_value(v), 1, 1);
    if (v.size() == 8 && v[3] == u' ' && all_digits(v.last(4)))
        if (const int month = month_of(v.first(3))) return day_of(digits_value(v.last(4)), month, 1);
    const qsizetype day_digits = v.size() == 11 ? 2 : v.size() == 10 ? 1 : 0;
    if (day_digits > 0) {
        const QStringView day = v.first(day_digits);
        const QStringView year = v.last(4);
        if (all_digits(day) && v[day_digits] == u' ' && v[day_digits + 4] == u' ' && all_digits(year))
            if (const int month = month_of(v.mid(day_digits + 1, 3)))
                return day_of(digits_value(year), month, digits_value(day));
    }
    return false;
}

// Words before a date that leave its sort day as it is: the qualifiers the
// sort text drops and the calendar marks of the Gregorian and Julian days.
constexpr const char16_t* kNeutralPrefixes[] = {u"ABT ", u"BEF ", u"AFT ", u"EST ", u"CAL ", u"INT ", u"FROM ",
                                                u"@#DJULIAN@ ", u"JULIAN ", u"@#DGREGORIAN@ ", u"GREGORIAN "};

}  // namespace

std::optional<QDate> sort_date(const QString& value) {
    QStringView v(value);
    std::optional<QDate> day;
    if (plain_sort_date(v, day)) return day;
    // One such word before a plain date ("ABT 12 MAR 1850", "@#DJULIAN@
    // 1700"); two of them or any other text take the full way.
    for (const char16_t* prefix : kNeutralPrefixes) {
        const QStringView p(prefix);
        if (v.startsWith(p, Qt::CaseInsensitive)) {
            if (plain_sort_date(v.mid(p.size()), day)) return day;
            break;
        }
    }
    return read_sort_date(dates2(value));
}

// Written digit by digit: a formatted print per row costs more than the rest
// of an imported row's conversions together.
QString iso_date(const QDate& d) {
    const int year = d.year();
    if (year < 0 || year > 9999) return QString::asprintf("%04d-%02d-%02d", year, d.month(), d.day());
    const int parts[3][2] = {{year, 4}, {d.month(), 2}, {d.day(), 2}};
    QString out(10, u'-');
    QChar* p = out.data();
    for (const auto& [value, width] : parts) {
        for (int i = width - 1, v = value; i >= 0; --i, v /= 10) p[i] = QChar(u'0' + v % 10);
        p += width + 1;
    }
    return out;
}
