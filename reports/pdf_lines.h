#pragma once

#include "reports/pdf_font.h"

#include <QString>

#include <memory>
#include <vector>

// The report's serif in regular and in bold, as PDF fonts.
struct PdfFaces {
    PdfFont regular;
    PdfFont bold;
    PdfFont& of(bool is_bold) { return is_bold ? bold : regular; }
};

// The first family installed of Times New Roman and the serifs with its
// metrics (Liberation Serif, Tinos), else DejaVu Serif or the system's
// serif, whose faces are TrueType; null when there is none. Needs a
// QGuiApplication.
std::unique_ptr<PdfFaces> load_pdf_faces();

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
// wide in `font` at `size` points; as it is when it fits.
QString pdf_elided(const QString& text, PdfFont& font, double size, double width);

// The code point at `i` of `text` and how many UTF-16 units it takes; a
// control character reads as a blank.
char32_t pdf_char_at(const QString& text, qsizetype i, int* units);
