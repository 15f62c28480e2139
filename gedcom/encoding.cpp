#include "gedcom/encoding.h"

#include "base/text_codec.h"
#include "gedcom/code_pages.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringDecoder>
#include <uchardet/uchardet.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character that begins at p[i] (1 for
// ASCII), or 0 when the byte begins none: an overlong form, a surrogate, a
// code point above U+10FFFF, a stray continuation byte or a sequence cut
// short. `*cut_by_line_end` is set when the sequence was cut short by a CR or
// LF byte: the one fault that a CONC line can mend.
int utf8_length_at(const unsigned char* p, qsizetype i, qsizetype n, bool* cut_by_line_end) {
    const unsigned c = p[i];
    if (c < 0x80) return 1;
    int len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else return 0;
    for (int k = 1; k < len; ++k) {
        if (i + k >= n) return 0;
        const unsigned b = p[i + k];
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) {
            *cut_by_line_end = b == '\r' || b == '\n';
            return 0;
        }
    }
    return len;
}

// What a file's bytes hold as UTF-8.
struct Utf8Stats {
    qint64 multibyte = 0;  // well-formed characters of two to four bytes
    qint64 invalid = 0;    // bytes that begin no well-formed character
    qint64 cuts = 0;       // ... of them the lead bytes of sequences cut by a line end

    // The most that joining the characters cut before CONC lines can mend:
    // each cut stands for at most four invalid bytes and one character.
    qint64 invalid_after_joining() const { return std::max<qint64>(0, invalid - 4 * cuts); }
    qint64 multibyte_after_joining() const { return multibyte + cuts; }
};

// Counts the well-formed multi-byte characters and the invalid bytes. With
// `stop_early` the count ends once the invalid bytes are too many for the
// rule of a hundred, whatever the rest holds (a Windows-1251 file is refused
// within its first Cyrillic words).
Utf8Stats utf8_stats(QByteArrayView b, bool stop_early) {
    Utf8Stats s;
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
            ++s.multibyte;
            i += 2;
            continue;
        }
        bool cut = false;
        if (const int len = utf8_length_at(p, i, n, &cut)) {
            ++s.multibyte;
            i += len;
            continue;
        }
        ++s.invalid;
        s.cuts += cut ? 1 : 0;
        ++i;
        // At most one more multi-byte character per two bytes left.
        if (stop_early && s.invalid_after_joining() * 100 > s.multibyte_after_joining() + (n - i) / 2) break;
    }
    return s;
}

// UTF-8 by the rule of a hundred: well-formed multi-byte characters at least
// a hundred times the invalid bytes, once the characters split before CONC
// lines are joined. Only a file that joining may turn into UTF-8 pays for the
// joined copy: in a Windows-1251 file many lines end in a Cyrillic letter,
// which looks like a cut character, but its other letters stay invalid.
bool reads_as_utf8(const QByteArray& b) {
    Utf8Stats s = utf8_stats(b, true);
    const bool joining_may_pass =
        s.cuts > 0 && s.multibyte_after_joining() >= 100 * s.invalid_after_joining();
    if (joining_may_pass) s = utf8_stats(join_split_utf8(b), true);
    return s.multibyte > 0 && s.multibyte >= 100 * s.invalid;
}

// Decodes UTF-8 that holds invalid bytes: each becomes one U+FFFD.
DecodedText decode_utf8_leniently(QByteArrayView b) {
    DecodedText out;
    out.text.reserve(b.size());
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    bool line_end_seen = true;
    for (qsizetype i = 0; i < n;) {
        bool cut = false;
        const int len = utf8_length_at(p, i, n, &cut);
        if (len == 0) {
            ++out.invalid_count;
            if (line_end_seen) out.invalid_bytes.push_back(out.text.size());
            line_end_seen = false;
            out.text.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        if (p[i] == '\r' || p[i] == '\n') line_end_seen = true;
        char32_t cp = len == 1 ? p[i] : p[i] & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        if (QChar::requiresSurrogates(cp)) {
            out.text.append(QChar(QChar::highSurrogate(cp)));
            out.text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.text.append(QChar(static_cast<char16_t>(cp)));
        }
        i += len;
    }
    return out;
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

// The value of the header's CHAR line (before the first record after HEAD),
// upper-cased; empty when there is none.
QString declared_charset(const QByteArray& b) {
    static const QRegularExpression char_line(
        QStringLiteral(R"(^[ \t]*1[ \t]+CHAR[ \t]+([^\n]*?)[ \t]*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression record(QStringLiteral(R"([\r\n][ \t]*0[ \t]+@)"));
    QString head = QString::fromLatin1(b.left(64 * 1024));
    head.replace(u'\r', u'\n');  // files of classic Mac exporters end lines with CR alone
    const auto first_record = record.match(head);
    if (first_record.hasMatch()) head.truncate(first_record.capturedStart());
    const auto match = char_line.match(head);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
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
    qint64 all = 0, c0_df = 0, e0_ff = 0, b0_df = 0, letters866 = 0, letters437 = 0;
};

HighCounts count_high(const QByteArray& b) {
    HighCounts h;
    for (char c : b) {
        const auto x = static_cast<unsigned char>(c);
        if (x < 0x80) continue;
        ++h.all;
        if (x >= 0xC0 && x <= 0xDF) ++h.c0_df;
        if (x >= 0xE0) ++h.e0_ff;
        if (x >= 0xB0 && x <= 0xDF) ++h.b0_df;
        if (x <= 0xAF || (x >= 0xE0 && x <= 0xF1)) ++h.letters866;
        if (x <= 0xA5) ++h.letters437;
    }
    return h;
}

bool is_letter_byte(unsigned char x) {
    return (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || (x >= 0xC0 && x != 0xD7 && x != 0xF7);
}

// Bytes that are letters in Windows-1250 (Ł ł Ą ą Ż ż Ź Ť ť Ľ ľ) but signs in
// Windows-1252 (£ ³ ¥ ¹ ¯ ¿ ¼ ¾ and three undefined bytes): one of them
// written next to a letter, as in "Stanis\xB3aw", is a Central European letter.
bool has_central_european_letter(const QByteArray& b) {
    static constexpr unsigned char kOnly1250[] = {0x8D, 0x8F, 0x9D, 0xA3, 0xA5, 0xAF, 0xB3, 0xB9, 0xBC, 0xBE, 0xBF};
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80 || std::find(std::begin(kOnly1250), std::end(kOnly1250), p[i]) == std::end(kOnly1250))
            continue;
        if ((i > 0 && is_letter_byte(p[i - 1])) || (i + 1 < n && is_letter_byte(p[i + 1]))) return true;
    }
    return false;
}

// Bytes of the Czech letters č ř ě ů ň ď Č Ř Ě in Windows-1250.
bool has_czech_letter(const QByteArray& b) {
    static constexpr unsigned char kCzech[] = {0xE8, 0xF8, 0xEC, 0xF9, 0xF2, 0xEF, 0xC8, 0xD8, 0xCC};
    return std::any_of(b.begin(), b.end(), [](char c) {
        return std::find(std::begin(kCzech), std::end(kCzech), static_cast<unsigned char>(c)) != std::end(kCzech);
    });
}

// The header names the code page of IBM PCs (DOS), or the detector names a
// DOS Latin code page.
bool dos_latin(const QString& declared, const QString& verdict) {
    static const QStringList kDeclared = {QStringLiteral("IBMPC"), QStringLiteral("IBM PC"), QStringLiteral("IBM-PC"),
                                          QStringLiteral("IBM DOS"), QStringLiteral("MS-DOS"), QStringLiteral("MSDOS"),
                                          QStringLiteral("CP437"), QStringLiteral("IBM437")};
    static const QStringList kVerdicts = {QStringLiteral("IBM437"), QStringLiteral("IBM850"), QStringLiteral("IBM852"),
                                          QStringLiteral("IBM865")};
    return kDeclared.contains(declared) || kVerdicts.contains(verdict);
}

// The detector has no confidence figure of its own; its verdict is trusted
// only where the bytes agree: Russian text is mostly lower-case letters, which
// sit at 0xC0..0xDF in KOI8-R (upper case in Windows-1251), in IBM866 no
// letters sit at 0xB0..0xDF (box drawing), Western and Central European text
// has no runs of three letters at or above 0xC0, and the accented letters of
// code page 437 sit at 0x80..0xA5 (Russian text in IBM866 has about a third
// of its letters at 0xE0..0xEF).
std::optional<GedcomEncoding> confident_8bit(const QByteArray& b, const QString& declared) {
    const QString verdict = detector_verdict(b);
    const HighCounts h = count_high(b);
    if (verdict == QLatin1String("KOI8-R") && h.c0_df > h.e0_ff) return GedcomEncoding::Koi8r;
    if ((verdict == QLatin1String("IBM866") || verdict == QLatin1String("CP866")) && h.b0_df * 4 < h.letters866)
        return GedcomEncoding::Ibm866;
    if (dos_latin(declared, verdict) && h.letters437 * 10 >= h.all * 9) return GedcomEncoding::Cp437;
    static const QStringList kWestern = {QStringLiteral("WINDOWS-1252"), QStringLiteral("ISO-8859-1"),
                                         QStringLiteral("ISO-8859-15"), QStringLiteral("WINDOWS-1250"),
                                         QStringLiteral("ISO-8859-2")};
    // Czech text (č ř ě ů ň ď) has no byte that is a sign in Windows-1252:
    // the detector's Central European verdict decides it when such letters
    // are there, which Western text has seldom (è ø ì ù ò ï).
    static const QStringList kCentral = {QStringLiteral("WINDOWS-1250"), QStringLiteral("ISO-8859-2")};
    if (kWestern.contains(verdict) && runs_of_high_letters(b) == 0)
        return (kCentral.contains(verdict) && has_czech_letter(b)) || has_central_european_letter(b)
                   ? GedcomEncoding::Cp1250
                   : GedcomEncoding::Cp1252;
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
    case GedcomEncoding::Cp1250: return QStringLiteral("Windows-1250");
    case GedcomEncoding::Cp437: return QStringLiteral("IBM437");
    }
    return QString();
}

std::span<const EncodingChoiceInfo> encoding_choices() {
    static constexpr EncodingChoiceInfo kChoices[] = {
        {EncodingChoice::Auto, "auto", "Автоматически"},
        {EncodingChoice::Cp1251, "windows-1251", "Windows-1251"},
        {EncodingChoice::Utf8, "utf-8", "UTF-8"},
        {EncodingChoice::Utf16, "utf-16", "UTF-16"},
        {EncodingChoice::Ansel, "ansel", "ANSEL"},
        {EncodingChoice::Koi8r, "koi8-r", "KOI8-R"},
        {EncodingChoice::Ibm866, "ibm866", "IBM866 (DOS)"},
        {EncodingChoice::Cp1252, "windows-1252", "Windows-1252"},
        {EncodingChoice::Cp1250, "windows-1250", "Windows-1250"},
    };
    return kChoices;
}

std::optional<EncodingChoice> encoding_choice_named(const QString& name) {
    for (const EncodingChoiceInfo& info : encoding_choices())
        if (name.compare(QLatin1String(info.cli_name), Qt::CaseInsensitive) == 0) return info.choice;
    return std::nullopt;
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
    if (reads_as_utf8(b)) return GedcomEncoding::Utf8;
    const QString declared = declared_charset(b);
    if (declared == QLatin1String("ANSEL") && runs_of_high_letters(b) == 0) return GedcomEncoding::Ansel;
    if (auto other = confident_8bit(b, declared)) return *other;
    return GedcomEncoding::Cp1251;
}

GedcomEncoding resolve_encoding(const QByteArray& b, EncodingChoice choice) {
    switch (choice) {
    case EncodingChoice::Auto: return detect_encoding(b);
    case EncodingChoice::Cp1251: return GedcomEncoding::Cp1251;
    case EncodingChoice::Utf8: return GedcomEncoding::Utf8;
    case EncodingChoice::Utf16: return utf16_encoding(b).value_or(GedcomEncoding::Utf16LE);
    case EncodingChoice::Ansel: return GedcomEncoding::Ansel;
    case EncodingChoice::Koi8r: return GedcomEncoding::Koi8r;
    case EncodingChoice::Ibm866: return GedcomEncoding::Ibm866;
    case EncodingChoice::Cp1252: return GedcomEncoding::Cp1252;
    case EncodingChoice::Cp1250: return GedcomEncoding::Cp1250;
    }
    return detect_encoding(b);
}

// Decoded text with nothing invalid in it.
static DecodedText plain_text(QString text) {
    DecodedText d;
    d.text = std::move(text);
    return d;
}

DecodedText decode_gedcom_text(const QByteArray& b, GedcomEncoding e) {
    switch (e) {
    case GedcomEncoding::Ascii:
        return plain_text(QString::fromLatin1(b));
    case GedcomEncoding::Utf8: {
        const QByteArrayView body = QByteArrayView(b).sliced(has_prefix(b, "\xEF\xBB\xBF", 3) ? 3 : 0);
        // Qt's decoder puts U+FFFD in place of every ill-formed sequence, so
        // only a text holding one (or a U+FFFD of its own) needs the bytes
        // counted again; a well-formed file is not scanned a second time.
        QString text = QString::fromUtf8(body);
        if (!text.contains(QChar::ReplacementCharacter) || utf8_stats(body, false).invalid == 0)
            return plain_text(std::move(text));
        text = QString();
        return decode_utf8_leniently(join_split_utf8(body.toByteArray()));
    }
    case GedcomEncoding::Utf16LE:
    case GedcomEncoding::Utf16BE: {
        const bool le = e == GedcomEncoding::Utf16LE;
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Default);
        QString text = decoder.decode(b);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return plain_text(std::move(text));
    }
    case GedcomEncoding::Ansel: return plain_text(decode_ansel(b));
    case GedcomEncoding::Cp1251: return plain_text(decode_cp1251(b));
    case GedcomEncoding::Koi8r: return plain_text(decode_koi8r(b));
    case GedcomEncoding::Ibm866: return plain_text(decode_ibm866(b));
    case GedcomEncoding::Cp1252: return plain_text(decode_cp1252(b));
    case GedcomEncoding::Cp1250: return plain_text(decode_cp1250(b));
    case GedcomEncoding::Cp437: return plain_text(decode_cp437(b));
    }
    return {};
}

QString decode_gedcom(const QByteArray& b, GedcomEncoding e) { return decode_gedcom_text(b, e).text; }
