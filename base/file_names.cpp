/*
 * Converts file names between the system's bytes and the program's text. Reading splits the bytes
 * into valid UTF-8 sequences and single raw bytes, each raw byte becoming one code unit at a fixed
 * offset; writing subtracts that offset again. On Windows the path conversions skip this, as names
 * there are wide characters already.
 */
#include "base/file_names.h"

#include <QDir>

namespace file_names {

namespace {

constexpr char16_t kRawBase = 0xDC00;

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself and never becomes
// raw.
bool is_raw(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }

// The length of the valid UTF-8 sequence starting at `i`, or 0.
qsizetype valid_sequence(QByteArrayView s, qsizetype i) {
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80) return 1;
    qsizetype n = 0;
    char32_t min = 0, cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, min = 0x80, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, min = 0x800, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, min = 0x10000, cp = lead & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (qsizetype k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms and encoded surrogates. The bytes ED B2 80 would decode to U+DC80,
    // the very unit that stands for a raw byte 80; refused, they are kept as three raw units.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

QString from_bytes(QByteArrayView name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n = valid_sequence(name, i);
        if (n == 0) {
            // Only one byte is consumed, so a valid sequence right after a bad byte is still
            // recognised.
            out += QChar(char16_t(kRawBase + static_cast<unsigned char>(name[i])));
            ++i;
        } else {
            out += QString::fromUtf8(name.sliced(i, n));
            i += n;
        }
    }
    return out;
}

QByteArray to_bytes(const QString& path) {
    if (!has_raw_bytes(path)) return path.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    // Runs one step past the end so that the text after the last raw unit is written too.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !is_raw(path[i])) continue;
        // Text is encoded in runs between raw units, since toUtf8 would put a replacement
        // character for a lone surrogate.
        out += QStringView(path).sliced(start, i - start).toUtf8();
        if (i < path.size()) out += static_cast<char>(path[i].unicode() - kRawBase);
        start = i + 1;
    }
    return out;
}

bool has_raw_bytes(const QString& path) {
    for (QChar c : path)
        if (is_raw(c)) return true;
    return false;
}

std::filesystem::path to_fs(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(to_bytes(path).toStdString());
#endif
}

QString from_fs(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return from_bytes(QByteArrayView(path.native()));
#endif
}

QString shown(const QString& path) {
    QString out = QDir::toNativeSeparators(path);
    if (!has_raw_bytes(out)) return out;
    QString escaped;
    for (QChar c : out) {
        if (is_raw(c))
            escaped += QStringLiteral("\\x") + QString::number(c.unicode() - kRawBase, 16).toUpper();
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace file_names
