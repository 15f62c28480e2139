#include "document/rtf_writer.h"

#include "base/safe_file.h"
#include "base/text_codec.h"
#include "base/code_points.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\n";

// A4 (11906 x 16838 twips), margins of 2 cm (1134 twips), the footer 1 cm
// from the paper's edge holding the page number, centred, as a PAGE field.
constexpr const char* kPage =
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\viewkind4\n"
    "\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134"
    "\\footery567\\pgnstarts1\\pgndec\n"
    "{\\footer\\pard\\plain\\qc\\f0\\fs24{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n"
    "\\pard\\plain\\f0\\fs24\n";

// The styles of a document whose paragraphs have roles: the title and two
// heading levels, each with its outline level, so that the navigator of an
// office program lists the headings. Written only when some paragraph is not
// body text: a document of body paragraphs stays as it always was.
constexpr const char* kStylesheet =
    "{\\stylesheet{\\s0\\f0\\fs24 Normal;}"
    "{\\s1\\outlinelevel0\\keepn\\sb240\\sa120\\b\\f0\\fs32\\sbasedon0\\snext0 heading 1;}"
    "{\\s2\\outlinelevel1\\keepn\\sb180\\sa60\\b\\f0\\fs28\\sbasedon0\\snext0 heading 2;}"
    "{\\s15\\qc\\sa240\\b\\f0\\fs36\\sbasedon0\\snext0 Title;}}\n";

// The paragraph properties of each role, repeated on the paragraph itself
// (readers apply a style's look from the paragraph's own words).
const char* style_opening(ParagraphStyle style) {
    switch (style) {
    case ParagraphStyle::title: return "\\pard\\plain\\s15\\qc\\sa240\\b\\f0\\fs36 ";
    case ParagraphStyle::heading1:
        return "\\pard\\plain\\s1\\outlinelevel0\\keepn\\sb240\\sa120\\b\\f0\\fs32 ";
    case ParagraphStyle::heading2:
        return "\\pard\\plain\\s2\\outlinelevel1\\keepn\\sb180\\sa60\\b\\f0\\fs28 ";
    case ParagraphStyle::body: break;
    }
    return "";
}

// What follows a styled paragraph: the body text's plain properties again.
constexpr const char* kBodyAgain = "\\pard\\plain\\f0\\fs24\n";

bool has_roles(const std::vector<Paragraph>& paragraphs) {
    return std::any_of(paragraphs.begin(), paragraphs.end(),
                       [](const Paragraph& p) { return p.style != ParagraphStyle::body; });
}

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

// The longest escape of one UTF-16 unit: \u-32768\'hh.
constexpr size_t kMaxEscape = 12;

// Writes the escape of one UTF-16 unit beyond ASCII at `p`: \uN, N its signed
// 16-bit value (so a character outside the BMP becomes its surrogate pair, as
// Word writes it), then the fallback for readers that do not know \u, written
// as \'hh: the character's Windows-1251 byte (the declared code page) or "?".
// A hex escape rather than a plain "?" also keeps readers that miscount the
// skipped characters on track.
char* write_unicode(char* p, char16_t u) {
    static const char* const kHex = "0123456789abcdef";
    static const auto& code_page = cp1251_bytes();
    *p++ = '\\';
    *p++ = 'u';
    p = std::to_chars(p, p + 6, static_cast<int>(static_cast<qint16>(u))).ptr;
    const unsigned char b = code_page[u] ? code_page[u] : '?';
    *p++ = '\\';
    *p++ = '\'';
    *p++ = kHex[b >> 4];
    *p++ = kHex[b & 0xF];
    return p;
}

// The escapes of the characters a Russian report is mostly made of (Latin-1
// and Cyrillic, up to U+04FF), prepared once; a long report has millions.
struct EscapeTable {
    static constexpr char16_t kEnd = 0x500;
    std::array<std::array<char, kMaxEscape>, kEnd> text{};
    std::array<unsigned char, kEnd> length{};
    EscapeTable() {
        for (char16_t u = 0x80; u < kEnd; ++u)
            length[u] = static_cast<unsigned char>(write_unicode(text[u].data(), u) - text[u].data());
    }
};

char* write_non_ascii(char* p, char16_t u) {
    static const EscapeTable table;
    if (u >= EscapeTable::kEnd) return write_unicode(p, u);
    return std::copy_n(table.text[u].data(), table.length[u], p);
}

// Appends `text` escaped: RTF's own characters, tabs, and \uN for everything
// beyond ASCII. Control characters other than the tab are left out: they have
// no place in a paragraph.
void append_escaped(std::string& out, QStringView text) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(text.size()) * kMaxEscape);
    char* p = out.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            *p++ = '\\';
            *p++ = static_cast<char>(u);
        } else if (u == '\t') {
            p = std::copy_n("\\tab ", 5, p);
        } else if (u >= 0x80) {
            p = write_non_ascii(p, u);
        } else if (u >= 0x20) {
            *p++ = static_cast<char>(u);
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

// Appends one paragraph, handing the output to `flush` whenever it holds
// `chunk` bytes: a paragraph of a huge note never exists escaped as a whole.
template <class Flush>
bool append_paragraph(std::string& out, const Paragraph& p, size_t chunk, Flush&& flush) {
    auto escaped = [&](QStringView text) {
        constexpr qsizetype kSlice = 1 << 16;
        for (qsizetype at = 0; at < text.size(); at += kSlice) {
            append_escaped(out, text.mid(at, kSlice));
            if (out.size() >= chunk && !flush()) return false;
        }
        return true;
    };
    const bool styled = p.style != ParagraphStyle::body;
    if (styled) out += style_opening(p.style);
    const int split = code_points::utf16_offset(p.text, p.bold_length);
    const QStringView text(p.text);
    if (split > 0) {
        out += "{\\b ";
        if (!escaped(text.left(split))) return false;
        out += '}';
    }
    if (!escaped(text.mid(split))) return false;
    out += "\\par\n";
    if (styled) out += kBodyAgain;
    return true;
}

}  // namespace

namespace {

// Hands the RTF to `sink` in chunks of about a megabyte, so a long report never
// exists twice over in memory. Stops at the first chunk `sink` refuses. A
// non-empty `title` goes into the information block.
template <class Sink>
bool emit_rtf(const std::vector<Paragraph>& paragraphs, const QString& title, Sink&& sink) {
    constexpr size_t kChunk = 1 << 20;
    std::string out;
    out.reserve(kChunk + 4096);
    auto flush = [&] {
        const bool written = sink(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
        out.clear();  // keeps the buffer
        return written;
    };
    out += kHeader;
    if (has_roles(paragraphs)) out += kStylesheet;
    if (!title.isEmpty()) {
        out += "{\\info{\\title ";
        append_escaped(out, title);
        out += "}}\n";
    }
    out += kPage;
    for (const Paragraph& p : paragraphs) {
        if (!append_paragraph(out, p, kChunk, flush)) return false;
        if (out.size() >= kChunk && !flush()) return false;
    }
    out += "}\n";
    return flush();
}

}  // namespace

bool write_rtf(QIODevice& device, const std::vector<Paragraph>& paragraphs, const QString& title) {
    return emit_rtf(paragraphs, title, [&device](QByteArrayView chunk) {
        return device.write(chunk.data(), chunk.size()) == chunk.size();
    });
}

QByteArray rtf_bytes(const std::vector<Paragraph>& paragraphs, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write_rtf(buffer, paragraphs, title);
    return bytes;
}

void save_rtf(const ReportDocument& document, const QString& path) {
    save_rtf(document.paragraphs(), path, document.title());
}

void save_rtf(const std::vector<Paragraph>& paragraphs, const QString& path, const QString& title) {
    SafeFile file(path);
    emit_rtf(paragraphs, title, [&file](QByteArrayView chunk) {
        file.write(chunk);
        return true;
    });
    file.commit();
}
