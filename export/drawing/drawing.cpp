#include "export/drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drawing {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The point at `angle` on a circle of `radius` around `centre` (y downwards).
QPointF on_circle(QPointF centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle * kDegree), -radius * std::sin(angle * kDegree));
}

// Appends the arc from `from` to `to` degrees (either way round) as cubics
// of at most 90 degrees each; the path is already at its first point.
void arc(Path& path, QPointF centre, double radius, double from, double to) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / 90 - 1e-9)));
    const double step = (to - from) / pieces;
    // The control arm of a cubic that follows a circle over `step` degrees.
    const double arm = 4.0 / 3 * std::tan(step * kDegree / 4) * radius;
    for (int i = 0; i < pieces; ++i) {
        const double a = from + i * step, b = a + step;
        const QPointF p = on_circle(centre, radius, a), q = on_circle(centre, radius, b);
        // The tangent at angle t, pointing the way the angle grows.
        auto tangent = [&](double t) { return QPointF(-std::sin(t * kDegree), -std::cos(t * kDegree)); };
        path.push_back({PathStep::cubic, p + tangent(a) * arm, q - tangent(b) * arm, q});
    }
}

}  // namespace

Path outline_of(const Box& box) {
    const QRectF r = box.rect.normalized();
    const double radius = std::clamp(box.radius, 0.0, std::min(r.width(), r.height()) / 2);
    Path path;
    if (radius <= 0) {
        path.push_back({PathStep::move, {}, {}, r.topLeft()});
        path.push_back({PathStep::line, {}, {}, r.topRight()});
        path.push_back({PathStep::line, {}, {}, r.bottomRight()});
        path.push_back({PathStep::line, {}, {}, r.bottomLeft()});
        path.push_back({PathStep::close, {}, {}, r.topLeft()});
        return path;
    }
    // Clockwise on the page from the top edge's left end, each corner a
    // quarter circle around a point `radius` inside it.
    const double left = r.left() + radius, right = r.right() - radius;
    const double top = r.top() + radius, bottom = r.bottom() - radius;
    path.push_back({PathStep::move, {}, {}, {left, r.top()}});
    path.push_back({PathStep::line, {}, {}, {right, r.top()}});
    arc(path, {right, top}, radius, 90, 0);
    path.push_back({PathStep::line, {}, {}, {r.right(), bottom}});
    arc(path, {right, bottom}, radius, 0, -90);
    path.push_back({PathStep::line, {}, {}, {left, r.bottom()}});
    arc(path, {left, bottom}, radius, -90, -180);
    path.push_back({PathStep::line, {}, {}, {r.left(), top}});
    arc(path, {left, top}, radius, 180, 90);
    path.push_back({PathStep::close, {}, {}, {left, r.top()}});
    return path;
}

Path outline_of(const Sector& s) {
    Path path;
    const double sweep = std::clamp(s.end - s.start, 0.0, 360.0);
    const double end = s.start + sweep;
    const bool whole = sweep >= 360 - 1e-9;
    path.push_back({PathStep::move, {}, {}, on_circle(s.centre, s.outer, s.start)});
    arc(path, s.centre, s.outer, s.start, end);
    if (whole) {
        path.push_back({PathStep::close, {}, {}, on_circle(s.centre, s.outer, s.start)});
        if (s.inner <= 0) return path;
        path.push_back({PathStep::move, {}, {}, on_circle(s.centre, s.inner, end)});
    } else if (s.inner <= 0) {
        path.push_back({PathStep::line, {}, {}, s.centre});
    } else {
        path.push_back({PathStep::line, {}, {}, on_circle(s.centre, s.inner, end)});
    }
    if (s.inner > 0) arc(path, s.centre, s.inner, end, s.start);
    path.push_back({PathStep::close, {}, {}, on_circle(s.centre, s.outer, s.start)});
    return path;
}

}  // namespace drawing
