// The outlines of the curved shapes, which every back-end draws: each arc
// piece starts and ends on its circle, bends the right way (its middle on
// the circle too), and a sector's loops close where they began.

#include "export/drawing/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace drawing;

namespace {

QPointF bezier_middle(QPointF p0, const PathStep& s) { return (p0 + 3 * s.c1 + 3 * s.c2 + s.to) / 8; }

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Every point of the cubics, ends and middles, at one of `radii` from `centre`.
void expect_on_circles(const Path& path, QPointF centre, std::vector<double> radii) {
    QPointF at;
    for (const PathStep& step : path) {
        if (step.kind == PathStep::cubic) {
            for (QPointF p : {at, bezier_middle(at, step), step.to}) {
                const double r = distance(p, centre);
                bool near = false;
                for (double radius : radii) near = near || std::abs(r - radius) < radius * 0.001;
                EXPECT_TRUE(near) << r << " at " << p.x() << "," << p.y();
            }
        }
        at = step.to;
    }
}

struct SectorCase {
    const char* name;
    double inner, start, end;
    int loops;           // closed subpaths
    QPointF first_outer; // on a circle of 10 around (0, 0): y grows downwards
};

}  // namespace

TEST(DrawingPath, SectorsFollowTheirCircles) {
    const SectorCase cases[] = {
        {"quarter ring upwards", 5, 0, 90, 1, {10, 0}},
        {"pie slice left and down", 0, 180, 270, 1, {-10, 0}},
        {"three quarters", 5, 90, 360, 1, {0, -10}},
        {"whole ring", 5, 0, 360, 2, {10, 0}},
        {"whole disc", 0, 0, 360, 1, {10, 0}},
    };
    for (const SectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Sector s{{0, 0}, c.inner, 10, c.start, c.end, {}, 0};
        const Path path = outline_of(s);
        ASSERT_FALSE(path.empty());
        EXPECT_LT(distance(path.front().to, c.first_outer), 1e-9);
        expect_on_circles(path, s.centre, {c.inner, 10});
        int loops = 0;
        for (const PathStep& step : path) loops += step.kind == PathStep::close;
        EXPECT_EQ(loops, c.loops);
        // The quarter from 0 to 90 degrees lies above the centre, as seen on the page.
        if (c.start == 0 && c.end == 90) {
            for (const PathStep& step : path) EXPECT_LE(step.to.y(), 1e-9);
        }
    }
}

TEST(DrawingPath, RoundedBoxStaysInsideItsRectangle) {
    const Box box{{10, 20, 100, 40}, 8, {}, kNoFill};
    const Path path = outline_of(box);
    int corners = 0;
    QPointF at;
    for (const PathStep& step : path) {
        for (QPointF p : {step.c1, step.c2, step.to}) {
            if (step.kind != PathStep::cubic && p != step.to) continue;
            EXPECT_TRUE(QRectF(10, 20, 100, 40).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p));
        }
        if (step.kind == PathStep::cubic) {
            ++corners;
            // The corner's middle is `radius` from the point `radius` inside the corner.
            const QPointF middle = bezier_middle(at, step);
            const QPointF centre(middle.x() < 60 ? 18 : 102, middle.y() < 40 ? 28 : 52);
            EXPECT_NEAR(distance(middle, centre), 8, 0.01);
        }
        at = step.to;
    }
    EXPECT_EQ(corners, 4);
    // A radius larger than half the short side makes the ends round, not crossed.
    const Path pill = outline_of(Box{{0, 0, 100, 10}, 50, {}, kNoFill});
    for (const PathStep& step : pill) EXPECT_TRUE(step.to.y() >= -1e-9 && step.to.y() <= 10 + 1e-9);
}
