// The files kept beside a chart wheel's page: PAGE.PNG at the picture tube's
// shape in square pixels, and PAGE.svg, the plotter's drawing of the same
// wheel, for every card and every operation with a wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "astro/angles.h"
#include "graphics/wheel.h"
#include "graphics/wheel_geometry.h"
#include "page_run.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "support/png_facts.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::vector<double> SPREAD_OUT = {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345};

struct FilesRun : PageRun {
    FilesRun() : PageRun("nx") {
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        equal_house_radix(st, SPREAD_OUT);
        // Unequal houses from an ascendant at 17 degrees, the second chart's turned by 40.
        const double cusps[13] = {0, 17, 44, 75, 107, 140, 170, 197, 224, 255, 287, 320, 350};
        for (int i = 1; i <= 12; ++i) {
            st.house_cusp[i][0] = cusps[i] * astro::RAD_PER_DEG;
            st.house_cusp[i][1] = (cusps[i] + 40) * astro::RAD_PER_DEG;
            st.sign_cusp[i][1] = st.sign_cusp[i][0];
        }
        for (int b = 0; b < BODIES; ++b) st.body_lon[b][1] = st.body_lon[b][0] + 20;
    }
    // The wheel drawn, and its page kept as an interactive run keeps it.
    void draw() {
        ASSERT_TRUE(completes([&] { draw_wheel(s); }));
        std::string error;
        ASSERT_TRUE(keep_page_file(*sink.last, error)) << error;
    }
};

// The plotter's drawing as PAGE.svg holds it: the inner circle, and the
// straight strokes of one line each, in the picture's own orientation.
struct SvgWheel {
    double cx = 0, cy = 0, unit = 0;  // the centre, and one window unit of the wheel
    bool round = false;
    struct Spoke {
        double r1, r2, angle;  // in window units; the angle as the page measures it, radians
    };
    std::vector<Spoke> strokes;
};

SvgWheel read_svg(const std::string& svg) {
    SvgWheel w;
    const std::string NUM = "(-?[0-9.]+)";
    std::smatch m;
    // The sheet's turn, "matrix(a b c d 0 0)" of the outermost group.
    if (!std::regex_search(svg, m,
                           std::regex("<g transform=\"matrix\\(" + NUM + " " + NUM + " " + NUM + " " + NUM)))
        return w;
    const double a = std::stod(m[1]), b = std::stod(m[2]), c = std::stod(m[3]), d = std::stod(m[4]);
    if (!std::regex_search(svg, m,
                           std::regex("<ellipse cx=\"" + NUM + "\" cy=\"" + NUM + "\" rx=\"" + NUM +
                                      "\" ry=\"" + NUM + "\"")))
        return w;
    w.cx = std::stod(m[1]);
    w.cy = std::stod(m[2]);
    w.unit = std::stod(m[3]) / 0.82;  // the inner ring
    w.round = std::stod(m[3]) == std::stod(m[4]);
    const std::regex stroke("M" + NUM + " " + NUM + "L" + NUM + " " + NUM + "(?=[\"M])");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), stroke); it != std::sregex_iterator(); ++it) {
        const double x1 = std::stod((*it)[1]) - w.cx, y1 = std::stod((*it)[2]) - w.cy;
        const double x2 = std::stod((*it)[3]) - w.cx, y2 = std::stod((*it)[4]) - w.cy;
        const double r1 = std::hypot(x1, y1) / w.unit, r2 = std::hypot(x2, y2) / w.unit;
        // Seen as the picture shows it, x to the right and y down; on the page
        // a point at angle t lies at (-r cos t, r sin t).
        const double vx = a * x2 + c * y2, vy = b * x2 + d * y2;
        w.strokes.push_back({r1, r2, std::atan2(vy, -vx)});
    }
    return w;
}

}  // namespace

// Card 3: the wheel's page in square pixels, 4:3, its inner circle round.
TEST(WheelFiles, PagePngOfCard3IsFourToThreeWithRoundCircles) {
    FilesRun r;
    r.draw();
    const std::string bytes = r.root.read(PAGE_FILE);
    const PngPixels png = png_pixels(bytes);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 960);
    const std::optional<PngPhys> phys = png_phys(bytes);
    ASSERT_TRUE(phys);
    EXPECT_EQ(phys->x, phys->y);
    // The inner circle (grey, colour 8) about the centre, measured to the middle
    // of its stroke: as wide as it is high, to the page's pixel at either end
    // (a page row is 960 / 350 = 2.74 square pixels high). Stretched the old
    // way it would be 80 x 56.
    const uint32_t grey = palette_rgb(8);
    auto reach = [&](int dx, int dy) {
        int n = 1;
        while (n < 200 && png.at(640 + dx * n, 480 + dy * n) != grey) ++n;
        int last = n;
        while (last < 200 && png.at(640 + dx * (last + 1), 480 + dy * (last + 1)) == grey) ++last;
        return (n + last) / 2.0;
    };
    const double across = reach(-1, 0) + reach(1, 0), down = reach(0, -1) + reach(0, 1);
    const double expected = 2 * 0.82 * gfx::screen_frame(page_mode(3), 1, 1).s * r.page().scale_x() * 2;
    EXPECT_NEAR(across, expected, 2);
    EXPECT_NEAR(down, across, 2 * 960.0 / 350);
}

// PAGE.svg beside the page on every card and for every operation with a
// wheel, its rings round and its angle spokes where the page has them.
TEST(WheelFiles, VectorWheelBesideEveryPageMatchesItsRingsAndSpokes) {
    const int operations[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21};
    for (const char* card : {"1", "2", "3", "4", "5"})
        for (int op : operations) {
            SCOPED_TRACE(std::string("card ") + card + ", operation " + std::to_string(op));
            FilesRun r;
            r.st.config[CFG_CARD] = card;
            r.st.operation = int16_t(op);
            r.draw();
            ASSERT_TRUE(r.root.exists(PAGE_VECTOR_FILE));
            const SvgWheel svg = read_svg(r.root.read(PAGE_VECTOR_FILE));
            ASSERT_GT(svg.unit, 0);
            EXPECT_TRUE(svg.round);
            // The spokes of the angles (or of the two charts' axes) reach from the
            // sign ring to 10.18; each stands at the same angle on the page.
            const GraphicsPage& page = r.page();
            const gfx::WheelFrame frame = gfx::screen_frame(page.mode(), 1, 1);
            int spokes = 0;
            for (const SvgWheel::Spoke& k : svg.strokes) {
                if (std::fabs(k.r2 - 10.18) > 0.01 || k.r1 < 8.2 || k.r1 > 8.4) continue;
                ++spokes;
                const gfx::Point p = gfx::polar_point(frame, k.angle, 9.8 * frame.s);
                const PixelPoint px = page.to_pixel(p.x, p.y);
                int lit = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) lit += page.pixel(px.x + dx, px.y + dy) != 0;
                EXPECT_GT(lit, 0) << "spoke at " << k.angle / astro::RAD_PER_DEG << " degrees";
            }
            EXPECT_GE(spokes, 4);
        }
}

// Any plotter configured, or none: the drawing is the same, and no plot file is written.
TEST(WheelFiles, VectorWheelIsIndependentOfThePlotter) {
    FilesRun with;
    with.draw();
    FilesRun without;
    without.st.config[CFG_PLOTTER] = "0";
    without.st.config[CFG_TEMPLATE_ONLY] = "j";  // a template-only plotter would leave the chart out
    without.draw();
    EXPECT_EQ(with.root.read(PAGE_VECTOR_FILE), without.root.read(PAGE_VECTOR_FILE));
    EXPECT_FALSE(with.root.exists("NAVO.HP"));
    EXPECT_FALSE(without.root.exists("NAVO.HP"));
}
