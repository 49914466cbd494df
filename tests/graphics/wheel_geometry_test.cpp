// The wheel's geometry: window units, points by angle, glyph spreading and
// ring levels, and the age point round the houses.
#include "graphics/wheel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"

using namespace orbi::gfx;
using orbi::astro::PI;

namespace {

// Eleven bodies: the given longitudes first, the rest far from them and from each other.
std::vector<double> chart(std::vector<double> first) {
    const double far[] = {20, 50, 140, 170, 200, 230, 260, 290, 320};
    for (double f : far)
        if (first.size() < 11) first.push_back(f);
    return first;
}

}  // namespace

TEST(WheelFrame, UnitsOfTheWindow) {
    WheelFrame f = screen_frame(orbi::page_mode(3), 1, 1);
    EXPECT_NEAR(f.w, 1.0 / 3, 1e-12);
    EXPECT_NEAR(f.q, 0.73, 1e-12);
    EXPECT_NEAR(f.s, 1.2, 1e-12);
    // A window twice as wide: the aspect doubles with the column unit, so circles stay round.
    WheelFrame wide = screen_frame(orbi::page_mode(3), 2, 1);
    EXPECT_NEAR(wide.X, 32, 1e-12);
    EXPECT_NEAR(wide.q, 1.46, 1e-12);
    // Each mode's circles pass through the points placed by angle: the
    // vertical radius in pixels matches polar_point's at 90 degrees.
    for (int code = 1; code <= 5; ++code) {
        SCOPED_TRACE(code);
        const orbi::PageMode& m = orbi::page_mode(code);
        WheelFrame fr = screen_frame(m, 1, 1);
        const double px_x = (m.width - 1) / (2 * fr.X), px_y = (m.height - 1) / 20.0;
        const double circle_v = fr.q * 10 * px_x, point_v = 10 / fr.k * px_y;
        EXPECT_NEAR(circle_v / point_v, 1, 0.01);
    }
}

TEST(WheelFrame, PolarPointStartsLeftAndTurnsDownward) {
    WheelFrame f = screen_frame(orbi::page_mode(3), 1, 1);
    Point left = polar_point(f, 0, 6);
    EXPECT_NEAR(left.x, -6, 1e-12);
    EXPECT_NEAR(left.y, 0, 1e-12);
    Point down = polar_point(f, PI / 2, 6);
    EXPECT_NEAR(down.x, 0, 1e-7);   // PI is 3.14159265
    EXPECT_NEAR(down.y, 5, 1e-12);  // divided by the vertical correction 1.2
}

TEST(WheelGeometry, MoonPhaseFlag) {
    EXPECT_EQ(moon_phase_flag(10, 100, false), 1);
    EXPECT_EQ(moon_phase_flag(10, 200, false), 0);
    EXPECT_EQ(moon_phase_flag(300, 20, false), 1);  // 80 degrees ahead across 0
    EXPECT_EQ(moon_phase_flag(10, 100, true), 0);
    EXPECT_EQ(min_separation(false, 3, false), 3);
    EXPECT_EQ(min_separation(false, 1, true), 8);
    EXPECT_EQ(min_separation(true, 3, true), 7);
}

TEST(GlyphSpreading, TrioWithinTwoDegreesIsSpreadAroundItsMiddle) {
    std::vector<double> lon = chart({100, 102, 101});
    std::vector<double> d = spread_glyphs(lon, 3);
    EXPECT_NEAR(d[0], 97.9, 1e-9);
    EXPECT_NEAR(d[2], 101.0, 1e-9);
    EXPECT_NEAR(d[1], 104.1, 1e-9);
    EXPECT_NEAR((d[0] + d[1]) / 2, (100 + 102) / 2.0, 1e-9);  // the middle stays
    for (size_t b = 3; b < lon.size(); ++b) EXPECT_EQ(d[b], lon[b]);
    std::vector<int> level = ring_levels(d);
    EXPECT_EQ(level[0], -1);
    EXPECT_EQ(level[2], 1);
    EXPECT_EQ(level[1], -1);
    for (size_t b = 3; b < lon.size(); ++b) EXPECT_EQ(level[b], 0);
}

TEST(GlyphSpreading, PairAcrossZeroIsLeftAlone) {
    std::vector<double> lon = chart({359, 1});
    EXPECT_EQ(spread_glyphs(lon, 3), lon);
    std::vector<int> level = ring_levels(lon);
    EXPECT_EQ(level[0], 0);
    EXPECT_EQ(level[1], 0);
}

TEST(GlyphSpreading, ClusterOpenAtTheLastRankIsNotMovedBack) {
    std::vector<double> lon = chart({350, 351});
    std::vector<double> d = spread_glyphs(lon, 3);
    EXPECT_EQ(d[0], 350);
    EXPECT_NEAR(d[1], 353.1, 1e-9);
}

TEST(GlyphSpreading, FirstAndLastRankOnOneRingAreTurnedRound) {
    // Ranks 0, 1 close (-1, +1) and the last three close (-1, +1, -1): the
    // first and last rank would both stand inside, so ranks 0, 1 swap.
    std::vector<double> lon = {2, 6, 40, 80, 120, 160, 200, 240, 340, 345, 350};
    std::vector<int> level = ring_levels(lon);
    EXPECT_EQ(level[0], 1);
    EXPECT_EQ(level[1], -1);
    EXPECT_EQ(level[8], -1);
    EXPECT_EQ(level[9], 1);
    EXPECT_EQ(level[10], -1);
}

TEST(AgePoint, MarksTheDivisionTheAgeReaches) {
    double cusp[13] = {};
    for (int i = 1; i <= 12; ++i) cusp[i] = (i - 1) * 30 * PI / 180;
    struct Case {
        int age, house, division;
    };
    const Case cases[] = {{30, 5, 6}, {29, 5, 5}, {1, 1, 1}, {72, 12, 6}, {0, 0, 0}, {73, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        int house = -1, division = -1;
        std::vector<AgeStroke> strokes = age_point_strokes(cusp, c.age, &house, &division);
        EXPECT_EQ(house, c.house);
        EXPECT_EQ(division, c.division);
        ASSERT_EQ(strokes.size(), 60u);  // five strokes per house
        for (const AgeStroke& s : strokes) {
            const bool long_stroke = s.house == c.house && s.division >= c.division;
            EXPECT_DOUBLE_EQ(s.r1, long_stroke ? 8.50 : 8.54) << s.house << "/" << s.division;
            EXPECT_DOUBLE_EQ(s.r2, long_stroke ? 8.78 : 8.72);
        }
    }
    // Equal houses: division 3 of house 2 lies at 45 degrees.
    std::vector<AgeStroke> strokes = age_point_strokes(cusp, 0, nullptr, nullptr);
    EXPECT_NEAR(strokes[7].angle * 180 / PI, 45, 1e-9);
}
