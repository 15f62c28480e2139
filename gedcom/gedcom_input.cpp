#include "gedcom/gedcom_input.h"

#include "base/errors.h"
#include "base/file_calls.h"
#include "base/file_names.h"
#include "gedcom/messages.h"

#include <cerrno>
#include <system_error>

#include <algorithm>

namespace {

constexpr char16_t kCtrlZ = 0x1A;

void (*g_after_read)(const QString&) = nullptr;

QString system_reason(int error_code) {
    return QString::fromLocal8Bit(std::generic_category().message(error_code));
}

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }
bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skip_blanks(const QString& s, qsizetype i) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

// End of the token at `i`: an id "@...@" runs to its closing "@" (ids may
// hold blanks), anything else to the next blank.
qsizetype token_end(const QString& s, qsizetype i, bool id) {
    if (id) {
        const qsizetype close = s.indexOf(u'@', i + 1);
        if (close >= 0) return close + 1;
    }
    while (i < s.size() && !is_blank(s[i])) ++i;
    return i;
}

bool has_lower_ascii(QStringView tag) {
    for (QChar c : tag)
        if (c >= u'a' && c <= u'z') return true;
    return false;
}

qsizetype count_lone_cr(const QString& t, qsizetype* lf) {
    qsizetype cr = 0;
    *lf = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\n') ++*lf;
        else if (t[i] == u'\r' && (i + 1 >= t.size() || t[i + 1] != u'\n')) ++cr;
    }
    return cr;
}

// GEDCOM 7 doubles an "@" that begins a line value ("1 NOTE @@me"), so that
// the value is not read as a pointer; one of the two is taken away. A value
// that would then read as a pointer ("@@N1@" gives "@N1@") keeps both: the
// readers would take it for a link to record N1.
void unescape_leading_at(QString& line) {
    if (line.isEmpty() || line[0] < u'0' || line[0] > u'9' || !line.contains(u"@@")) return;
    qsizetype i = line.indexOf(u' ');
    if (i < 0) return;
    ++i;
    if (i < line.size() && line[i] == u'@') {  // the record's id
        const qsizetype close = line.indexOf(u'@', i + 1);
        if (close < 0) return;
        i = close + 2;
    }
    const qsizetype blank = i < line.size() ? line.indexOf(u' ', i) : -1;
    if (blank < 0 || blank + 2 >= line.size() || line[blank + 1] != u'@' || line[blank + 2] != u'@') return;
    const QStringView rest = QStringView(line).mid(blank + 2).trimmed();
    const bool pointer_shaped = rest.size() >= 3 && rest.back() == u'@' && !rest.mid(1, rest.size() - 2).contains(u'@');
    if (!pointer_shaped) line.remove(blank + 1, 1);
}

}  // namespace

GedcomInput::GedcomInput(DecodedText decoded, QString name, GedcomEncoding encoding)
    : text_(std::move(decoded.text)), name_(std::move(name)), encoding_(encoding) {
    const std::vector<qsizetype> inner_ctrl_z = handle_ctrl_z();
    qsizetype lf = 0;
    cr_ends_lines_ = count_lone_cr(text_, &lf) > lf;
    // Line numbers are taken before the inner Ctrl-Z characters go: they end
    // no line, so the numbers stay those of the file as it is.
    std::vector<qsizetype>& invalid = decoded.invalid_bytes;
    invalid.erase(std::lower_bound(invalid.begin(), invalid.end(), text_.size()), invalid.end());
    if (!invalid.empty())
        warnings_ << gedcom_text::invalid_utf8(name_, decoded.invalid_count, lines_at(invalid));
    if (!inner_ctrl_z.empty()) {
        warnings_ << gedcom_text::ctrl_z_removed(name_, lines_at(inner_ctrl_z));
        text_.remove(QChar(kCtrlZ));
    }
}

// DOS editors put a Ctrl-Z after the text, sometimes with blank lines around
// it: the first Ctrl-Z of that tail ends the file. A Ctrl-Z with text after it
// is a damaged byte, not the end: the text after it is read (the caller
// removes it). Returns the positions of those inner Ctrl-Z characters.
std::vector<qsizetype> GedcomInput::handle_ctrl_z() {
    std::vector<qsizetype> inner;
    if (!text_.contains(QChar(kCtrlZ))) return inner;
    qsizetype tail = text_.size();
    auto in_tail = [](QChar c) { return c == QChar(kCtrlZ) || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (tail > 0 && in_tail(text_[tail - 1])) --tail;
    const qsizetype end = text_.indexOf(QChar(kCtrlZ), tail);
    if (end >= 0) text_.truncate(end);
    for (qsizetype at = text_.indexOf(QChar(kCtrlZ)); at >= 0; at = text_.indexOf(QChar(kCtrlZ), at + 1))
        inner.push_back(at);
    return inner;
}

// Lines are counted as read_line counts them.
std::vector<qint64> GedcomInput::lines_at(const std::vector<qsizetype>& positions) const {
    std::vector<qint64> lines;
    lines.reserve(positions.size());
    const QChar* p = text_.constData();
    qint64 line = 1;
    qsizetype i = 0;
    for (const qsizetype pos : positions) {
        for (; i < pos; ++i) {
            if (p[i] == u'\n') {
                if (!cr_ends_lines_ || i == 0 || p[i - 1] != u'\r') ++line;
            } else if (p[i] == u'\r' && cr_ends_lines_) {
                ++line;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

void GedcomInput::check_regular_file(const QString& path) {
    const file_calls::FileState state = file_calls::file_state(path);
    const QString shown = file_names::shown(path);
    if (!state.exists) throw FileError(gedcom_text::file_not_found(shown));
    if (!state.regular) throw FileError(gedcom_text::not_regular_file(shown));
}

void GedcomInput::set_after_read_hook(void (*hook)(const QString&)) { g_after_read = hook; }

// The bytes are read through the system's own calls, so that a name which is
// not valid UTF-8 is opened by its bytes. A file that is written to while it
// is read (a copy still running, a download) would import a tree cut at a
// random place: its size and time are compared before and after.
GedcomInput GedcomInput::open_file(const QString& path, EncodingChoice choice) {
    check_regular_file(path);
    const QString shown = file_names::shown(path);
    QByteArray bytes;
    file_calls::FileState before, after;
    const int error = file_calls::read_whole_file(path, bytes, before, [&path] {
        if (g_after_read) g_after_read(path);
    }, after);
    if (error != 0) throw FileError(gedcom_text::cannot_read(shown, system_reason(error)));
    if (before.size != after.size || before.modified_ns != after.modified_ns || after.size != bytes.size())
        throw FileError(gedcom_text::changed_while_read(shown));
    return from_bytes(bytes, file_names::shown(path), choice);
}

std::optional<qint64> GedcomInput::missing_trailer_line() const {
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype end = text_.size();
    while (end > 0 && blank(text_[end - 1])) --end;
    if (end == 0) return std::nullopt;
    qsizetype begin = end;
    while (begin > 0 && text_[begin - 1] != u'\n' && (!cr_ends_lines_ || text_[begin - 1] != u'\r')) --begin;
    QString last = text_.mid(begin, end - begin);
    canonicalise(last);
    if (last == u"0 TRLR") return std::nullopt;
    return lines_at({begin}).front();
}

GedcomInput GedcomInput::from_bytes(const QByteArray& raw, const QString& name, EncodingChoice choice) {
    if (raw.isEmpty()) throw GedcomError(gedcom_text::empty_file(name));
    const GedcomEncoding encoding = resolve_encoding(raw, choice);
    GedcomInput input(decode_gedcom_text(raw, encoding), name, encoding);
    input.check_is_gedcom();
    input.detect_version();
    return input;
}

// The header names the standard's version: "1 GEDC" with "2 VERS 7.0" under
// it. A file without a header, or whose header says no version, is read by
// the rules of 5.5.1.
void GedcomInput::detect_version() {
    QString line;
    bool in_gedc = false;
    if (read_line(line) && (line == u"0 HEAD" || line.startsWith(u"0 HEAD "))) {
        while (read_line(line) && !line.startsWith(u'0')) {
            if (line.startsWith(u"1 ")) {
                in_gedc = line == u"1 GEDC" || line.startsWith(u"1 GEDC ");
            } else if (in_gedc && line.startsWith(u"2 VERS ")) {
                gedcom7_ = QStringView(line).mid(7).trimmed().startsWith(u"7.");
                break;
            }
        }
    }
    rewind();
}

void GedcomInput::check_is_gedcom() {
    const qsizetype nul = text_.indexOf(QChar(0));
    if (nul >= 0) throw GedcomError(gedcom_text::binary_file(name_, lines_at({nul}).front()));
    QString line;
    bool found = false;
    while (!found && read_line(line))
        found = line.size() >= 3 && line[0] == u'0' && line[1] == u' ' && !is_blank(line[2]);
    rewind();
    if (!found) {
        if (text_.trimmed().isEmpty()) throw GedcomError(gedcom_text::empty_file(name_));
        throw GedcomError(gedcom_text::no_gedcom_line(name_));
    }
}

void GedcomInput::rewind() {
    pos_ = 0;
    line_no_ = 0;
}

bool GedcomInput::read_line(QString& line) {
    if (at_end()) {
        line.clear();
        return false;
    }
    const qsizetype n = text_.size();
    qsizetype end = pos_;
    qsizetype next;
    if (cr_ends_lines_) {
        while (end < n && text_[end] != u'\n' && text_[end] != u'\r') ++end;
        const bool crlf = end + 1 < n && text_[end] == u'\r' && text_[end + 1] == u'\n';
        next = end + (crlf ? 2 : 1);
    } else {
        end = text_.indexOf(u'\n', pos_);
        if (end < 0) end = n;
        next = end + 1;
    }
    // The line is copied into the caller's buffer, which keeps its capacity
    // from line to line: no allocation per line.
    qsizetype length = end - pos_;
    if (!cr_ends_lines_ && length > 0 && text_[end - 1] == u'\r') --length;  // CR LF
    line.resize(length);
    std::copy_n(text_.constData() + pos_, length, line.data());
    if (!cr_ends_lines_ && line.contains(u'\r')) line.remove(u'\r');
    pos_ = std::min(next, n);
    ++line_no_;
    canonicalise(line);
    if (gedcom7_) unescape_leading_at(line);
    return true;
}

// True for the line most files consist of: a one-digit level at the start,
// one blank, and an upper-case tag with no record id before it. Such a line
// is canonical already.
static bool plain_canonical_line(const QString& line) {
    const qsizetype n = line.size();
    const QChar* p = line.constData();
    if (n < 3 || !is_digit(p[0]) || p[1] != u' ' || is_blank(p[2]) || p[2] == u'@') return false;
    for (qsizetype i = 2; i < n && !is_blank(p[i]); ++i)
        if (p[i] >= u'a' && p[i] <= u'z') return false;
    return true;
}

void GedcomInput::canonicalise(QString& line) {
    if (plain_canonical_line(line)) return;
    qsizetype start = skip_blanks(line, 0);
    while (start < line.size() && line[start].unicode() < 0x20) start = skip_blanks(line, start + 1);
    if (start > 0) line.remove(0, start);
    if (line.size() < 2 || !is_digit(line[0]) || !is_blank(line[1])) return;  // two-digit levels too

    // Positions of the id (if any) and the tag after the one-digit level.
    const qsizetype id_begin = skip_blanks(line, 1);
    const bool has_id = id_begin < line.size() && line[id_begin] == u'@';
    const qsizetype id_end = has_id ? token_end(line, id_begin, true) : id_begin;
    const qsizetype tag_begin = has_id ? skip_blanks(line, id_end) : id_begin;
    const qsizetype tag_end = token_end(line, tag_begin, false);

    const bool canonical = line[1] == u' ' && id_begin == 2 &&
                           (!has_id || (tag_begin == id_end + 1 && line[id_end] == u' ') ||
                            tag_begin == line.size()) &&
                           !has_lower_ascii(QStringView(line).mid(tag_begin, tag_end - tag_begin));
    if (canonical) return;

    QString out;
    out.reserve(line.size());
    out.append(line[0]).append(u' ');
    if (has_id) {
        out.append(QStringView(line).mid(id_begin, id_end - id_begin));
        if (tag_begin < line.size()) out.append(u' ');
    }
    QString tag = line.mid(tag_begin, tag_end - tag_begin);
    for (QChar& c : tag)
        if (c >= u'a' && c <= u'z') c = c.toUpper();
    out.append(tag);
    out.append(QStringView(line).mid(tag_end));
    line = std::move(out);
}
