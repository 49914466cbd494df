// The wheel on the plotter goes through the plotter interface alone: the
// same geometry without the screen's vertical correction and scale, turned
// by the middle of the ascendant's sign.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "graphics/plotter_out.h"
#include "graphics/wheel.h"
#include "page_run.h"

using namespace orbi;
using namespace orbi::test;

namespace {

struct Recorder : gfx::PlotterOut {
    void line(gfx::Point a, gfx::Point b, int32_t) override { lines.push_back({a, b}); }
    void dot(gfx::Point) override { ++dots; }
    void pen(int colour) override { pens.push_back(colour); }
    void circle(double r) override { circles.push_back(r); }
    void label(int, int, std::string_view) override { ++labels; }
    void text_at(gfx::Point, std::string_view) override { ++texts; }
    void body_glyph(int body, gfx::Point at) override { glyphs.push_back({body, at}); }
    void retro_mark(gfx::Point) override { ++retro; }

    std::vector<std::pair<gfx::Point, gfx::Point>> lines;
    std::vector<int> pens;
    std::vector<double> circles;
    std::vector<std::pair<int, gfx::Point>> glyphs;
    int dots = 0, labels = 0, texts = 0, retro = 0;
};

}  // namespace

TEST(PlotterSeam, WheelDrawsThroughThePlotterInterface) {
    PageRun r;
    equal_house_radix(r.st, {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345});
    r.st.house_cusp[1][0] = 100 * astro::RAD_PER_DEG;  // ascendant in Cancer: turn by 105 + 90
    r.st.to_plotter = 1;
    Recorder plot;
    ASSERT_TRUE(completes([&] { draw_wheel(r.s, &plot); }));
    EXPECT_EQ(r.sink.shown, 0);  // no screen page
    EXPECT_EQ(r.con.page(), nullptr);
    ASSERT_EQ(plot.glyphs.size(), 11u);
    // The Sun at 10 degrees: angle 10 - 195, radius 5.825, no scale, no vertical correction.
    const double a = (10 - 195) * astro::RAD_PER_DEG;
    EXPECT_NEAR(plot.glyphs[0].second.x, -5.825 * std::cos(a), 1e-6);
    EXPECT_NEAR(plot.glyphs[0].second.y, 5.825 * std::sin(a), 1e-6);
    EXPECT_EQ(plot.circles.front(), 0.82);
    EXPECT_GT(plot.lines.size(), 360u);  // the degree strokes of the blank sheet
    EXPECT_EQ(plot.labels, 8);           // the header: version, date, title, houses, four person lines
}

TEST(PlotterSeam, NoPlotterNoDrawing) {
    PageRun r;
    equal_house_radix(r.st, {10, 100});
    r.st.to_plotter = 1;
    ASSERT_TRUE(completes([&] { draw_wheel(r.s); }));
    EXPECT_EQ(r.sink.shown, 0);
}
