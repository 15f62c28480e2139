/*
 * Loads the report's two serif faces and breaks paragraphs into measured lines. The caller fills
 * in the text, bold_end, look and indent of a PdfSetText; set_text then works out its line height,
 * ascent and lines, picking the regular or bold face for each character. Both set_text and
 * pdf_elided read the text through pdf_char_at, so a surrogate pair is measured as one glyph, and
 * both turn glyph widths, given in thousandths of the font size, into points.
 */
#include "reports/pdf_lines.h"

#include <QFontDatabase>

#include <stdexcept>

namespace {

QFont font_of(const QString& family, bool bold) {
    QFont f(family);
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(12);
    f.setBold(bold);
    return f;
}

bool is_blank(char32_t c) { return c == u' '; }

}  // namespace

std::unique_ptr<PdfFaces> load_pdf_faces() {
    QStringList families;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Times New Roman", "Liberation Serif", "Tinos", "DejaVu Serif"})
        if (installed.contains(QLatin1String(family))) families << QString::fromLatin1(family);
    families << QStringLiteral("serif");
    for (const QString& family : families) {
        try {
            // A family is taken only when both its faces load; if either throws, the next name is
            // tried, down to the generic "serif".
            return std::make_unique<PdfFaces>(PdfFaces{PdfFont(font_of(family, false)), PdfFont(font_of(family, true))});
        } catch (const std::runtime_error&) {
            // Not TrueType: the next family.
        }
    }
    return nullptr;
}

char32_t pdf_char_at(const QString& text, qsizetype i, int* units) {
    const char16_t u = text[i].unicode();
    *units = 1;
    // A high surrogate without its low half takes one unit and is returned as it stands, so a
    // caller stepping by `units` still moves on.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    return u < 0x20 ? U' ' : u;
}

QString pdf_elided(const QString& text, PdfFont& font, double size, double width) {
    std::vector<double> widths;  // of the text up to each unit
    double w = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        w += font.width(font.glyph(pdf_char_at(text, i, &units))) * size / 1000;
        // Both units of a surrogate pair get the same running width, so `widths` can be indexed by
        // UTF-16 position.
        for (int k = 0; k < units; ++k) widths.push_back(w);
        i += units;
    }
    if (w <= width) return text;
    const double ellipsis = font.width(font.glyph(U'\u2026')) * size / 1000;
    qsizetype keep = text.size();
    while (keep > 0 && (widths[static_cast<size_t>(keep - 1)] + ellipsis > width || text[keep - 1].isLowSurrogate()))
        --keep;
    return text.left(keep).trimmed() + QChar(0x2026);
}

void set_text(PdfSetText& out, PdfFaces& faces, double width) {
    const QString& text = out.text;
    const double size = out.look->size;
    out.width = width;
    // The larger value of the two faces is used whatever the text holds, so lines with and without
    // bold are spaced alike.
    out.line_height = std::max(faces.regular.line_height(size), faces.bold.line_height(size));
    out.ascent = std::max(faces.regular.ascent(size), faces.bold.ascent(size));
    out.lines.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // The body runs before the test, which gives an empty text its one line.
    do {
        const double room = out.lines.empty() ? width : width - out.indent;
        double w = 0;
        // The last place to break: where the next line would begin, and the
        // end and width of this line's text before the blanks there.
        qsizetype next = -1, end_before = 0;
        double width_before = 0;
        qsizetype i = start;
        PdfLine line{start, n, 0};
        bool broken = false;
        while (i < n) {
            int units = 1;
            const char32_t c = pdf_char_at(text, i, &units);
            PdfFont& font = faces.of(out.bold_at(i));
            const double advance = font.width(font.glyph(c)) * size / 1000;
            // A blank never starts a new line itself, even past `room`; the next other character
            // does.
            if (is_blank(c)) {
                if (i > start && !is_blank(pdf_char_at(text, i - 1, &units))) {
                    end_before = i;
                    width_before = w;
                }
                w += advance;
                i += 1;
                // Moves on with each blank of a run, so the next line begins at a word. Blanks at
                // the line's own start offer no break, as no text precedes them.
                if (end_before > start) next = i;
                continue;
            }
            // With advances of 6 and a room of 25, "aa bb" reaches 24 at the first b; the second
            // would make 30, so the line is [0, 2) with width 12 and the next starts at 3. With no
            // blank to break at, the word is cut at `i`. The test `i > start` keeps at least one
            // character on a line, however narrow the room; without it the loop might not end.
            if (w + advance > room && i > start) {
                line = next > start ? PdfLine{start, end_before, width_before} : PdfLine{start, i, w};
                start = next > start ? next : i;
                broken = true;
                break;
            }
            w += advance;
            i += units;
        }
        if (!broken) {
            // The last line: blanks at its end do not count.
            qsizetype end = n;
            double trailing = 0;
            while (end > start && text[end - 1] == u' ') {
                --end;
                PdfFont& font = faces.of(out.bold_at(end));
                // Measured in the face that added this blank to `w`, so the difference is the
                // width of the text alone.
                trailing += font.width(font.glyph(U' ')) * size / 1000;
            }
            line = PdfLine{start, end, w - trailing};
            start = n;
        }
        out.lines.push_back(line);
    } while (start < n);
}
