#pragma once

#include "export/drawing/drawing.h"

#include <QByteArray>
#include <QString>

// A drawing as an SVG file: the page in points as its viewBox, the shapes
// as paths and lines in greys, and every text run as a <text> element, so
// that a browser or an editor can select and search it. Text is set in the
// report's serif family (the same preference as the PDF's fonts).
namespace svg_writer {

// The SVG document of `drawing` (UTF-8).
QByteArray svg_of(const drawing::Drawing& drawing);

// Writes `drawing` to `path` through the safe writer; a failed write throws
// FileError naming the file.
void save_svg(const drawing::Drawing& drawing, const QString& path);

}  // namespace svg_writer
