/*
 * Chooses the faces for a text, measures it and breaks it into lines. PdfFaces keeps the regular
 * face at index 0, the bold one at 1 and, from 2 on, fallback faces that pick_other loads when a
 * character calls for them. pdf_elided and set_text both read characters through pdf_char_at and
 * measure them with the picked face. write_used comes after the text has been drawn, as it writes
 * the faces with marked glyphs.
 */
#include "export/pdf/pdf_lines.h"

#include "export/pdf/pdf_file.h"

#include <QFontDatabase>

#include <stdexcept>
#include <utility>

namespace {

QFont font_of(const QString& family, bool bold) {
    QFont f(family);
    f.setStyleHint(QFont::Serif);
    // The size has no bearing on the measures, which PdfFont takes from the face's tables in
    // thousandths of the em.
    f.setPointSizeF(12);
    f.setBold(bold);
    return f;
}

// Lines break at the plain space only, so a no-break space holds its words together.
bool is_blank(char32_t c) { return c == u' '; }

}  // namespace

QStringList PdfFaces::serif_families() {
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
            QStringLiteral("DejaVu Serif")};
}

std::unique_ptr<PdfFaces> PdfFaces::load() {
    QStringList families;
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : serif_families())
        if (installed.contains(family)) families << family;
    // Tried last: the system's own choice when none of the named families will do.
    families << QStringLiteral("serif");
    for (const QString& family : families) {
        try {
            // A new set for each family, so that a regular face whose bold one fails is dropped
            // along with it.
            auto faces = std::make_unique<PdfFaces>();
            faces->fonts_.push_back(std::make_unique<PdfFont>(font_of(family, false)));
            faces->fonts_.push_back(std::make_unique<PdfFont>(font_of(family, true)));
            // Serifs first, for a missing letter to look like its neighbours.
            QStringList& others = faces->other_families_;
            others = QStringList{QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")} + installed;
            // Keeps the first of equal names, so the DejaVu families stay in front even when they
            // are installed too.
            others.removeDuplicates();
            others.removeAll(family);
            return faces;
        } catch (const std::runtime_error&) {
            // Not TrueType: the next family.
        }
    }
    return nullptr;
}

QByteArray PdfFaces::write_used(PdfFile& pdf) {
    QByteArray fonts;
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (!fonts_[i]->used()) continue;
        const int number = pdf.reserve();
        fonts_[i]->write(pdf, number);
        // The name follows the face's index, not the number of faces written: if only index 0 and
        // 2 were used, they are still /F1 and /F3.
        fonts += "/F" + QByteArray::number(i + 1) + ' ' + QByteArray::number(number) + " 0 R ";
    }
    return fonts;
}

// Finds a face for `c` outside the main pair and remembers the answer. other_of_ holds the face's
// index or -1 when the search found none; -2 is only the default for a character not searched yet.
// Without a match the result is the main face with glyph 0.
PdfFaces::Pick PdfFaces::pick_other(char32_t c, bool bold) {
    const Pick none{fonts_[bold ? 1 : 0].get(), bold ? 1 : 0, 0};
    if (c == U' ') return none;
    int number = other_of_.value(c, -2);
    if (number == -2) {
        number = -1;
        for (size_t i = 2; i < fonts_.size() && number < 0; ++i)
            if (fonts_[i]->glyph(c) != 0) number = static_cast<int>(i);
        // The list of families is turned into faces once, at the first need. exchange leaves it
        // empty, so when the candidates are used up they are not loaded again.
        if (others_.empty())
            for (const QString& family : std::exchange(other_families_, {}))
                others_.push_back({family, QRawFont::fromFont(font_of(family, false))});
        for (size_t k = 0; number < 0 && k < others_.size();) {
            if (!others_[k].face.supportsCharacter(c)) {
                ++k;
                continue;
            }
            // Taken before the erase, which removes the entry holding the name. Fallback faces are
            // regular even for bold text.
            const QFont font = font_of(others_[k].family, false);
            // A candidate leaves the list whether or not it loads, and the next one moves into
            // place k, which is why k stays as it is here.
            others_.erase(others_.begin() + static_cast<std::ptrdiff_t>(k));
            try {
                fonts_.push_back(std::make_unique<PdfFont>(font));
                if (fonts_.back()->glyph(c) != 0) number = static_cast<int>(fonts_.size() - 1);
            } catch (const std::runtime_error&) {
                // Not TrueType: never tried again.
            }
        }
        other_of_.insert(c, number);
    }
    if (number < 0) return none;
    PdfFont& font = *fonts_[static_cast<size_t>(number)];
    return {&font, number, font.glyph(c)};
}

// Sets `units` to 2 for a whole surrogate pair and to 1 otherwise. Control characters such as tabs
// and line breaks come back as spaces.
char32_t pdf_char_at(const QString& text, qsizetype i, int* units) {
    const char16_t u = text[i].unicode();
    *units = 1;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    return u < 0x20 ? U' ' : u;
}

QString pdf_elided(const QString& text, PdfFaces& faces, double size, double width) {
    auto advance = [&](char32_t c) {
        const PdfFaces::Pick pick = faces.pick(c, false);
        return pick.font->width(pick.glyph) * size / 1000;
    };
    const double ellipsis = advance(U'\u2026');
    // Measured only as far as the room goes: a text of any length costs no
    // more than one line. `keep` is where the text is cut, whole characters
    // with room for the ellipsis after them.
    double w = 0;
    qsizetype keep = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        w += advance(pdf_char_at(text, i, &units));
        // With a width of 50, an ellipsis of 10 and letters of 12, three letters leave room for it
        // (46) and set `keep` to 3. Four letters (48) still fit if the text ends there; a fifth
        // makes 60 and cuts it back to three.
        if (w > width) return text.left(keep).trimmed() + QChar(0x2026);
        i += units;
        if (w + ellipsis <= width) keep = i;
    }
    return text;
}

// Fills greedily: each line takes characters until one no longer fits, then ends at the last blank
// run after a word. The text, its look and the indent must be set beforehand; earlier lines are
// discarded, so a text can be set again at another width.
void set_text(PdfSetText& out, PdfFaces& faces, double width) {
    const QString& text = out.text;
    const double size = out.look->size;
    out.width = width;
    // The taller of the regular and bold faces counts, so lines are equally high whichever of the
    // two they use.
    out.line_height = std::max(faces.font(0).line_height(size), faces.font(1).line_height(size));
    out.ascent = std::max(faces.font(0).ascent(size), faces.font(1).ascent(size));
    out.lines.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Runs once even for an empty text, which gets one empty line.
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
            const PdfFaces::Pick pick = faces.pick(c, out.bold_at(i));
            const double advance = pick.font->width(pick.glyph) * size / 1000;
            if (is_blank(c)) {
                // Only the first blank after a word marks the line's end. This call overwrites
                // `units`, which does no harm as a blank is one unit long.
                if (i > start && !is_blank(pdf_char_at(text, i - 1, &units))) {
                    end_before = i;
                    width_before = w;
                }
                w += advance;
                i += 1;
                // Moves on through a run of blanks, so the next line starts at a word. Blanks at
                // the start of a line have no word before them and give no place to break.
                if (end_before > start) next = i;
                continue;
            }
            // Only a visible character can overflow, so blanks may hang past the edge. The test on
            // `i` leaves at least one character on each line, and the loop advances even when the
            // room is narrower than that.
            if (w + advance > room && i > start) {
                // With letters and blanks 1 wide and room for 7, "aaa bbb ccc" overflows at the
                // first c: the line covers 0 to 7 and the next starts at 8. A word longer than the
                // line is cut where it overflows.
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
                const PdfFaces::Pick pick = faces.pick(U' ', out.bold_at(end));
                trailing += pick.font->width(pick.glyph) * size / 1000;
            }
            // The width leaves out the blanks just removed, as width_before does for the other
            // lines.
            line = PdfLine{start, end, w - trailing};
            start = n;
        }
        out.lines.push_back(line);
    } while (start < n);
}
