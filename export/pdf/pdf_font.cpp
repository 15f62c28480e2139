/*
 * Reads one TrueType face through QRawFont, measures it and writes it as an embedded Type 0 font.
 * The constructor checks the tables, scales the widths and rebuilds a font file from the tables.
 * While text is laid out, look_up fills the glyph caches and mark records which glyphs were drawn
 * and for which character. write turns these records into the width array and the map back to
 * characters, so it belongs after the last glyph has been used.
 */
#include "export/pdf/pdf_font.h"

#include "export/pdf/pdf_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The tables of a face that the embedded program keeps: the outlines, their
// metrics and hinting, and the face's own names and character map.
constexpr const char* kTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                   "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};

// A read past the end of the table gives 0, so a short or absent table reads as zeros.
quint16 u16(const QByteArray& t, qsizetype at) {
    if (at + 2 > t.size()) return 0;
    const auto* b = reinterpret_cast<const uchar*>(t.constData()) + at;
    return static_cast<quint16>(b[0] << 8 | b[1]);
}
// The same two bytes as a signed number: FF38 is -200.
qint16 s16(const QByteArray& t, qsizetype at) { return static_cast<qint16>(u16(t, at)); }

void put32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
void put16(QByteArray& out, quint16 v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

// The sum of the big-endian 32-bit words, wrapping at 32 bits. Missing bytes at the end count as
// zeros, so padding does not alter it: 01 02 03 04 05 gives 01020304 + 05000000 = 06020304.
quint32 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8 | (at + i < data.size() ? static_cast<uchar>(data[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

// The face as a TrueType file of its own, put together from its tables.
QByteArray sfnt_of(const QRawFont& raw) {
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : kTables) {
        QByteArray data = raw.fontTable(tag);
        // Tables the face does not have are left out of the directory altogether.
        if (!data.isEmpty()) tables.emplace_back(QByteArray(tag), data);
    }
    // The directory must be in ascending order of tags, as readers may search it by halves.
    std::sort(tables.begin(), tables.end());
    const auto count = static_cast<quint16>(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    // The three numbers for that search come from the largest power of two within the count. With
    // 14 tables it is 8: a range of 128 bytes, 3 steps and 96 bytes left over.
    put16(out, static_cast<quint16>(power * 16));
    put16(out, log2);
    put16(out, static_cast<quint16>(count * 16 - power * 16));
    // The tables follow the 12-byte header and the 16-byte directory entries; with 14 tables the
    // first one starts at 236.
    qsizetype at = 12 + 16 * count;
    qsizetype head_at = -1;
    for (auto& [tag, data] : tables) {
        if (tag == "head" && data.size() >= 12) {
            data.replace(8, 4, QByteArray(4, '\0'));  // the whole file's checksum goes here, below
            head_at = at;
        }
        out += tag;
        // Comes after the clearing above, as the checksum of 'head' is defined with its adjustment
        // field at zero.
        put32(out, checksum(data));
        put32(out, static_cast<quint32>(at));
        put32(out, static_cast<quint32>(data.size()));
        // The entry records the true length, but the next table starts on a multiple of four: a
        // 'head' of 54 bytes takes up 56.
        at += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : tables) out += data + QByteArray((4 - data.size() % 4) % 4, '\0');
    if (head_at >= 0) {
        QByteArray adjustment;
        // Makes the 32-bit sum of the finished file come to this constant. The sum has to be taken
        // while the field is still zero, hence after the tables are joined.
        put32(adjustment, 0xB1B0AFBAu - checksum(out));
        out.replace(head_at + 8, 4, adjustment);
    }
    return out;
}

// The PostScript name of the face (name 6 of its 'name' table), kept to the
// characters a PDF name may hold without escapes.
QByteArray postscript_name(const QByteArray& names, const QFont& font) {
    // The table opens with the record count at byte 2 and the start of its strings at byte 4;
    // records of 12 bytes follow from byte 6, and their text offsets count from the start of the
    // strings.
    const quint16 count = u16(names, 2), strings = u16(names, 4);
    QByteArray found;
    for (quint16 i = 0; i < count && found.isEmpty(); ++i) {
        const qsizetype record = 6 + 12 * i;
        if (u16(names, record + 6) != 6) continue;
        const quint16 platform = u16(names, record), length = u16(names, record + 8);
        const QByteArray text = names.mid(strings + u16(names, record + 10), length);
        const bool wide = platform == 0 || platform == 3;
        // Platforms 0 and 3 store two bytes a character, and only the low one is taken: 00 41
        // gives "A". The loop over the records ends at the first name that yields text.
        for (qsizetype k = wide ? 1 : 0; k < text.size(); k += wide ? 2 : 1) found += text[k];
    }
    // Without such a name the family stands in: a bold Times New Roman ends up as
    // TimesNewRoman-Bold once its blanks are dropped below.
    if (found.isEmpty()) found = font.family().toLatin1() + (font.bold() ? "-Bold" : "");
    QByteArray clean;
    for (char c : found)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') clean += c;
    return clean.isEmpty() ? QByteArray("Serif") : clean;
}

QByteArray hex4(quint32 v) { return QByteArray::number(v, 16).rightJustified(4, '0').toUpper(); }

// A character beyond U+FFFF becomes a surrogate pair: U+1F600 leaves F600 after the subtraction
// and gives D83DDE00.
QByteArray utf16_hex(char32_t c) {
    if (c < 0x10000) return hex4(c);
    const char32_t v = c - 0x10000;
    return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

}  // namespace

PdfFont::PdfFont(const QFont& font) : raw_(QRawFont::fromFont(font)), cached_(kCached, -1) {
    const QByteArray head = raw_.fontTable("head"), hhea = raw_.fontTable("hhea");
    const QByteArray hmtx = raw_.fontTable("hmtx"), maxp = raw_.fontTable("maxp");
    // The smallest sizes cover the fixed fields read below; a face without 'glyf' has no TrueType
    // outlines to embed.
    if (!raw_.isValid() || raw_.fontTable("glyf").isEmpty() || head.size() < 54 || hhea.size() < 36 ||
        maxp.size() < 6)
        throw std::runtime_error("no TrueType face for " + font.family().toStdString());
    // The lower limit also keeps the divisions by units_ away from zero.
    units_ = std::max<quint16>(16, u16(head, 18));
    // With 2048 units to the em, an advance of 1229 becomes 600.
    auto thousandths = [&](double v) { return static_cast<int>(std::lround(v * 1000 / units_)); };
    for (int i = 0; i < 4; ++i) box_[i] = thousandths(s16(head, 36 + 2 * i));
    ascent_ = s16(hhea, 4);
    // The table gives the descent as a negative number below the baseline. It is kept positive
    // here, for line_height to add, and descriptor turns it back.
    descent_ = -s16(hhea, 6);
    gap_ = std::max<qint16>(0, s16(hhea, 8));
    const QByteArray os2 = raw_.fontTable("OS/2");
    // The capital height exists from version 2 of the OS/2 table on; older faces use the ascent in
    // its place.
    cap_height_ = u16(os2, 0) >= 2 && os2.size() >= 90 ? s16(os2, 88) : ascent_;

    // At least one glyph, so that width() and write() can rely on widths_ having an entry.
    const quint16 glyphs = std::max<quint16>(1, u16(maxp, 4));
    // 'hmtx' may list fewer advances than there are glyphs, and the rest share the last one. With
    // 3 advances, glyph 7 reads entry 2, at byte 8.
    const quint16 metrics = std::max<quint16>(1, std::min(u16(hhea, 34), glyphs));
    widths_.resize(glyphs);
    for (quint16 g = 0; g < glyphs; ++g)
        widths_[g] = static_cast<quint16>(std::max(0, thousandths(u16(hmtx, 4 * std::min(g, quint16(metrics - 1))))));
    used_.assign(glyphs, false);
    chars_.assign(glyphs, 0);
    program_ = sfnt_of(raw_);
    name_ = postscript_name(raw_.fontTable("name"), font);
}

quint16 PdfFont::look_up(char32_t c) {
    if (c < kCached) {
        const QChar one(static_cast<char16_t>(c));
        quint32 g = 0;
        int n = 1;
        // Half a surrogate pair is no character and is not looked up. `n` goes in as the room in
        // `g` and comes back as the number of glyphs.
        const bool found = !one.isSurrogate() && raw_.glyphIndexesForChars(&one, 1, &g, &n) && n == 1;
        const quint16 glyph = found && g < widths_.size() ? static_cast<quint16>(g) : 0;
        // A miss is stored as 0 too, so the face is asked only once for each character.
        cached_[c] = glyph;
        return glyph;
    }
    if (const auto it = beyond_.constFind(c); it != beyond_.cend()) return *it;
    // QRawFont takes UTF-16, so a character past the cached range is asked for as its surrogate
    // pair, whose glyph lands in g[0].
    const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
    quint32 g[2] = {0, 0};
    int n = 2;
    const bool found = raw_.glyphIndexesForChars(pair, 2, g, &n) && n >= 1;
    const quint16 glyph = found && g[0] < widths_.size() ? static_cast<quint16>(g[0]) : 0;
    beyond_.insert(c, glyph);
    return glyph;
}

// use() calls this once for a glyph, with an index it has checked. If two characters share a
// glyph, the first one drawn is the one that search and copying give back.
void PdfFont::mark(quint16 glyph, char32_t c) {
    used_[glyph] = true;
    any_used_ = true;
    chars_[glyph] = c;
}

// The widths of the glyphs used, in runs of consecutive glyphs: "3 [250 333] 68 [500]".
QByteArray PdfFont::widths_array() const {
    QByteArray out = "[";
    size_t g = 0;
    while (g < used_.size()) {
        if (!used_[g]) {
            ++g;
            continue;
        }
        out += QByteArray::number(g) + " [";
        for (; g < used_.size() && used_[g]; ++g) out += QByteArray::number(widths_[g]) + ' ';
        // Each width leaves a blank behind it, and the run's last blank is turned into the closing
        // bracket.
        out.back() = ']';
        out += ' ';
    }
    return out + ']';
}

QByteArray PdfFont::to_unicode() const {
    std::vector<QByteArray> pairs;
    // Starts at 1, as glyph 0 stands for characters the face lacks and maps back to none.
    for (size_t g = 1; g < used_.size(); ++g)
        if (used_[g]) pairs.push_back('<' + hex4(static_cast<quint32>(g)) + "> <" + utf16_hex(chars_[g]) + ">\n");
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries: 250 glyphs make blocks of 100, 100 and 50.
    for (size_t at = 0; at < pairs.size(); at += 100) {
        const size_t end = std::min(pairs.size(), at + 100);
        out += QByteArray::number(end - at) + " beginbfchar\n";
        for (size_t i = at; i < end; ++i) out += pairs[i];
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray PdfFont::descriptor() const {
    auto n = [](double v) { return QByteArray::number(std::lround(v)); };
    // Only the heights need scaling here, being kept in the face's own units; box_ is in
    // thousandths already.
    const double scale = 1000 / units_;
    // Flags: serif (2), and symbolic (4), as a font whose glyphs are chosen
    // by number rather than by a standard encoding.
    return "/Type /FontDescriptor /FontName /" + name_ + " /Flags 6 /FontBBox [" + QByteArray::number(box_[0]) +
           ' ' + QByteArray::number(box_[1]) + ' ' + QByteArray::number(box_[2]) + ' ' + QByteArray::number(box_[3]) +
           "] /ItalicAngle 0 /Ascent " + n(ascent_ * scale) + " /Descent " + n(-descent_ * scale) + " /CapHeight " +
           n(cap_height_ * scale) + " /StemV 80";
}

void PdfFont::write(PdfFile& pdf, int number) const {
    // The font object and its descendants refer to one another, so the numbers are taken before
    // the first is written.
    const int cid_font = pdf.reserve(), descriptor_number = pdf.reserve();
    const int program = pdf.reserve(), map = pdf.reserve();
    auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
    pdf.write_object(number, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name_ +
                                 " /Encoding /Identity-H /DescendantFonts [" + ref(cid_font) + "] /ToUnicode " +
                                 ref(map) + " >>");
    // With Identity-H and the identity map, a code in the page's text is the glyph's number in the
    // embedded face, which works because the face is embedded whole with its glyph order
    // unchanged. Glyphs that were not marked fall back on /DW, the width of glyph 0.
    pdf.write_object(cid_font, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name_ +
                                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                   " /FontDescriptor " + ref(descriptor_number) + " /CIDToGIDMap /Identity /DW " +
                                   QByteArray::number(widths_.empty() ? 0 : widths_[0]) + " /W " + widths_array() +
                                   " >>");
    pdf.write_object(descriptor_number, "<< " + descriptor() + " /FontFile2 " + ref(program) + " >>");
    // /Length1 is the size before compression; write_stream adds the compressed /Length itself.
    pdf.write_stream(program, " /Length1 " + QByteArray::number(program_.size()), program_);
    pdf.write_stream(map, "", to_unicode());
}
