#include "reports/rtf_writer.h"

#include "app/errors.h"
#include "app/text_codec.h"
#include "reports/code_points.h"
#include "reports/phrases.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <string>

namespace {

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\n"
    "\\viewkind4\\pard\\plain\\f0\\fs24\n";

// The Windows-1251 byte of each character the code page has; 0 for the rest.
const std::array<unsigned char, 0x10000>& cp1251_bytes() {
    static const auto table = [] {
        std::array<unsigned char, 0x10000> t{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const QString c = decode_cp1251(QByteArrayView(&byte, 1));
            if (c.size() == 1) t[c.at(0).unicode()] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

// The fallback after \uN, written as \'hh: the character's Windows-1251 byte
// (the declared code page) or "?". A hex escape rather than a plain "?" also
// keeps readers that miscount the skipped characters on track.
void append_fallback(std::string& out, char16_t u) {
    const unsigned char b = cp1251_bytes()[u];
    static const char* const kHex = "0123456789abcdef";
    out += "\\'";
    out += kHex[(b ? b : '?') >> 4];
    out += kHex[(b ? b : '?') & 0xF];
}

// Appends `text` escaped: RTF's own characters, tabs, and \uN for everything
// beyond ASCII. N is the signed 16-bit value of each UTF-16 unit, so a
// character outside the BMP becomes its surrogate pair, as Word writes it.
void append_escaped(std::string& out, QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;  // other control characters have no place in a paragraph
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            char number[8] = {'\\', 'u'};
            const auto end = std::to_chars(number + 2, number + sizeof number,
                                           static_cast<int>(static_cast<qint16>(u)));
            out.append(number, static_cast<size_t>(end.ptr - number));
            append_fallback(out, u);
        }
    }
}

void append_paragraph(std::string& out, const Paragraph& p) {
    const int split = code_points::utf16_offset(p.text, p.bold_length);
    const QStringView text(p.text);
    if (split > 0) {
        out += "{\\b ";
        append_escaped(out, text.left(split));
        out += '}';
    }
    append_escaped(out, text.mid(split));
    out += "\\par\n";
}

}  // namespace

// Writes the RTF to `device` in chunks, so a long report never exists twice
// over in memory. Returns false when the device refuses a write.
bool write_rtf(QIODevice& device, const std::vector<Paragraph>& paragraphs) {
    constexpr size_t kChunk = 1 << 20;
    std::string out;
    out.reserve(kChunk + 4096);
    auto flush = [&] {
        const auto size = static_cast<qint64>(out.size());
        const bool written = device.write(out.data(), size) == size;
        out.clear();  // keeps the buffer
        return written;
    };
    out += kHeader;
    for (const Paragraph& p : paragraphs) {
        append_paragraph(out, p);
        if (out.size() >= kChunk && !flush()) return false;
    }
    out += "}\n";
    return flush();
}

QByteArray rtf_bytes(const std::vector<Paragraph>& paragraphs) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write_rtf(buffer, paragraphs);
    return bytes;
}

void save_rtf(const std::vector<Paragraph>& paragraphs, const QString& path) {
    QSaveFile file(path);
    auto fail = [&]() {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(phrases::save_failed(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly)) fail();
    if (!write_rtf(file, paragraphs)) fail();
    if (!file.commit()) fail();
}
