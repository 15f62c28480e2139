#pragma once

#include "export/pdf/pdf_font.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The report's serif in regular and in bold as PDF fonts and, for the
// characters it lacks (Georgian, Armenian, ...), other TrueType families of
// the system that have them. Fonts are numbered: 0 the regular serif, 1 the
// bold, 2 on the others in the order they were first needed.
class PdfFaces {
public:
    // The first family installed of Times New Roman and the serifs with its
    // metrics (Liberation Serif, Tinos), else DejaVu Serif or the system's
    // serif, whose faces are TrueType; null when there is none. Needs a
    // QGuiApplication.
    static std::unique_ptr<PdfFaces> load();
    // The serif families load() tries, in its order of preference (a
    // drawing's SVG names them as its font, so that a viewer picks the same).
    static QStringList serif_families();

    // Where a character is drawn from: the font, its number and the glyph.
    struct Pick {
        PdfFont* font;
        int number;
        quint16 glyph;
    };
    // The serif (bold or not) where it has `c`, else the first other
    // family that has it, else the serif's empty glyph.
    Pick pick(char32_t c, bool bold) {
        PdfFont& font = *fonts_[bold ? 1 : 0];
        const quint16 glyph = font.glyph(c);
        if (glyph != 0) return {&font, bold ? 1 : 0, glyph};
        return pick_other(c, bold);
    }
    PdfFont& regular() { return *fonts_[0]; }
    size_t count() const { return fonts_.size(); }
    PdfFont& font(size_t number) { return *fonts_[number]; }
    // Writes the fonts that glyphs were drawn from into `pdf`, each under a
    // number reserved here, and returns them as the entries of a /Font
    // dictionary, each named /F and its number from 1 ("/F1 12 0 R ").
    QByteArray write_used(PdfFile& pdf);

private:
    Pick pick_other(char32_t c, bool bold);

    std::vector<std::unique_ptr<PdfFont>> fonts_;
    // A family still to be tried for a missing character, and its face
    // (opened when a first character is missing).
    struct Other {
        QString family;
        QRawFont face;
    };
    QStringList other_families_;
    std::vector<Other> others_;
    QHash<char32_t, int> other_of_;  // a missing character's font, -1 for none
};

// How a paragraph of one role is set: size in points, bold or not, centred
// or flush left, space before and after it in points.
struct PdfLook {
    double size = 12;
    bool bold = false;
    bool centred = false;
    double before = 0;
    double after = 0;
};

// One line of a paragraph: its characters [from, to) in UTF-16 units, blanks
// at its end left out, and its width in points.
struct PdfLine {
    qsizetype from = 0;
    qsizetype to = 0;
    double width = 0;
};

// A paragraph's text broken into lines: greedily at blanks, and inside a
// word only where the word alone is wider than the line. The first
// `bold_end` UTF-16 units are bold (all of them with a bold look). Lines
// after the first are `indent` narrower (and set that much to the right).
// An empty text is one empty line.
struct PdfSetText {
    QString text;
    qsizetype bold_end = 0;
    const PdfLook* look = nullptr;
    double indent = 0;
    double width = 0;  // the room it is set in
    double line_height = 0;
    double ascent = 0;
    std::vector<PdfLine> lines;

    bool bold_at(qsizetype i) const { return look->bold || i < bold_end; }
    double height() const { return static_cast<double>(lines.size()) * line_height; }
};

// Sets `text` (its first `bold_end` units bold) in `width` points.
void set_text(PdfSetText& out, PdfFaces& faces, double width);

// `text` cut at its end, with an ellipsis, to be at most `width` points
// wide in regular type of `size` points; as it is when it fits.
QString pdf_elided(const QString& text, PdfFaces& faces, double size, double width);

// The code point at `i` of `text` and how many UTF-16 units it takes; a
// control character reads as a blank.
char32_t pdf_char_at(const QString& text, qsizetype i, int* units);
