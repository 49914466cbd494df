// The dynamic quadrant page: a glyph for each body in its quadrant's row,
// the card's glyph set, and the texts on the page's grid.
#include "graphics/quadrant.h"

#include <gtest/gtest.h>

#include "graphics/glyph_data.h"
#include "graphics/quadrant_geometry.h"
#include "page_run.h"
#include "platform/cp866.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// Longitudes in every quadrant (equal houses from 0 Aries: house position = longitude).
const std::vector<double> LON = {5, 50, 95, 140, 185, 230, 275, 320, 355, 20, 200};

int glyph_pixels(const GraphicsPage& page, gfx::GlyphSet set, int b, double lon) {
    const gfx::QuadrantPlace at = gfx::quadrant_place(lon);
    const gfx::BodyImage& im = gfx::body_image(set, b);
    const PixelPoint p = page.to_pixel(at.x - 0.5, 3 - at.quadrant - 0.15);
    return count_in_box(page, p.x, p.y, im.width, im.height,
                        set == gfx::GlyphSet::TWO_COLOUR ? 1 : im.colour);
}

int set_bits(gfx::GlyphSet set, int b) {
    const gfx::BodyImage& im = gfx::body_image(set, b);
    int n = 0;
    for (int r = 0; r < im.height; ++r) n += std::popcount(unsigned(im.rows[size_t(r)]));
    return n;
}

}  // namespace

TEST(DynamicQuadrant, EveryBodyHasItsGlyphInItsRow) {
    struct Case {
        const char* code;
        gfx::GlyphSet set;
        int width, height;
    };
    // Code 4 keeps its two-colour glyphs here, in the 640 x 480 mode.
    const Case cases[] = {{"3", gfx::GlyphSet::LARGE_COLOUR, 640, 350},
                          {"4", gfx::GlyphSet::TWO_COLOUR, 640, 480},
                          {"1", gfx::GlyphSet::TWO_COLOUR, 640, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PageRun r("x");
        equal_house_radix(r.st, LON);
        r.st.config[CFG_CARD] = c.code;
        ASSERT_TRUE(completes([&] { draw_dynamic_quadrant(r.s); }));
        const GraphicsPage& page = r.page();
        EXPECT_EQ(page.width(), c.width);
        EXPECT_EQ(page.height(), c.height);
        for (int b = 0; b <= 10; ++b) {
            SCOPED_TRACE(b);
            EXPECT_GE(glyph_pixels(page, c.set, b, LON[size_t(b)]), set_bits(c.set, b) * 9 / 10);
            // Not seven degrees on along the row.
            EXPECT_LT(glyph_pixels(page, c.set, b, LON[size_t(b)] + 7), set_bits(c.set, b) / 2);
        }
    }
}

TEST(DynamicQuadrant, TextsOfThePage) {
    PageRun r("x");
    equal_house_radix(r.st, LON);
    std::vector<std::string> rows;
    r.keys.on_poll = [&] {
        for (int row = 1; row <= 25; ++row) rows.push_back(r.con.row_text(row));
    };
    ASSERT_TRUE(completes([&] { draw_dynamic_quadrant(r.s); }));
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "ORBIMETER V2.1");
    EXPECT_EQ(to_cp866(rows[1]).substr(27), to_cp866("  Динамический квадрант"));
    // The CP437 letters of the grid show as the CP866 screen has them.
    EXPECT_EQ(to_cp866(rows[3]).substr(4, 72),
              to_cp866("вативный но-     -ющий ющий       Schaf-   fri-  nierend organi-  ") +
                  "\xE1"
                  "end");
    EXPECT_EQ(rows[10], "Инд" + std::string(74, ' ') + "Инд");
    EXPECT_EQ(rows[16], "Я" + std::string(76, ' ') + "Я");
    EXPECT_EQ(to_cp866(rows[18]).substr(0, 29), "   TP        S       IP    TP");
    EXPECT_EQ(to_cp866(rows[21]).substr(13, 1), to_cp866("М"));
    EXPECT_EQ(rows[23], "Ivan Ivanov  12.04.1994  14.3000");
    EXPECT_EQ(rows[24], "Berlin  B 52N3105  L 13E2400");
    // Back in text mode with the text colours.
    EXPECT_EQ(r.con.page(), nullptr);
    EXPECT_EQ(r.con.foreground(), NORMAL_FG);
}
