#include "gedcom/split_name.h"

#include <string>

namespace {

using Text = std::u32string;
constexpr size_t kValueStart = 7;  // column 8

QString q(const Text& t) { return QString::fromStdU32String(t); }

// Blanks (and control characters) at both ends go; nothing inside is touched.
QString trim_blanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= u' ') ++b;
    while (e > b && s[e - 1].unicode() <= u' ') --e;
    return s.mid(b, e - b);
}

// The text from `start` up to, not including, the first of `stops`; `end`
// receives the stop's position (npos at the end of the line).
Text word_at(const Text& line, size_t start, const char32_t* stops, size_t& end) {
    end = start < line.size() ? line.find_first_of(stops, start) : Text::npos;
    if (start >= line.size()) return Text();
    return line.substr(start, end == Text::npos ? Text::npos : end - start);
}

void split_maiden(NameParts& parts, const Text& surname) {
    const size_t p = surname.find(U'(');
    if (p == Text::npos) return;
    parts.has_parenthesis = true;
    // The convention puts one blank before the parenthesis and ")" last;
    // both are dropped whatever they are.
    parts.main_surname = q(p > 0 ? surname.substr(0, p - 1) : Text());
    const size_t last = surname.size() - 1;
    parts.maiden_surname = q(last > p ? surname.substr(p + 1, last - p - 1) : Text());
    if (parts.main_surname == parts.maiden_surname) {
        // The maiden surname equals the main one: the full name shows it once.
        const QString twice = u'(' + parts.main_surname + u')';
        parts.surname_part =
            trim_blanks(QString(parts.surname_part).replace(twice, QString(), Qt::CaseInsensitive));
    }
}

}  // namespace

std::optional<QString> NameParts::f1() const {
    if (!has_parenthesis) return surname_part;
    if (main_surname.isEmpty()) return std::nullopt;
    return main_surname;
}

std::optional<QString> NameParts::f2() const {
    if (!has_parenthesis || maiden_surname.isEmpty()) return std::nullopt;
    return maiden_surname;
}

NameParts split_name(const QString& line_text, int ged_source) {
    Text line = line_text.toStdU32String();
    if (ged_source == 2) std::erase(line, U'"');

    NameParts parts;
    Text surname;
    const size_t open = line.size() > kValueStart ? line.find(U'/', kValueStart) : Text::npos;
    if (open != Text::npos) {
        const size_t close = line.find(U'/', open + 1);
        surname = line.substr(open + 1, close == Text::npos ? Text::npos : close - open - 1);
    }
    parts.surname_part = q(surname);

    size_t end = Text::npos;
    parts.given_name = q(word_at(line, kValueStart, U" /", end));
    if (end != Text::npos && line[end] == U' ') {
        size_t second_end = Text::npos;
        parts.second_name = q(word_at(line, end + 1, U" /", second_end));
    }

    split_maiden(parts, surname);

    parts.full_name =
        trim_blanks(parts.surname_part + u' ' + parts.given_name + u' ' + parts.second_name);
    if (parts.full_name.isEmpty()) parts.full_name = QStringLiteral("?");
    return parts;
}
