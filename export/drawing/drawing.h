#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

// A picture laid out once and drawn by every back-end (PDF, SVG, a
// QPainter): a page size and primitives placed at coordinates, in drawing
// order. Plain data: nothing here paints or measures.
//
// Coordinates are points (1/72 inch) from the page's top left corner, y
// growing downwards. Colours are grey levels from 0 (black) to 1 (white):
// the charts are printed in black and white. Angles are degrees, counted
// anticlockwise as seen on the page, 0 pointing to the right.
namespace drawing {

// No fill: a shape left open to what lies under it.
constexpr double kNoFill = -1;

// How a line or an outline is stroked: its width (0 for no stroke), its grey
// and, when not empty, its dash pattern (on, off, on, ... lengths in points).
struct Pen {
    double width = 0.5;
    double grey = 0;
    std::vector<double> dash;
};

struct Line {
    QPointF from, to;
    Pen pen;
};

// A rectangle, its corners rounded by `radius` (0 for square corners).
struct Box {
    QRectF rect;
    double radius = 0;
    Pen pen;
    double fill = kNoFill;
};

// A sector of an annulus: the ring between `inner` and `outer` around
// `centre`, from angle `start` to `end` (end > start). An inner radius of 0
// makes a pie slice; a sweep of 360 degrees a whole ring or disc.
struct Sector {
    QPointF centre;
    double inner = 0;
    double outer = 0;
    double start = 0;
    double end = 360;
    Pen pen;
    double fill = kNoFill;
};

// Straight segments through `points`; `closed` joins the last to the first
// (and only a closed one is filled).
struct Polyline {
    std::vector<QPointF> points;
    bool closed = false;
    Pen pen;
    double fill = kNoFill;
};

enum class Align { left, centre, right };

// One run of text on one line: `at` is a point of its baseline, the run's
// left end, middle or right end as `align` says; `angle` turns the run
// around `at`. `size` in points.
struct Text {
    QString text;
    QPointF at;
    double size = 10;
    bool bold = false;
    Align align = Align::left;
    double angle = 0;
    double grey = 0;
};

using Primitive = std::variant<Line, Box, Sector, Polyline, Text>;

// The page and what is drawn on it; `title` names the picture in a file's
// metadata (may be empty).
struct Drawing {
    QSizeF size{595, 842};
    QString title;
    std::vector<Primitive> items;

    // Appends `item` and returns it (valid until the next add).
    template <typename T>
    T& add(T item) {
        items.emplace_back(std::move(item));
        return std::get<T>(items.back());
    }
};

// The width of a run of text as the back-end that provides it will draw it:
// a chart asks it while it lays out, before anything is drawn.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of `text` set in `size` points, bold or not, in points.
    virtual double width(const QString& text, double size, bool bold) = 0;
    // For a size in points: the height above the baseline, and the distance
    // from one baseline to the next of lines set one under another.
    virtual double ascent(double size) = 0;
    virtual double line_height(double size) = 0;
};

// The outline of a shape as straight and cubic segments, in the drawing's
// coordinates: the curved shapes are handed to every back-end the same way.
struct PathStep {
    enum Kind { move, line, cubic, close } kind = move;
    QPointF c1, c2;  // the control points of a cubic
    QPointF to;
};
using Path = std::vector<PathStep>;

// A box's outline, its rounded corners as quarter circles.
Path outline_of(const Box& box);
// A sector's outline: the outer arc, then the inner one back (or the
// centre). A whole ring is two closed loops, filled with the even-odd rule.
Path outline_of(const Sector& sector);

// The x offset of a run `width` points wide from its anchor, by alignment.
inline double align_offset(Align align, double width) {
    return align == Align::left ? 0 : align == Align::centre ? -width / 2 : -width;
}

}  // namespace drawing
