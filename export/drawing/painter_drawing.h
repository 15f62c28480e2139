#pragma once

#include "export/drawing/drawing.h"

#include <QFont>
#include <QString>

class QPainter;

// A drawing on any QPainter: the window's chart view, an image to save. The
// painter's transform maps the drawing's points to the device (the caller
// scales and moves it); the text is set in the report's serif, unhinted, so
// that its widths follow the face's own and match the PDF's.
namespace painter_drawing {

// The font text runs are drawn in: the first installed of the PDF's serif
// families, at a size of `size` pixels of the painter's coordinates.
QFont drawing_font(double size, bool bold);

// Widths of text as drawing_font() sets it.
class PainterTextMeasure : public drawing::TextMeasure {
public:
    double width(const QString& text, double size, bool bold) override;
    double ascent(double size) override;
    double line_height(double size) override;
};

// Draws every primitive of `drawing` in order; the painter's state is as it
// was afterwards.
void draw(const drawing::Drawing& drawing, QPainter& painter);

// Writes `drawing` as a PNG image of `dpi` dots per inch, on white, through
// the safe writer. Throws FileError naming the file when the image cannot
// be made (too large for the memory) or written.
void save_png(const drawing::Drawing& drawing, const QString& path, double dpi);

}  // namespace painter_drawing
