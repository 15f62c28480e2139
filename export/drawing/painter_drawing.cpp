/*
 * Paints a drawing's primitives with QPainter, either on a painter the caller has already set up
 * or on an in-memory image that becomes a PNG file. draw() visits the items in order with
 * Painting, which takes the outlines of boxes and sectors from outline_of() and builds pens and
 * brushes from the grey levels. Drawing and measuring text share drawing_font() and shown(), so a
 * layout measured with PainterTextMeasure agrees with what is painted later. save_png() sets the
 * scale from points to pixels, calls draw() and passes the encoded bytes to the safe writer.
 */
#include "export/drawing/painter_drawing.h"

#include "base/errors.h"
#include "base/safe_file.h"
#include "document/save_phrases.h"
#include "export/pdf/pdf_lines.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace painter_drawing {
namespace {

using namespace drawing;

// Text is shaped at this pixel size and scaled to the run's size: the
// widths then do not depend on the device or on whole pixels.
constexpr double kShapedSize = 100;

QColor grey_colour(double grey) {
    const double level = std::clamp(grey, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level), static_cast<float>(level));
}

// A width of 0 has to become NoPen: Qt would draw a QPen of width 0 as a one-pixel line. The early
// return also keeps the division by the width below defined.
QPen pen_of(const Pen& p) {
    if (p.width <= 0) return Qt::NoPen;
    QPen pen(grey_colour(p.grey), p.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!p.dash.empty()) {
        // Qt counts a dash pattern in widths of the pen.
        QList<qreal> pattern;
        // For example, a dash of 3 points with a pen 0.5 wide becomes 6 pen widths.
        for (double length : p.dash) pattern << length / p.width;
        // Qt expects pairs of dash and gap, so an odd pattern is doubled: 1, 2, 3 becomes 1, 2, 3,
        // 1, 2, 3, with dashes and gaps swapping roles the second time.
        if (pattern.size() % 2) pattern += pattern;
        pen.setDashPattern(pattern);
    }
    return pen;
}

QBrush brush_of(double fill) { return fill < 0 ? QBrush(Qt::NoBrush) : QBrush(grey_colour(fill)); }

QPainterPath painter_path(const Path& path, bool even_odd) {
    QPainterPath out;
    out.setFillRule(even_odd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const PathStep& step : path) {
        switch (step.kind) {
        case PathStep::move: out.moveTo(step.to); break;
        case PathStep::line: out.lineTo(step.to); break;
        case PathStep::cubic: out.cubicTo(step.c1, step.c2, step.to); break;
        case PathStep::close: out.closeSubpath(); break;
        }
    }
    return out;
}

// Control characters become blanks one for one. width() measures the same replaced text that is
// drawn here, so both must keep calling this.
QString shown(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20) c = u' ';
    return out;
}

struct Painting {
    QPainter& painter;

    void operator()(const Line& l) const {
        painter.setPen(pen_of(l.pen));
        painter.drawLine(l.from, l.to);
    }
    void operator()(const Box& b) const { shape(outline_of(b), b.pen, b.fill, false); }
    void operator()(const Sector& s) const { shape(outline_of(s), s.pen, s.fill, true); }
    void operator()(const Polyline& p) const {
        painter.setPen(pen_of(p.pen));
        if (p.closed) {
            painter.setBrush(brush_of(p.fill));
            painter.drawPolygon(p.points.data(), static_cast<int>(p.points.size()));
        } else {
            painter.drawPolyline(p.points.data(), static_cast<int>(p.points.size()));
        }
    }
    // The order of the transforms matters: move to the anchor, turn, then shrink to the run's
    // size. The alignment offset is therefore in units of the shaped font: at size 10 the scale is
    // 0.1, and a centred run 400 wide starts at -200, which is 20 points before the anchor. The
    // angle is negated because QPainter turns clockwise for positive angles.
    void operator()(const Text& t) const {
        const QFont font = drawing_font(kShapedSize, t.bold);
        const QString text = shown(t.text);
        const double scale = t.size / kShapedSize;
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        painter.save();
        painter.translate(t.at);
        painter.rotate(-t.angle);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(grey_colour(t.grey));
        painter.drawText(QPointF(align_offset(t.align, width), 0), text);
        painter.restore();
    }
    void shape(const Path& path, const Pen& p, double fill, bool even_odd) const {
        painter.setPen(pen_of(p));
        painter.setBrush(brush_of(fill));
        painter.drawPath(painter_path(path, even_odd));
    }
};

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileError(save_phrases::save_failed(QDir::toNativeSeparators(path), reason));
}

}  // namespace

// The family is looked up once, at the first call, and kept for the life of the process. The size
// is rounded to whole pixels and is at least 1, which is why the text code here asks for
// kShapedSize and scales the result instead of passing small sizes.
QFont drawing_font(double size, bool bold) {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : PdfFaces::serif_families())
            if (installed.contains(f)) return f;
        return QStringLiteral("serif");
    }();
    QFont font(family);
    font.setStyleHint(QFont::Serif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(bold);
    return font;
}

// Scales the advance measured at kShapedSize: 400 there gives 48 for a 12-point run.
double PainterTextMeasure::width(const QString& text, double size, bool bold) {
    return QFontMetricsF(drawing_font(kShapedSize, bold)).horizontalAdvance(shown(text)) * size / kShapedSize;
}

double PainterTextMeasure::ascent(double size) {
    return QFontMetricsF(drawing_font(kShapedSize, false)).ascent() * size / kShapedSize;
}

double PainterTextMeasure::line_height(double size) {
    return QFontMetricsF(drawing_font(kShapedSize, false)).lineSpacing() * size / kShapedSize;
}

void draw(const Drawing& drawing, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Painting painting{painter};
    for (const Primitive& item : drawing.items) std::visit(painting, item);
    painter.restore();
}

void save_png(const Drawing& drawing, const QString& path, double dpi) {
    const double scale = dpi / 72;
    // Rounds up so that a partly covered last pixel is kept: 595 points at 300 dpi are 2479.17
    // pixels, hence 2480. The small subtraction stops floating-point noise above a whole number
    // from adding an empty column or row.
    const QSize pixels(static_cast<int>(std::ceil(drawing.size.width() * scale - 1e-6)),
                       static_cast<int>(std::ceil(drawing.size.height() * scale - 1e-6)));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) fail(path, QStringLiteral("рисунок слишком велик для памяти"));
    image.fill(Qt::white);
    const int per_metre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(per_metre);
    image.setDotsPerMeterY(per_metre);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.scale(scale, scale);
        draw(drawing, painter);
    }
    // Encoding goes to memory first, so a failed compression throws before anything is written to
    // the path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) fail(path, QStringLiteral("не удалось сжать рисунок в PNG"));
    write_file_safely(path, bytes);
}

}  // namespace painter_drawing
