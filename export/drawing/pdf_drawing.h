#pragma once

#include "export/drawing/drawing.h"

#include <QString>

class PdfFaces;

// A drawing as a one-page PDF of the drawing's own size, written by the
// program's own PDF writer: vector shapes in greys and the text in the
// report's serif, embedded, with a map back to the characters so that the
// text can be searched and copied. The file identifies itself as PDF/A-1b,
// as the reports' PDFs do.
namespace pdf_drawing {

// Widths of text as the PDF sets it, from the faces' own tables; a chart
// laid out with it fits its boxes exactly on the PDF page.
class PdfTextMeasure : public drawing::TextMeasure {
public:
    explicit PdfTextMeasure(PdfFaces& faces) : faces_(faces) {}
    double width(const QString& text, double size, bool bold) override;
    double ascent(double size) override;
    double line_height(double size) override;

private:
    PdfFaces& faces_;
};

// Writes `drawing` to `path` through a SafeFile; a failure throws FileError
// naming the file and leaves any old file as it was. Needs a
// QGuiApplication (fonts).
void save_pdf(const drawing::Drawing& drawing, const QString& path);

}  // namespace pdf_drawing
