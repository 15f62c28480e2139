#include "gedcom/encoding.h"

#include "app/text_codec.h"
#include "gedcom/code_pages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <uchardet/uchardet.h>
#include <cstring>
#include <memory>

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Position of the first byte sequence that is not strict UTF-8 (an overlong
// form, a surrogate, a code point above U+10FFFF, a sequence cut short), or -1
// when there is none. `cut_by_line_end` tells whether it is a sequence cut
// short by a CR or LF byte: the one fault that a CONC line can mend.
qsizetype first_invalid_utf8(QByteArrayView b, bool* cut_by_line_end) {
    *cut_by_line_end = false;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        // GEDCOM text is mostly ASCII: pass over it eight bytes at a time.
        while (n - i >= 8) {
            quint64 word;
            memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Two-byte characters (Cyrillic, most accented Latin letters) are the
        // common case and need no range checks beyond their lead byte.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        int len;
        unsigned min;
        if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000;
        else return i;
        unsigned cp = c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            if (i + k >= n) return i;
            if ((p[i + k] & 0xC0) != 0x80) {
                *cut_by_line_end = p[i + k] == '\r' || p[i + k] == '\n';
                return i;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short.
bool strict_utf8(QByteArrayView b) {
    bool cut = false;
    return first_invalid_utf8(b, &cut) < 0;
}

// Strict UTF-8 once the characters split before CONC lines are joined. The
// joining changes nothing before the first fault, so a first fault that is
// not a sequence cut by a line end stays a fault: only that case pays for the
// joined copy (a Windows-1251 file is refused at its first Cyrillic word).
bool utf8_when_joined(const QByteArray& b) {
    bool cut = false;
    if (first_invalid_utf8(b, &cut) < 0) return true;
    return cut && strict_utf8(join_split_utf8(b));
}

bool has_prefix(const QByteArray& b, const char* p, int n) { return b.size() >= n && memcmp(b.constData(), p, n) == 0; }

// UTF-16 without its mark: GEDCOM text is mostly ASCII, so every other byte is 0.
std::optional<GedcomEncoding> utf16_without_mark(const QByteArray& b) {
    const qsizetype n = std::min<qsizetype>(b.size() & ~qsizetype(1), 200);
    if (n < 4) return std::nullopt;
    int zero_even = 0, zero_odd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        zero_even += b[i] == 0;
        zero_odd += b[i + 1] == 0;
    }
    const int pairs = static_cast<int>(n / 2);
    // Level digits, blanks and tags are ASCII even in a file of Cyrillic names.
    if (zero_odd * 3 >= pairs && zero_even == 0) return GedcomEncoding::Utf16LE;
    if (zero_even * 3 >= pairs && zero_odd == 0) return GedcomEncoding::Utf16BE;
    return std::nullopt;
}

bool is_ascii(const QByteArray& b) {
    const char* p = b.constData();
    const qsizetype n = b.size();
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        quint64 word;
        memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Longest run of bytes at or above 0xC0: letters of a Cyrillic word in
// Windows-1251; ANSEL and Western code pages rarely put three in a row.
int runs_of_high_letters(const QByteArray& b) {
    int runs = 0, len = 0;
    for (char c : b) {
        if (static_cast<unsigned char>(c) >= 0xC0) {
            if (++len == 3) ++runs;
        } else {
            len = 0;
        }
    }
    return runs;
}

// The header's CHAR line (before the first record after HEAD) names ANSEL.
bool declares_ansel(const QByteArray& b) {
    static const QRegularExpression char_line(
        QStringLiteral(R"(^[ \t]*1[ \t]+CHAR[ \t]+ANSEL[ \t\r]*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression record(QStringLiteral(R"([\r\n][ \t]*0[ \t]+@)"));
    QString head = QString::fromLatin1(b.left(64 * 1024));
    head.replace(u'\r', u'\n');  // files of classic Mac exporters end lines with CR alone
    const auto first_record = record.match(head);
    if (first_record.hasMatch()) head.truncate(first_record.capturedStart());
    return char_line.match(head).hasMatch();
}

QString detector_verdict(const QByteArray& b) {
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> ud(uchardet_new(), uchardet_delete);
    if (!ud) return QString();
    // The first megabytes tell as much as the whole of a large file.
    const qsizetype n = std::min<qsizetype>(b.size(), 4 * 1024 * 1024);
    uchardet_handle_data(ud.get(), b.constData(), static_cast<size_t>(n));
    uchardet_data_end(ud.get());
    return QString::fromLatin1(uchardet_get_charset(ud.get())).toUpper();
}

struct HighCounts {
    qint64 c0_df = 0, e0_ff = 0, b0_df = 0, letters866 = 0;
};

HighCounts count_high(const QByteArray& b) {
    HighCounts h;
    for (char c : b) {
        const auto x = static_cast<unsigned char>(c);
        if (x >= 0xC0 && x <= 0xDF) ++h.c0_df;
        if (x >= 0xE0) ++h.e0_ff;
        if (x >= 0xB0 && x <= 0xDF) ++h.b0_df;
        if ((x >= 0x80 && x <= 0xAF) || (x >= 0xE0 && x <= 0xF1)) ++h.letters866;
    }
    return h;
}

// The detector has no confidence figure of its own; its verdict is trusted
// only where the bytes agree: Russian text is mostly lower-case letters, which
// sit at 0xC0..0xDF in KOI8-R (upper case in Windows-1251), in IBM866 no
// letters sit at 0xB0..0xDF (box drawing), and Western text has no runs of
// three letters at or above 0xC0.
std::optional<GedcomEncoding> confident_8bit(const QByteArray& b) {
    const QString verdict = detector_verdict(b);
    const HighCounts h = count_high(b);
    if (verdict == QLatin1String("KOI8-R") && h.c0_df > h.e0_ff) return GedcomEncoding::Koi8r;
    if ((verdict == QLatin1String("IBM866") || verdict == QLatin1String("CP866")) && h.b0_df * 4 < h.letters866)
        return GedcomEncoding::Ibm866;
    const bool western = verdict == QLatin1String("WINDOWS-1252") || verdict == QLatin1String("ISO-8859-1") ||
                         verdict == QLatin1String("ISO-8859-15");
    if (western && runs_of_high_letters(b) == 0) return GedcomEncoding::Cp1252;
    return std::nullopt;
}


// Number of continuation bytes missing at the end of `out`, 0 when it ends
// with a whole character.
int missing_continuations(const QByteArray& out) {
    const qsizetype n = out.size();
    for (int back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(out[n - back]);
        if ((c & 0xC0) == 0x80) continue;
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return len > back ? len - back : 0;
    }
    return 0;
}

// Position of the value of a CONC line starting at `i`, or -1.
qsizetype conc_value_at(const QByteArray& b, qsizetype i) {
    const qsizetype n = b.size();
    while (i < n && (b[i] == ' ' || b[i] == '\t')) ++i;
    const qsizetype level = i;
    while (i < n && b[i] >= '0' && b[i] <= '9') ++i;
    if (i == level || i >= n || b[i] != ' ') return -1;
    while (i < n && b[i] == ' ') ++i;
    if (n - i < 5 || QByteArrayView(b.constData() + i, 4).compare("CONC", Qt::CaseInsensitive) != 0 ||
        b[i + 4] != ' ')
        return -1;
    return i + 5;
}

}  // namespace

QString encoding_name(GedcomEncoding e) {
    switch (e) {
    case GedcomEncoding::Ascii: return QStringLiteral("ASCII");
    case GedcomEncoding::Utf8: return QStringLiteral("UTF-8");
    case GedcomEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case GedcomEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case GedcomEncoding::Ansel: return QStringLiteral("ANSEL");
    case GedcomEncoding::Cp1251: return QStringLiteral("Windows-1251");
    case GedcomEncoding::Koi8r: return QStringLiteral("KOI8-R");
    case GedcomEncoding::Ibm866: return QStringLiteral("IBM866");
    case GedcomEncoding::Cp1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

QByteArray join_split_utf8(const QByteArray& b) {
    QByteArray out;
    out.reserve(b.size());
    const char* p = b.constData();
    const qsizetype n = b.size();
    qsizetype skip_from = -1, skip_len = 0;
    for (qsizetype i = 0; i < n;) {
        if (i == skip_from) {
            i += skip_len;
            continue;
        }
        // The bytes up to the next line end (or the bytes to skip) go over as one run.
        qsizetype end = i;
        while (end < n && p[end] != '\r' && p[end] != '\n' && end != skip_from) ++end;
        out.append(p + i, end - i);
        i = end;
        if (i >= n || i == skip_from) continue;
        // A line ends here: does its last character lack bytes the next CONC line begins with?
        const int missing = missing_continuations(out);
        qsizetype next = i;
        while (next < n && (p[next] == '\r' || p[next] == '\n')) ++next;
        if (missing > 0) {
            const qsizetype v = conc_value_at(b, next);
            bool fits = v >= 0 && v + missing <= n;
            for (int k = 0; fits && k < missing; ++k) fits = is_continuation(p[v + k]);
            if (fits) {
                out.append(p + v, missing);
                skip_from = v;
                skip_len = missing;
            }
        }
        out.append(p + i, next - i);
        i = next;
    }
    return out;
}

std::optional<GedcomEncoding> utf16_encoding(const QByteArray& b) {
    if (has_prefix(b, "\xFF\xFE", 2)) return GedcomEncoding::Utf16LE;
    if (has_prefix(b, "\xFE\xFF", 2)) return GedcomEncoding::Utf16BE;
    return utf16_without_mark(b);
}

GedcomEncoding detect_encoding(const QByteArray& b) {
    if (has_prefix(b, "\xEF\xBB\xBF", 3)) return GedcomEncoding::Utf8;
    if (auto utf16 = utf16_encoding(b)) return *utf16;
    if (is_ascii(b)) return GedcomEncoding::Ascii;
    if (utf8_when_joined(b)) return GedcomEncoding::Utf8;
    if (declares_ansel(b) && runs_of_high_letters(b) == 0) return GedcomEncoding::Ansel;
    if (auto other = confident_8bit(b)) return *other;
    return GedcomEncoding::Cp1251;
}

QString decode_gedcom(const QByteArray& b, GedcomEncoding e) {
    switch (e) {
    case GedcomEncoding::Ascii:
        return QString::fromLatin1(b);
    case GedcomEncoding::Utf8: {
        const QByteArray body = has_prefix(b, "\xEF\xBB\xBF", 3) ? b.mid(3) : b;
        return QString::fromUtf8(strict_utf8(body) ? body : join_split_utf8(body));
    }
    case GedcomEncoding::Utf16LE:
    case GedcomEncoding::Utf16BE: {
        const bool le = e == GedcomEncoding::Utf16LE;
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Default);
        QString text = decoder.decode(b);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    case GedcomEncoding::Ansel: return decode_ansel(b);
    case GedcomEncoding::Cp1251: return decode_cp1251(b);
    case GedcomEncoding::Koi8r: return decode_koi8r(b);
    case GedcomEncoding::Ibm866: return decode_ibm866(b);
    case GedcomEncoding::Cp1252: return decode_cp1252(b);
    }
    return QString();
}
