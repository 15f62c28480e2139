/*
 * Builds an SVG document as one UTF-8 byte string. svg_of() writes the header and the title, then
 * visits the items in order, and the element() overloads turn each into markup with the shared
 * helpers for numbers, colours, strokes and fills. Boxes and sectors become paths from
 * outline_of(), while text stays text and is aligned by the viewer, so nothing is measured here.
 * Coordinates need no conversion, because SVG's y axis also points down.
 */
#include "export/drawing/svg_writer.h"

#include "base/safe_file.h"
#include "base/xml_text.h"
#include "export/pdf/pdf_lines.h"

#include <algorithm>
#include <cmath>

namespace svg_writer {
namespace {

using namespace drawing;

QByteArray number(double v) {
    // Two decimals are a hundredth of a point: finer than any printer.
    QByteArray out = QByteArray::number(v, 'f', 2);
    while (out.endsWith('0')) out.chop(1);
    // The point stops the loop above, so zeros of the whole part survive: 100.00 is cut to "100."
    // and then to 100, and 12.50 to 12.5.
    if (out.endsWith('.')) out.chop(1);
    // A tiny negative value such as -0.001 is formatted as -0.00 and would end up as "-0".
    if (out == "-0") out = "0";
    return out;
}

// Repeats one two-digit level for red, green and blue: 0.5 gives 127.5, rounded to 128, hence
// #808080.
QByteArray colour(double grey) {
    const int level = std::clamp(static_cast<int>(std::lround(grey * 255)), 0, 255);
    return '#' + QByteArray::number(level, 16).rightJustified(2, '0').repeated(3);
}

// Blanks are substituted before xml_cleaned() sees the text, and escaping comes last so that its
// entities are not processed again.
QByteArray escaped(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    // A line break or tab inside one run is a blank, as every back-end draws it.
    for (QChar c : text) clean += c == u'\n' || c == u'\r' || c == u'\t' ? QChar(u' ') : c;
    return xml_cleaned(clean).toHtmlEscaped().toUtf8();
}

// Dash lengths go out in points as they are; unlike Qt's, SVG's pattern does not count in pen
// widths.
QByteArray stroke(const Pen& pen) {
    if (pen.width <= 0) return " stroke=\"none\"";
    QByteArray out = " stroke=\"" + colour(pen.grey) + "\" stroke-width=\"" + number(pen.width) + '"';
    if (!pen.dash.empty()) {
        out += " stroke-dasharray=\"";
        for (size_t i = 0; i < pen.dash.size(); ++i) out += (i ? " " : "") + number(pen.dash[i]);
        out += '"';
    }
    return out;
}

QByteArray fill(double grey) { return grey < 0 ? " fill=\"none\"" : " fill=\"" + colour(grey) + '"'; }

QByteArray point(QPointF p) { return number(p.x()) + ' ' + number(p.y()); }

// The command letters separate the steps, so blanks are needed only between the numbers of one
// step.
QByteArray path_data(const Path& path) {
    QByteArray d;
    for (const PathStep& step : path) {
        switch (step.kind) {
        case PathStep::move: d += "M" + point(step.to); break;
        case PathStep::line: d += "L" + point(step.to); break;
        case PathStep::cubic: d += "C" + point(step.c1) + ' ' + point(step.c2) + ' ' + point(step.to); break;
        case PathStep::close: d += "Z"; break;
        }
    }
    return d;
}

QByteArray shape(const Path& path, const Pen& pen, double grey, bool even_odd) {
    return "<path d=\"" + path_data(path) + '"' + fill(grey) + (even_odd ? " fill-rule=\"evenodd\"" : "") +
           stroke(pen) + "/>\n";
}

QByteArray element(const Line& l) {
    return "<line x1=\"" + number(l.from.x()) + "\" y1=\"" + number(l.from.y()) + "\" x2=\"" + number(l.to.x()) +
           "\" y2=\"" + number(l.to.y()) + '"' + stroke(l.pen) + "/>\n";
}

QByteArray element(const Box& b) { return shape(outline_of(b), b.pen, b.fill, false); }

QByteArray element(const Sector& s) { return shape(outline_of(s), s.pen, s.fill, true); }

// An open polyline gets an explicit fill of none, because SVG would otherwise fill its area with
// black.
QByteArray element(const Polyline& p) {
    QByteArray points;
    for (const QPointF& q : p.points) points += (points.isEmpty() ? "" : " ") + number(q.x()) + ',' + number(q.y());
    const QByteArray tag = p.closed ? "<polygon" : "<polyline";
    return tag + " points=\"" + points + '"' + fill(p.closed ? p.fill : kNoFill) + stroke(p.pen) + "/>\n";
}

QByteArray element(const Text& t) {
    // Indexed by the value of Align, so the order must follow that enum: left, centre, right.
    static const char* const anchors[] = {"start", "middle", "end"};
    QByteArray out = "<text x=\"" + number(t.at.x()) + "\" y=\"" + number(t.at.y()) + "\" font-size=\"" +
                     number(t.size) + '"';
    if (t.bold) out += " font-weight=\"bold\"";
    if (t.align != Align::left) out += QByteArray(" text-anchor=\"") + anchors[static_cast<int>(t.align)] + '"';
    // Black is SVG's default fill, so only other greys are written.
    if (t.grey != 0) out += " fill=\"" + colour(t.grey) + '"';
    // SVG turns clockwise for a positive angle, as its y axis points down.
    if (t.angle != 0) out += " transform=\"rotate(" + number(-t.angle) + ' ' + point(t.at) + ")\"";
    return out + '>' + escaped(t.text) + "</text>\n";
}

// The names are in single quotes because the list goes inside a double-quoted attribute; the
// generic serif is the last resort.
QByteArray font_families() {
    QByteArray out;
    for (const QString& family : PdfFaces::serif_families()) out += '\'' + family.toUtf8() + "', ";
    return out + "serif";
}

}  // namespace

// The size in pt together with a viewBox of the same numbers makes one user unit one point. The
// xml:space attribute keeps repeated blanks inside text runs from being collapsed.
QByteArray svg_of(const Drawing& d) {
    const QByteArray w = number(d.size.width()), h = number(d.size.height());
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                     w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + ' ' + h + "\" font-family=\"" +
                     font_families() + "\" xml:space=\"preserve\">\n";
    if (!d.title.isEmpty()) out += "<title>" + escaped(d.title) + "</title>\n";
    for (const Primitive& item : d.items) out += std::visit([](const auto& p) { return element(p); }, item);
    return out + "</svg>\n";
}

// The document is complete in memory before the writer is given the path.
void save_svg(const Drawing& drawing, const QString& path) {
    write_file_safely(path, svg_of(drawing));
}

}  // namespace svg_writer
