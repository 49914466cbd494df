// How aspects are drawn: colours and half styles, the opposition's gap at the
// inner circle, the band of the strong aspects and the conjunction fan.
#include "graphics/chord_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"

using namespace orbi::gfx;
using orbi::astro::PI;

TEST(AspectStyle, ColoursAndHalfStyles) {
    const int colour[8] = {0, 12, 10, 9, 4, 9, 10, 4};
    for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(aspect_colour(kind), colour[kind]) << kind;
    struct Case {
        int cls;
        int32_t first, second;
    };
    const Case cases[] = {
        {2, DASHED, DASHED}, {3, SOLID, DASHED}, {4, DASHED, SOLID}, {5, SOLID, SOLID}, {7, SOLID, SOLID}};
    for (const Case& c : cases) {
        HalfStyles s = half_styles(c.cls, {});
        EXPECT_EQ(s.first, c.first) << c.cls;
        EXPECT_EQ(s.second, c.second) << c.cls;
    }
    HalfStyles kept = half_styles(9, {DASHED, SOLID});
    EXPECT_EQ(kept.first, DASHED);
    EXPECT_EQ(kept.second, SOLID);
}

TEST(AspectLine, OppositionStopsAtTheInnerCircle) {
    WheelFrame f = screen_frame(orbi::page_mode(3), 1, 1);
    const double inner = 0.82 * f.s, end = 4.51 * f.s;
    // Across the wheel at 10 and 190 degrees (angles from the left point).
    for (double deg : {10.0, 90.0}) {
        SCOPED_TRACE(deg);
        Point p1 = polar_point(f, deg * PI / 180, end), p2 = polar_point(f, (deg + 180) * PI / 180, end);
        std::vector<Stroke> s = aspect_pieces(p1, p2, 7, 3, {SOLID, DASHED}, inner, 1.03);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].style, SOLID);
        EXPECT_EQ(s[1].style, DASHED);
        // Each piece ends near the inner circle, in the window's own units.
        for (const Stroke& piece : s) {
            const double r = std::hypot(piece.b.x, piece.b.y);
            EXPECT_GT(r, inner * 0.8);
            EXPECT_LT(r, inner * 1.25);
        }
    }
}

TEST(AspectLine, OtherAspectsAreOneLineOrTwoHalves) {
    Point p1{-4, 0}, p2{0, 3};
    std::vector<Stroke> trine = aspect_pieces(p1, p2, 5, 6, {}, 1, 1);
    ASSERT_EQ(trine.size(), 1u);
    EXPECT_EQ(trine[0].style, SOLID);
    std::vector<Stroke> weak = aspect_pieces(p1, p2, 4, 2, half_styles(2, {}), 1, 1);
    ASSERT_EQ(weak.size(), 2u);
    EXPECT_EQ(weak[0].style, DASHED);
    EXPECT_DOUBLE_EQ(weak[0].b.x, -2);
    EXPECT_DOUBLE_EQ(weak[0].b.y, 1.5);
    // An opposition wide of the centre is drawn as any other aspect.
    EXPECT_EQ(aspect_pieces({-4, 3}, {4, 3}, 7, 5, {}, 1, 1).size(), 1u);
}

TEST(AspectLine, ThickeningIsAJoinedTaperedBand) {
    Point p1{-4, 0}, p2{4, 0};
    std::vector<Stroke> band = thickening(p1, p2, 5, 0.035, 1.2, 1, 1, {1, 2, 3, 4, 5});
    ASSERT_EQ(band.size(), 30u);                // three lines for each of ten parallels
    EXPECT_DOUBLE_EQ(band[0].a.x, 4);           // the first piece joins P2 ...
    EXPECT_DOUBLE_EQ(band[2].b.x, -4);          // ... and P1
    for (size_t i = 1; i < band.size(); ++i) {  // one pen path
        EXPECT_EQ(band[i].a.x, band[i - 1].b.x) << i;
        EXPECT_EQ(band[i].a.y, band[i - 1].b.y) << i;
    }
    // The outermost parallel is the shortest and lies 5 d / 4 off the line.
    // (A horizontal line has a normal too.)
    const Stroke& last = band[28];
    EXPECT_NEAR(std::fabs(last.a.x - last.b.x), 2 * 0.20 * 8, 1e-12);
    EXPECT_NEAR(std::fabs(last.a.y), 5 * 0.035 / 4 / 1.2, 1e-12);
}

TEST(ConjunctionFan, DepthChordsAndWedges) {
    const double a1 = 0.5, a2 = 0.55, delta = 0.05;
    std::vector<Chord> band = conjunction_fan(a1, a2, delta, 7, 5.01, 0.015);
    ASSERT_EQ(band.size(), 31u);  // t = 0 ... 0.45
    EXPECT_NEAR(band.front().r, 5.01 - 0.45, 1e-12);
    EXPECT_NEAR(band.back().r, 5.01, 1e-12);
    std::vector<Chord> wedge3 = conjunction_fan(a1, a2, delta, 3, 5.01, 0.015);
    EXPECT_DOUBLE_EQ(wedge3.front().a2, a1);  // opens from a1
    EXPECT_NEAR(wedge3.back().a2, a2, 1e-12);
    std::vector<Chord> wedge4 = conjunction_fan(a1, a2, delta, 4, 5.01, 0.015);
    EXPECT_DOUBLE_EQ(wedge4.front().a1, a2);  // opens from a2
    EXPECT_NEAR(wedge4.back().a1, a1, 1e-12);
    EXPECT_EQ(conjunction_fan(a1, a2, delta, 2, 5.01, 0.015).size(), 11u);  // depth 0.15
    EXPECT_EQ(conjunction_fan(a1, a2, delta, 5, 5.01, 0.03).size(), 9u);    // plotter steps
}
