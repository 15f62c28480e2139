#include "base/ini_file.h"

#include "base/code_points.h"
#include "base/errors.h"
#include "base/file_calls.h"
#include "base/safe_file.h"
#include "base/text_codec.h"

#include <QStringDecoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// UTF-16 units taken as they stand, unpaired surrogates included, so that
// the text goes back to the very same bytes.
QString decode_utf16(QByteArrayView bytes, bool big_endian) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(big_endian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    return text;
}

QByteArray encode_utf16(const QString& text, bool big_endian) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        out[2 * i + (big_endian ? 0 : 1)] = static_cast<char>(u >> 8);
        out[2 * i + (big_endian ? 1 : 0)] = static_cast<char>(u & 0xFF);
    }
    return out;
}

// UTF-8 text as it stands: a mark at its start is a character of the text
// (the file's own mark has been taken off before), not dropped.
QString utf8_text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// True when every character of `text` has its own byte in Windows-1251.
bool fits_cp1251(const QString& text) { return decode_cp1251(encode_cp1251(text)) == text; }

bool is_quote(QChar c) { return c == u'"' || c == u'\''; }

bool quoted(const QString& v) {
    return v.size() >= 2 && is_quote(v.front()) && v.back() == v.front();
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<QString> section_name(const QString& line) {
    QString t = line.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    qsizetype close = t.indexOf(u']');
    return t.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key of a "key=value" line; comments (";") and lines without "=" have none.
std::optional<QString> key_name(const QString& line) {
    QString t = line.trimmed();
    qsizetype eq = t.indexOf(u'=');
    if (t.isEmpty() || t.startsWith(u';') || eq <= 0) return std::nullopt;
    return t.left(eq).trimmed();
}

QString raw_value(const QString& line) {
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    return quoted(v) ? v.mid(1, v.size() - 2) : v;
}

// Cuts `v` after `max` characters, counting a surrogate pair as one.
QString cut(const QString& v, int max) { return v.left(code_points::utf16_offset(v, max)); }

// The text stored for `value`: one line, quoted when trimming or the quote rule
// on reading would change it otherwise.
QString stored_form(QString value) {
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    if (value != value.trimmed() || quoted(value)) return u'"' + value + u'"';
    return value;
}

// The bytes of `path` when it is a regular file that could be read.
bool read_regular_file(const QString& path, QByteArray& bytes) {
    const file_calls::FileState state = file_calls::file_state(path);
    if (!state.exists || !state.regular) return false;
    file_calls::FileState before, after;
    return file_calls::read_whole_file(path, bytes, before, {}, after) == 0;
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

IniFile IniFile::read(const QString& path) {
    // Only a regular file is read: a pipe or a device would never end.
    QByteArray bytes;
    if (!read_regular_file(path, bytes)) return {};
    return from_bytes(bytes);
}

IniFile IniFile::from_bytes(const QByteArray& raw) {
    IniFile ini;
    QString text;
    if (raw.startsWith(kUtf16LeBom) || raw.startsWith(kUtf16BeBom)) {
        const bool big_endian = raw.startsWith(kUtf16BeBom);
        ini.encoding_ = big_endian ? Encoding::Utf16Be : Encoding::Utf16Le;
        QByteArrayView body = QByteArrayView(raw).sliced(2);
        if (body.size() % 2 != 0) {
            ini.odd_tail_ = raw.right(1);
            body = body.first(body.size() - 1);
        }
        text = decode_utf16(body, big_endian);
    } else if (raw.startsWith(kUtf8Bom) && is_valid_utf8(QByteArrayView(raw).sliced(3))) {
        ini.encoding_ = Encoding::Utf8Bom;
        text = utf8_text(QByteArrayView(raw).sliced(3));
    } else if (is_valid_utf8(raw)) {
        text = utf8_text(raw);
    } else {
        // A UTF-8 mark before Windows-1251 text stays in front of it.
        if (raw.startsWith(kUtf8Bom)) ini.kept_head_ = kUtf8Bom;
        ini.encoding_ = Encoding::Cp1251;
        text = decode_cp1251(QByteArrayView(raw).sliced(ini.kept_head_.size()));
    }
    bool end_chosen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        Line line{text.mid(start, i - start), crlf ? QStringLiteral("\r\n") : QString(text[i])};
        if (!end_chosen) {
            ini.new_line_end_ = line.end;
            end_chosen = true;
        }
        ini.lines_.push_back(std::move(line));
        if (crlf) ++i;
        start = i + 1;
    }
    if (start < text.size()) ini.lines_.push_back({text.mid(start), QString()});
    return ini;
}

IniFile::Location IniFile::find_section(const QString& section) const {
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        auto name = section_name(lines_[i].text);
        if (!name || !same_name(*name, section)) continue;
        Location where{i, i};
        const int end = section_end(i);
        for (int j = i + 1; j < end; ++j)
            if (key_name(lines_[j].text)) where.last_key = j;
        return where;
    }
    return {};
}

int IniFile::section_end(int header) const {
    int i = header + 1;
    while (i < static_cast<int>(lines_.size()) && !section_name(lines_[i].text)) ++i;
    return i;
}

int IniFile::find_key(const Location& where, const QString& key) const {
    if (where.header < 0) return -1;
    for (int i = where.header + 1; i <= where.last_key; ++i) {
        auto name = key_name(lines_[i].text);
        if (name && same_name(*name, key)) return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    int i = find_key(find_section(section), key);
    if (i < 0) return std::nullopt;
    return cut(raw_value(lines_[i].text), kMaxValueLength);
}

void IniFile::set_value(const QString& section, const QString& key, const QString& value) {
    Location where = find_section(section);
    const int i = find_key(where, key);
    if (i >= 0) {
        if (raw_value(lines_[i].text) == value) return;
        lines_[i].text = *key_name(lines_[i].text) + u'=' + stored_form(value);
        return;
    }
    if (where.header < 0) {
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
            insert_line(static_cast<int>(lines_.size()), QString());
        insert_line(static_cast<int>(lines_.size()), u'[' + section + u']');
        where.header = where.last_key = static_cast<int>(lines_.size()) - 1;
    }
    insert_line(where.last_key + 1, key + u'=' + stored_form(value));
}

void IniFile::insert_line(int index, const QString& text) {
    if (index > 0 && lines_[index - 1].end.isEmpty()) lines_[index - 1].end = new_line_end_;
    lines_.insert(lines_.begin() + index, Line{text, new_line_end_});
}

// Every encoding used here maps the text it read back to the same bytes, so
// lines that were not changed keep their bytes without being kept apart.
QByteArray IniFile::to_bytes() const {
    QString text;
    for (const Line& line : lines_) text += line.text + line.end;
    switch (encoding_) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8Bom: return kUtf8Bom + text.toUtf8();
    case Encoding::Utf16Le: return kUtf16LeBom + encode_utf16(text, false) + odd_tail_;
    case Encoding::Utf16Be: return kUtf16BeBom + encode_utf16(text, true) + odd_tail_;
    case Encoding::Cp1251: return fits_cp1251(text) ? kept_head_ + encode_cp1251(text) : kUtf8Bom + text.toUtf8();
    }
    return {};
}

bool IniFile::write(const QString& path, QString* error) const {
    const QByteArray bytes = to_bytes();
    QByteArray old;
    if (read_regular_file(path, old) && old == bytes) return true;
    try {
        write_file_safely(path, bytes);
        return true;
    } catch (const FileError& e) {
        if (error) *error = e.message();
        return false;
    }
}
