// The chart wheel as drawn on the page: facts about its pixels that follow
// from the wheel's geometry (card 3, the reference configuration).
#include "graphics/wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "graphics/glyph_data.h"
#include "graphics/wheel_geometry.h"
#include "page_run.h"
#include "platform/cp866.h"
#include "platform/graphics/font.h"

using namespace orbi;
using namespace orbi::test;
using orbi::astro::RAD_PER_DEG;

namespace {

// Window units of the reference card 3 page: chart scale 1.2, vertical correction 1.2.
const gfx::WheelFrame FRAME = gfx::screen_frame(page_mode(3), 1, 1);

gfx::Point at(double lon_deg, double r) {
    return gfx::polar_point(FRAME, lon_deg * RAD_PER_DEG, r * FRAME.s);
}

// The pixels of body b's large glyph found where its glyph belongs: anchored
// at the display longitude on ring level `level`.
int glyph_pixels_on(const GraphicsPage& page, int b, double screen_deg, double radius) {
    const gfx::BodyImage& im = gfx::body_image(gfx::GlyphSet::LARGE_COLOUR, b);
    const gfx::Point a = at(screen_deg, radius);
    const PixelPoint p = page.to_pixel(a.x - 0.3 * FRAME.w, a.y - 0.25 * FRAME.h);
    return count_in_box(page, p.x, p.y, im.width, im.height, im.colour);
}

int glyph_pixels(const GraphicsPage& page, int b, double display_lon, int level) {
    return glyph_pixels_on(page, b, display_lon, 5.825 + 0.3 * level);
}

double reduce_deg(double d) { return d - std::floor(d / 360) * 360; }

int set_bits(int b) {
    const gfx::BodyImage& im = gfx::body_image(gfx::GlyphSet::LARGE_COLOUR, b);
    int n = 0;
    for (int r = 0; r < im.height; ++r) n += std::popcount(unsigned(im.rows[size_t(r)]));
    return n;
}

// Eleven bodies spread round the wheel, none within 8 degrees of another.
const std::vector<double> SPREAD_OUT = {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345};

struct WheelRun : PageRun {
    explicit WheelRun(const std::vector<double>& lon, std::string_view keys = "nx") : PageRun(keys) {
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        equal_house_radix(st, lon);
    }
    bool draw() {
        return completes([&] { draw_wheel(s); });
    }
};

}  // namespace

TEST(WheelPage, Card3PageHasTheBackgroundOfEntry29AndTheRings) {
    WheelRun r(SPREAD_OUT);
    ASSERT_TRUE(r.draw());
    const GraphicsPage& page = r.page();
    EXPECT_EQ(page.width(), 640);
    EXPECT_EQ(page.height(), 350);
    EXPECT_EQ(page.rgb(0), palette_rgb(14));  // entry 29 of the reference configuration
    EXPECT_EQ(page.pixel(630, 180), 0);
    // The inner circle at its leftmost point, the sign ring's inner edge off any spoke.
    EXPECT_GT(count_near(page, -0.82 * FRAME.s, 0, 8), 0);
    EXPECT_EQ(count_near(page, -0.60 * FRAME.s, 0, 8), 0);
    EXPECT_GT(count_near(page, at(15, 6.64).x, at(15, 6.64).y, 8), 0);
    // Dots of the aspect circle every 5 degrees, degree strokes on the outer edge.
    EXPECT_GT(count_near(page, at(55, 5.01).x, at(55, 5.01).y, 8), 0);
    EXPECT_EQ(count_near(page, at(57.5, 5.01).x, at(57.5, 5.01).y, 8), 0);
    EXPECT_GT(count_near(page, at(23, 8.45).x, at(23, 8.45).y, 8), 0);
    EXPECT_GT(count_near(page, at(203, 8.45).x, at(203, 8.45).y, 8), 0);  // the turned copies
    EXPECT_GT(count_near(page, at(113, 8.45).x, at(113, 8.45).y, 8), 0);
    // Only the strokes of whole tens reach in past the ring's edge at 8.36.
    EXPECT_EQ(count_near(page, at(23, 8.28).x, at(23, 8.28).y, 8, 0), 0);
    EXPECT_GT(count_near(page, at(20, 8.31).x, at(20, 8.31).y, 8), 0);
}

TEST(WheelPage, AscendantAtTheLeftWithItsLabel) {
    WheelRun r(SPREAD_OUT);
    r.st.house_cusp[1][0] = 0;
    ASSERT_TRUE(r.draw());
    const GraphicsPage& page = r.page();
    // The AC spoke runs out to 10.18 along the left of the horizontal axis.
    for (double rad : {8.5, 9.5, 10.1}) EXPECT_GT(count_near(page, -rad * FRAME.s, 0, 8), 0) << rad;
    // "AC" in red just above it (3 degrees on), the MC label at the top.
    const gfx::Point ac = at(3, 9.56);
    const PixelPoint p = page.to_pixel(ac.x - 1.5 * FRAME.w, ac.y - 0.44 * FRAME.h);
    EXPECT_GT(count_in_box(page, p.x, p.y, 24, 12, 4), 10);
    EXPECT_EQ(count_in_box(page, 0, 150, 40, 50, 4), 0);
}

TEST(WheelPage, EachGlyphStandsAtItsLongitude) {
    WheelRun r(SPREAD_OUT);
    r.st.body_retro[4][0] = "R";
    ASSERT_TRUE(r.draw());
    for (int b = 0; b <= 10; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(glyph_pixels(r.page(), b, SPREAD_OUT[size_t(b)], 0), set_bits(b));
        // Not 20 degrees further on.
        EXPECT_LT(glyph_pixels(r.page(), b, SPREAD_OUT[size_t(b)] + 20, 0), set_bits(b) / 3);
    }
    // The retrograde mark in red beside Mars.
    const gfx::Point m = at(250, 5.825);
    const PixelPoint p = r.page().to_pixel(m.x + 0.9 * FRAME.w, m.y - 0.25 * FRAME.h);
    EXPECT_EQ(count_in_box(r.page(), p.x, p.y, 10, 11, 4), set_bits(gfx::RETRO_IMAGE));
}

TEST(WheelPage, CrowdedGlyphsSpreadOnAlternateRings) {
    // Mars, Sun and Jupiter within 2 degrees; Venus and the Moon at 359 and 1.
    std::vector<double> lon = {101, 1, 40, 359, 100, 102, 160, 200, 240, 280, 320};
    WheelRun r(lon);
    ASSERT_TRUE(r.draw());
    // Spread 3.1 degrees apart about the trio's middle, on levels -1, +1, -1;
    // the Sun, drawn first, may lose a few pixels to its neighbours.
    EXPECT_EQ(glyph_pixels(r.page(), 4, 97.9, -1), set_bits(4));
    EXPECT_GE(glyph_pixels(r.page(), 0, 101.0, 1), set_bits(0) * 85 / 100);
    EXPECT_EQ(glyph_pixels(r.page(), 5, 104.1, -1), set_bits(5));
    // The pair across 0 degrees stays where it is, on the middle ring, and
    // Venus, drawn after the Moon, covers part of it.
    EXPECT_EQ(glyph_pixels(r.page(), 3, 359, 0), set_bits(3));
    EXPECT_GE(glyph_pixels(r.page(), 1, 1, 0), set_bits(1) / 3);
    EXPECT_LT(glyph_pixels(r.page(), 1, 1, 0), set_bits(1));
}

TEST(WheelPage, AspectLinesInTheColoursOfTheirKinds) {
    WheelRun r(SPREAD_OUT);
    ChartState& st = r.st;
    auto aspect = [&](int i, int j, int kind, int cls) {
        st.aspect_kind[i][j] = int16_t(kind);
        st.aspect_class[i][j] = int16_t(cls);
    };
    aspect(0, 1, 4, 5);  // square Sun 10 - Moon 100: red
    aspect(2, 3, 5, 5);  // trine Mercury 40 - Venus 160: blue
    aspect(4, 5, 7, 5);  // opposition Mars 250 - Jupiter 70: red, open in the middle
    aspect(6, 7, 3, 2);  // a class 2 sextile: left out with entry 27 "n"
    aspect(8, 9, 2, 5);  // semi-sextile Pluto... Neptune 290 - Pluto 320: green
    ASSERT_TRUE(r.draw());
    const GraphicsPage& page = r.page();
    auto middle = [&](double l1, double l2, double f = 0.5) {
        gfx::Point p = at(l1, 4.51), q = at(l2, 4.51);
        return gfx::Point{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
    };
    gfx::Point m = middle(10, 100);
    EXPECT_GT(count_near(page, m.x, m.y, 4), 0);
    m = middle(40, 160);
    EXPECT_GT(count_near(page, m.x, m.y, 9), 0);
    m = middle(290, 320);
    EXPECT_GT(count_near(page, m.x, m.y, 10), 0);
    m = middle(130, 190);
    EXPECT_EQ(count_near(page, m.x, m.y, 9, 2), 0);
    // The opposition: drawn a quarter of the way in, nothing at the centre.
    m = middle(250, 70, 0.25);
    EXPECT_GT(count_near(page, m.x, m.y, 4), 0);
    m = middle(250, 70, 0.46);
    EXPECT_EQ(count_near(page, m.x, m.y, 4, 2), 0);
    EXPECT_EQ(count_near(page, 0, 0, 4, 3), 0);
}

TEST(WheelPage, ClassTwoAspectsDashedWhenAsked) {
    WheelRun r(SPREAD_OUT);
    r.st.config[CFG_CLASS2_ASPECTS] = "j";
    r.st.aspect_kind[6][7] = 3;  // sextile Saturn 130 - Uranus 190, class 2
    r.st.aspect_class[6][7] = 2;
    ASSERT_TRUE(r.draw());
    // Along the line some pixels are blue and some gaps are left.
    int on = 0, off = 0;
    for (int n = 1; n < 40; ++n) {
        gfx::Point p = at(130, 4.51), q = at(190, 4.51);
        const double f = n / 40.0;
        const int here = count_near(r.page(), p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, 9, 0);
        (here ? on : off) += 1;
    }
    EXPECT_GT(on, 8);
    EXPECT_GT(off, 8);
}

TEST(WheelPage, HeaderTextsOnTheTextGrid) {
    WheelRun r(SPREAD_OUT, "<snap>n<snap>x");
    std::vector<std::string> rows;
    r.keys.on_poll = [&] {
        if (rows.empty())
            for (int row = 1; row <= 25; ++row) rows.push_back(r.con.row_text(row));
    };
    ASSERT_TRUE(r.draw());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].substr(0, 14), "ORBIMETER V2.1");
    EXPECT_EQ(rows[0].size(), 80u);
    // Right-aligned: the last character in column 80.
    EXPECT_EQ(rows[0].substr(70), "05.03.2024");
    EXPECT_TRUE(rows[1].ends_with("Радкс <-карта")) << rows[1];
    EXPECT_TRUE(rows[1].starts_with("Печатать? j/n"));
    EXPECT_TRUE(rows[2].ends_with("Равн.<--дома")) << rows[2];
    EXPECT_EQ(rows[21], "Ivan Ivanov");
    EXPECT_EQ(rows[22], "12.04.1994  14.3000");
    EXPECT_EQ(rows[23], "Berlin");
    EXPECT_EQ(rows[24], "B 52N3105  L 13E2400");
}

TEST(WheelPage, ComparisonAxesAndTheLabelOfACloseAscendant) {
    // Slot 0 ascendant at 100 degrees, slot 1 at 97: the second chart's "AC"
    // label moves 6.25 degrees before its axis. The wheel turns by 15 degrees.
    WheelRun r(SPREAD_OUT);
    ChartState& st = r.st;
    st.operation = 2;
    for (int b = 0; b < BODIES; ++b) {
        st.body_lon[b][1] = reduce_deg(SPREAD_OUT[size_t(b % 11)] + 180);
        st.body_retro[b][1] = " ";
    }
    st.house_cusp[1][0] = 100 * RAD_PER_DEG;
    st.house_cusp[10][0] = 10 * RAD_PER_DEG;
    st.house_cusp[1][1] = 97 * RAD_PER_DEG;
    st.house_cusp[10][1] = 200 * RAD_PER_DEG;
    ASSERT_TRUE(r.draw());
    const GraphicsPage& page = r.page();
    auto red_near = [&](double screen_deg) {
        const gfx::Point a = gfx::polar_point(FRAME, screen_deg * RAD_PER_DEG, 9.56 * FRAME.s);
        const PixelPoint p = page.to_pixel(a.x - 1.5 * FRAME.w, a.y - 0.44 * FRAME.h);
        return count_in_box(page, p.x, p.y, 27, 12, 4);
    };
    // Screen angles: longitude less the 15-degree turn.
    EXPECT_GT(red_near(100 - 15 + 6.25), 10);  // "AC1" after its axis
    EXPECT_GT(red_near(97 - 15 - 6.25), 10);   // "AC2" before its axis
    EXPECT_EQ(red_near(97 - 15 + 6.25 + 12), 0);
    // The axes of both charts run out to 10.18.
    for (double lon : {100.0, 97.0, 10.0, 200.0}) {
        const gfx::Point p = at(lon - 15, 10.0);
        EXPECT_GT(count_near(page, p.x, p.y, 8), 0) << lon;
    }
    // The Suns of both charts, slot 1 on the outer ring (the position ticks,
    // drawn last, may cross a glyph's corner).
    EXPECT_GE(glyph_pixels_on(page, 0, SPREAD_OUT[0] + 180 - 15, 5.825 + 0.4), set_bits(0) * 9 / 10);
    EXPECT_GE(glyph_pixels_on(page, 0, SPREAD_OUT[0] - 15, 5.825 - 0.4), set_bits(0) * 9 / 10);
    EXPECT_LT(glyph_pixels_on(page, 0, SPREAD_OUT[0] - 15, 5.825), set_bits(0) / 2);
}

TEST(WheelPage, AspectsToTheAscendantOnlyWhenAsked) {
    // Venus at 120 trine the ascendant at 0 (partner 11).
    for (const char* entry26 : {"n", "j"}) {
        SCOPED_TRACE(entry26);
        std::vector<double> lon = SPREAD_OUT;
        lon[3] = 120;
        WheelRun r(lon);
        r.st.config[CFG_ASC_ASPECTS] = entry26;
        r.st.aspect_kind[3][11] = 5;
        r.st.aspect_class[3][11] = 5;
        ASSERT_TRUE(r.draw());
        const gfx::Point p = at(120, 4.51), q = at(0, 4.51);
        const int blue = count_near(r.page(), (p.x + q.x) / 2, (p.y + q.y) / 2, 9);
        if (std::string(entry26) == "j")
            EXPECT_GT(blue, 0);
        else
            EXPECT_EQ(blue, 0);
    }
}

TEST(WheelPage, MoonNodeChartTurnsTheZodiacRound) {
    // Node at 50: sign beginnings at 30 (i - 1) - 50, and their centres negated,
    // so Aries (red strokes) stands at 35 degrees, not at 325.
    WheelRun r(SPREAD_OUT);
    r.st.operation = 5;
    for (int i = 1; i <= 12; ++i) r.st.sign_cusp[i][0] = reduce_deg(30 * (i - 1) - 50);
    ASSERT_TRUE(r.draw());
    auto red_around = [&](double lon) {
        const gfx::Point p = at(lon, 7.55);
        return count_near(r.page(), p.x, p.y, 4, 12);
    };
    EXPECT_GT(red_around(35), 15);
    EXPECT_EQ(red_around(325), 0);
    // Sign boundaries at the negated beginnings: Aries from 50 back to 20.
    const gfx::Point b = at(50, 7.0);
    EXPECT_GT(count_near(r.page(), b.x, b.y, 8), 0);
}

TEST(WheelPage, CardCodesGiveTheirModesAndLeaveTheirCard) {
    struct Case {
        const char* code;
        int width, height, card;
        gfx::GlyphSet set;
    };
    const Case cases[] = {
        {"1", 640, 200, 1, gfx::GlyphSet::TWO_COLOUR},
        {"2", 720, 348, 2, gfx::GlyphSet::TWO_COLOUR},
        {"4", 640, 480, 3, gfx::GlyphSet::LARGE_COLOUR},  // 16-colour glyphs, two colours shown
        {"5", 640, 200, 1, gfx::GlyphSet::TWO_COLOUR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WheelRun r(SPREAD_OUT);
        r.st.config[CFG_CARD] = c.code;
        ASSERT_TRUE(r.draw());
        const GraphicsPage& page = r.page();
        EXPECT_EQ(page.width(), c.width);
        EXPECT_EQ(page.height(), c.height);
        EXPECT_EQ(r.st.card, c.card);
        // The Sun's glyph of the card's set, in the page's one foreground colour.
        const gfx::WheelFrame f = gfx::screen_frame(page.mode(), 1, 1);
        const gfx::Point a = gfx::polar_point(f, SPREAD_OUT[0] * RAD_PER_DEG, 5.825 * f.s);
        const PixelPoint p = page.to_pixel(a.x - 0.3 * f.w, a.y - 0.25 * f.h);
        const gfx::BodyImage& sun = gfx::body_image(c.set, 0);
        int bits = 0;
        for (int row = 0; row < sun.height; ++row) bits += std::popcount(unsigned(sun.rows[size_t(row)]));
        EXPECT_EQ(count_in_box(page, p.x, p.y, sun.width, sun.height, 1), bits);
    }
}

TEST(WheelPage, EveryCardDrawsARoundInnerCircle) {
    // Every mode fills the same 4:3 tube: the inner circle's radius across
    // (in columns) and down (in rows) is one length there, to a pixel.
    for (const char* code : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(code);
        WheelRun r(SPREAD_OUT);
        r.st.config[CFG_CARD] = code;
        ASSERT_TRUE(r.draw());
        const GraphicsPage& page = r.page();
        const PixelPoint m = page.to_pixel(0, 0);
        // Out from the centre to the first lit pixel: nothing but the circle is inside it.
        auto reach = [&](int dx, int dy) {
            int n = 1;
            while (n < 100 && page.pixel(m.x + n * dx, m.y + n * dy) == 0) ++n;
            return n;
        };
        const double across = (reach(-1, 0) + reach(1, 0)) / 2.0, down = (reach(0, -1) + reach(0, 1)) / 2.0;
        const double rows_per_column = 4.0 * page.height() / (3.0 * page.width());
        EXPECT_NEAR(down, across * rows_per_column, 1.0) << across << " x " << down;
        EXPECT_NEAR(across, 0.82 * 1.2 * page.scale_x(), 1.0);
    }
}

TEST(WheelPage, HouseLabelsOnFourteenLinePagesKeepTheirBottomRow) {
    // Cusps 8 and 6 of the equal houses from 0 degrees: the labels "8" and "6"
    // 3 degrees on from their spokes at 210 and 150 degrees. Each label's copy
    // starts at the cell's top row, so glyph row y stands y rows below it.
    for (const char* code : {"2", "3"}) {
        WheelRun r(SPREAD_OUT);
        r.st.config[CFG_CARD] = code;
        ASSERT_TRUE(r.draw());
        const GraphicsPage& page = r.page();
        ASSERT_NE(page.font(), nullptr);
        const Font& font = *page.font();
        const gfx::WheelFrame f = gfx::screen_frame(page.mode(), 1, 1);
        for (const auto& [label, lon] : {std::pair{'8', 213.0}, std::pair{'6', 153.0}}) {
            SCOPED_TRACE(testing::Message() << "card " << code << " label " << label);
            const gfx::Point a = gfx::polar_point(f, lon * RAD_PER_DEG, 9.56 * f.s);
            const PixelPoint p = page.to_pixel(a.x - 0.25 * f.w, a.y - 0.44 * f.h);
            const int bottom = font.ink_bottom(std::string(1, label));
            ASSERT_GE(bottom, 10);
            // Every set pixel of the glyph's rows, the bottom row among them, is on the page.
            for (int y = 0; y <= bottom; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!font.bit(uint8_t(label), x, y)) continue;
                    EXPECT_NE(page.pixel(p.x + x, p.y + y), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(WheelPage, OutlineSignsRunAlongTheRing) {
    // Entry 20 other than "p": the signs as drawing strings, turned to lie
    // along the ring. Aries' centre is at 15 degrees (left of the centre,
    // where the ring runs up and down), Cancer's at 105 (below, across).
    WheelRun r(SPREAD_OUT);
    r.st.config[CFG_STROKE_SIGNS] = "x";
    r.st.config[CFG_GOLDEN_SECTION] = r.st.config[CFG_AGE_POINT] =
        "n";  // no golden-section and age marks in colour 1
    ASSERT_TRUE(r.draw());
    const GraphicsPage& page = r.page();
    auto extent = [&](double lon, int colour, int& w, int& h) {
        const gfx::Point a = at(lon, 7.55);
        const PixelPoint c = page.to_pixel(a.x, a.y);
        int x0 = 9999, x1 = -1, y0 = 9999, y1 = -1, n = 0;
        for (int y = c.y - 40; y <= c.y + 40; ++y)
            for (int x = c.x - 40; x <= c.x + 40; ++x)
                if (page.pixel(x, y) == colour) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    ++n;
                }
        w = x1 - x0;
        h = y1 - y0;
        return n;
    };
    int w = 0, h = 0;
    EXPECT_GT(extent(15, 4, w, h), 40);  // Aries, red
    EXPECT_GT(h, 2 * w) << w << " x " << h;
    EXPECT_GT(extent(105, 1, w, h), 40);  // Cancer, blue
    EXPECT_GT(w, 2 * h) << w << " x " << h;
}

TEST(WheelPage, AgePointLengthensTheStrokesOfItsHouse) {
    // Today is 05.03.2024. Born 1995: age 29, division 5 of house 5 (145
    // degrees in equal houses) and on to the house's end get the long strokes;
    // born 1994: age 30 is the sixth division, the cusp of house 6, where no
    // stroke is drawn.
    struct Case {
        const char* date;
        bool long_at_145;
    };
    for (const Case& c : {Case{"12.04. 1995", true}, Case{"12.04. 1994", false}}) {
        SCOPED_TRACE(c.date);
        WheelRun r(SPREAD_OUT);
        r.st.data_text[0][F_DATE] = c.date;
        ASSERT_TRUE(r.draw());
        auto blue_at = [&](double lon) {
            const gfx::Point p = at(lon, 8.765);
            return count_near(r.page(), p.x, p.y, 1, 0);
        };
        EXPECT_EQ(blue_at(145) > 0, c.long_at_145);
        EXPECT_EQ(blue_at(140), 0);  // division 4 keeps the short stroke
        EXPECT_EQ(blue_at(175), 0);  // and so does house 6
    }
}
