#include "gedcom/split_name.h"

#include <string>
#include <string_view>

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

bool is_blank_or_tab(char32_t c) { return c == U' ' || c == U'\t'; }

// Appends the words of `text` (runs without blanks or tabs) to `out`, each
// after one blank, character by character: no text is built per word.
void append_words(QString& out, std::u32string_view text) {
    bool in_word = false;
    for (const char32_t c : text) {
        if (is_blank_or_tab(c)) {
            in_word = false;
            continue;
        }
        if (!in_word) out.append(u' ');
        in_word = true;
        if (QChar::requiresSurrogates(c)) out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        else out.append(QChar(c));
    }
}

// Surname first, then every word written before it and every word after its
// closing slash, so that no part of the name is lost: "John Fitzgerald
// /Kennedy/ II" gives "Kennedy John Fitzgerald II". `open` is the position of
// the first slash (npos without one).
QString full_name(const Text& line, const QString& surname_part, size_t open) {
    QString out;
    out.reserve(qsizetype(line.size()));
    qsizetype b = 0;
    qsizetype e = surname_part.size();
    while (b < e && (surname_part[b] == u' ' || surname_part[b] == u'\t')) ++b;
    while (e > b && (surname_part[e - 1] == u' ' || surname_part[e - 1] == u'\t')) --e;
    out.append(QStringView(surname_part).mid(b, e - b));
    const std::u32string_view value = line.size() > kValueStart ? std::u32string_view(line).substr(kValueStart)
                                                                 : std::u32string_view();
    const size_t slash = open == Text::npos ? Text::npos : open - kValueStart;
    append_words(out, value.substr(0, slash));
    if (slash != Text::npos) {
        const size_t close = value.find(U'/', slash + 1);
        if (close != Text::npos) append_words(out, value.substr(close + 1));
    }
    if (out.startsWith(u' ')) out.remove(0, 1);
    if (out.isEmpty()) out = QStringLiteral("?");
    return out;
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
    parts.full_name = full_name(line, parts.surname_part, open);
    return parts;
}
