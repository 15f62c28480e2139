/*
 * Writes a drawing as a PDF of a single page. save_pdf() loads the faces, lets PageContent
 * translate the primitives into one content stream, then writes the stream, the page, the fonts
 * and the closing objects through a PdfFile over a SafeFile. The faces are shared state: adding
 * text registers its glyphs with them, so the whole content must be built before the fonts are
 * written. Text is aligned with PdfTextMeasure over the same faces, so the offsets follow the
 * widths of the glyphs placed.
 */
#include "export/drawing/pdf_drawing.h"

#include "base/errors.h"
#include "base/safe_file.h"
#include "document/save_phrases.h"
#include "export/pdf/pdf_catalog.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_lines.h"

#include <QDir>

#include <cmath>
#include <numbers>

namespace pdf_drawing {
namespace {

using namespace drawing;

const QString kProgram = QStringLiteral("Тарвенга");

// The content stream of the page. PDF counts y upwards from the page's
// foot, so every y of the drawing is turned over on the way in.
class PageContent {
public:
    // Keeps a reference to the faces, which must outlive this object; the height is the page's,
    // needed to turn y over.
    PageContent(PdfFaces& faces, double height) : faces_(faces), height_(height) {}

    // The q and Q pair confines width, grey and dash to this line. A zero width is skipped because
    // PDF would stroke it as the thinnest line the device can draw.
    void add(const Line& l) {
        if (l.pen.width <= 0) return;
        out_ += "q\n";
        pen(l.pen);
        point(l.from);
        out_ += "m ";
        point(l.to);
        out_ += "l S\nQ\n";
    }
    void add(const Box& b) { shape(outline_of(b), b.pen, b.fill, false); }
    void add(const Sector& s) { shape(outline_of(s), s.pen, s.fill, true); }
    // An open polyline loses its fill here, since the PDF fill operators close open subpaths by
    // themselves and would paint the area.
    void add(const Polyline& p) {
        Path path;
        for (size_t i = 0; i < p.points.size(); ++i)
            path.push_back({i ? PathStep::line : PathStep::move, {}, {}, p.points[i]});
        if (p.closed && !path.empty()) path.push_back({PathStep::close, {}, {}, p.points.front()});
        shape(path, p.pen, p.closed ? p.fill : kNoFill, false);
    }
    void add(const Text& t);

    const QByteArray& bytes() const { return out_; }

private:
    void number(double v) {
        append_pdf_number(out_, v);
        out_ += ' ';
    }
    // On a page 842 points high, a y of 100 is written as 742.
    void point(QPointF p) {
        number(p.x());
        number(height_ - p.y());
    }
    // Writes no dash operator for a solid line, so it relies on the caller's q and Q having
    // dropped the dash of an earlier shape.
    void pen(const Pen& p) {
        number(p.width);
        out_ += "w ";
        number(p.grey);
        out_ += "G ";
        if (p.dash.empty()) return;
        out_ += '[';
        for (double length : p.dash) number(length);
        out_ += "] 0 d ";
    }
    void shape(const Path& path, const Pen& p, double fill, bool even_odd);

    PdfFaces& faces_;
    double height_;
    QByteArray out_;
};

// Pen and fill are set before the first path step, as PDF allows no such operators between
// building a path and painting it. A shape with neither stroke nor fill leaves nothing in the
// stream.
void PageContent::shape(const Path& path, const Pen& p, double fill, bool even_odd) {
    const bool stroked = p.width > 0, filled = fill >= 0;
    if (path.empty() || (!stroked && !filled)) return;
    out_ += "q\n";
    if (stroked) pen(p);
    if (filled) {
        number(fill);
        out_ += "g ";
    }
    for (const PathStep& step : path) {
        switch (step.kind) {
        case PathStep::move: point(step.to); out_ += "m "; break;
        case PathStep::line: point(step.to); out_ += "l "; break;
        case PathStep::cubic:
            point(step.c1);
            point(step.c2);
            point(step.to);
            out_ += "c ";
            break;
        case PathStep::close: out_ += "h "; break;
        }
    }
    // B fills and strokes, f only fills, S only strokes. The star selects the even-odd rule and
    // exists only for the filling operators, hence the second test.
    out_ += stroked && filled ? "B" : filled ? "f" : "S";
    if (even_odd && filled) out_ += '*';
    out_ += "\nQ\n";
}

// The run's glyphs in hexadecimal strings, one string for each run of one
// font; the origin is set for the alignment along the turned baseline.
void PageContent::add(const Text& t) {
    // PDF's y axis points up, so the angle keeps its sign. The offset runs along the baseline: a
    // right-aligned run 40 points wide has dx = -40, and at 90 degrees (c = 0, s = 1) its origin
    // lies 40 points below the anchor.
    PdfTextMeasure measure(faces_);
    const double dx = align_offset(t.align, measure.width(t.text, t.size, t.bold));
    const double angle = t.angle * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    out_ += "BT\n";
    number(t.grey);
    out_ += "g ";
    for (double v : {c, s, -s, c}) out_ += QByteArray::number(v, 'f', 5) + ' ';
    number(t.at.x() + dx * c);
    number(height_ - t.at.y() + dx * s);
    out_ += "Tm\n";
    // -1 means that no string is open yet; an empty run thus closes none.
    int font = -1;
    for (qsizetype i = 0; i < t.text.size();) {
        int units = 1;
        const char32_t ch = pdf_char_at(t.text, i, &units);
        i += units;
        const PdfFaces::Pick pick = faces_.pick(ch, t.bold);
        // A change of font ends the open hexadecimal string and starts a new one. Resource names
        // count from 1, so face 0 is F1.
        if (pick.number != font) {
            if (font >= 0) out_ += "> Tj\n";
            out_ += "/F" + QByteArray::number(pick.number + 1) + ' ';
            number(t.size);
            out_ += "Tf <";
            font = pick.number;
        }
        // Registers the glyph and its character with the font; this has to happen before
        // save_pdf() calls write_used().
        pick.font->use(pick.glyph, ch);
        // Each glyph takes four hexadecimal digits: glyph 42 is written as 002a.
        out_ += QByteArray::number(pick.glyph, 16).rightJustified(4, '0');
    }
    if (font >= 0) out_ += "> Tj\n";
    out_ += "ET\n";
}

}  // namespace

// Adds up whole thousandths of the font size and scales once at the end: glyphs of 500 and 250 at
// 12 points give 9 points.
double PdfTextMeasure::width(const QString& text, double size, bool bold) {
    int thousandths = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const PdfFaces::Pick pick = faces_.pick(pdf_char_at(text, i, &units), bold);
        thousandths += pick.font->width(pick.glyph);
        i += units;
    }
    return thousandths * size / 1000;
}

// The interface passes no weight, so the height and the line distance come from the regular face
// for bold text too.
double PdfTextMeasure::ascent(double size) { return faces_.regular().ascent(size); }

double PdfTextMeasure::line_height(double size) { return faces_.regular().line_height(size); }

void save_pdf(const Drawing& drawing, const QString& path) {
    const QString shown_path = QDir::toNativeSeparators(path);
    const std::unique_ptr<PdfFaces> faces = PdfFaces::load();
    if (!faces) throw FileError(save_phrases::save_failed(shown_path, QStringLiteral("нет шрифта TrueType для PDF")));
    // The content is complete before the SafeFile is created, and a missing font has already
    // thrown by then.
    PageContent content(*faces, drawing.size.height());
    for (const Primitive& item : drawing.items) std::visit([&](const auto& p) { content.add(p); }, item);

    SafeFile file(path);
    PdfFile pdf(file);
    // Numbers are reserved up front because the page refers to its parent and its stream by
    // number, and the parent is only written at the end.
    const int page_tree = pdf.reserve();
    const int page = pdf.reserve();
    const int stream = pdf.reserve();
    pdf.write_stream(stream, "", content.bytes());
    pdf.write_object(page, "<< /Type /Page /Parent " + QByteArray::number(page_tree) + " 0 R /Contents " +
                               QByteArray::number(stream) + " 0 R >>");
    const QByteArray resources = "<< /Font << " + faces->write_used(pdf) + ">> /ProcSet [/PDF /Text] >>";
    const QByteArray media_box =
        "[0 0 " + pdf_number(drawing.size.width()) + ' ' + pdf_number(drawing.size.height()) + ']';
    const PdfDescription description{drawing.title, kProgram, QDateTime::currentDateTime(), {}};
    try {
        finish_pdf(pdf, page_tree, {page}, media_box, resources, description);
    } catch (const std::logic_error& e) {
        throw FileError(save_phrases::save_failed(shown_path, QString::fromUtf8(e.what())));
    }
    // Reached only when every object is written; an exception above leaves before the commit.
    file.commit();
}

}  // namespace pdf_drawing
