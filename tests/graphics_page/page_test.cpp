// The graphics page as facts on its pixels: the adapter modes, the window,
// patterned lines, circles with their aspect, image records both ways, and
// the text grid drawn in the console font.
#include "platform/graphics/page.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp866.h"
#include "platform/graphics/font.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

// Lit pixels of a page.
int lit(const GraphicsPage& page) {
    int n = 0;
    for (uint8_t v : page.pixels()) n += v != 0;
    return n;
}

TEST(PageModes, EachAdapterCodeGivesItsModeAndTheCardAfterwards) {
    const struct {
        int code, width, height, colours;
        double aspect, half_width;
        int card_after, cell_w, cell_h;
    } cases[] = {
        {1, 640, 200, 2, 0.4167, 16, 1, 8, 8},
        {2, 720, 348, 2, 0.64, 16, 2, 9, 14},
        {3, 640, 350, 16, 0.73, 16, 3, 8, 14},
        {4, 640, 480, 2, 1.0, 16, 3, 8, 16},    // square pixels; acts as card 3 afterwards
        {5, 640, 200, 2, 0.4167, 16, 1, 8, 8},  // acts as card 1 afterwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GraphicsPage page(c.code);
        EXPECT_EQ(page.width(), c.width);
        EXPECT_EQ(page.height(), c.height);
        EXPECT_EQ(page.colours(), c.colours);
        EXPECT_DOUBLE_EQ(page.pixel_aspect(), c.aspect);
        EXPECT_DOUBLE_EQ(page.half_width(), c.half_width);
        EXPECT_EQ(page.card(), c.card_after);
        EXPECT_EQ(page.mode().cell_width, c.cell_w);
        EXPECT_EQ(page.mode().cell_height, c.cell_h);
        EXPECT_EQ(page.pixels().size(), size_t(c.width * c.height));
        // Codes 3 and 4 take the 16-colour image records, the others the two-colour ones.
        EXPECT_EQ(page.image_planes(), c.card_after == 3 ? 4 : 1);
        EXPECT_TRUE(page.has_font()) << "no console font of height " << c.cell_h;
    }
    EXPECT_EQ(find_page_mode(0), nullptr);
    EXPECT_EQ(find_page_mode(6), nullptr);
    EXPECT_EQ(page_mode(9).code, 3);
}

TEST(PageColours, SixteenColoursOnCard3AndOneForegroundElsewhere) {
    GraphicsPage ega(3);
    ega.set_foreground(8);
    ega.set_background(14);
    ega.plot(1, 1);
    ega.plot(2, 1, 12);
    EXPECT_EQ(ega.pixel(1, 1), 8);
    EXPECT_EQ(ega.pixel(2, 1), 12);
    EXPECT_EQ(ega.rgb(0), 0xFFFF55u);  // the background shows as yellow
    EXPECT_EQ(ega.rgb(12), 0xFF5555u);
    EXPECT_EQ(ega.rgb(1), 0x0000AAu);

    GraphicsPage cga(1);
    cga.set_foreground(8);
    cga.set_background(14);
    cga.plot(1, 1, 12);
    EXPECT_EQ(cga.pixel(1, 1), 1);  // colour requests give the one foreground
    EXPECT_EQ(cga.rgb(0), 0x000000u);
    EXPECT_EQ(cga.rgb(1), 0xFFFFFFu);
}

TEST(PageWindow, TheChartWindowWithItsAxisDownward) {
    GraphicsPage page(3);
    page.set_window(-16, -10, 16, 10);
    EXPECT_EQ(page.to_pixel(-16, -10), (PixelPoint{0, 0}));
    EXPECT_EQ(page.to_pixel(16, 10), (PixelPoint{639, 349}));
    EXPECT_EQ(page.to_pixel(-16, 10), (PixelPoint{0, 349}));  // +10 is the bottom
    EXPECT_NEAR(page.pixel_x(0), 319.5, 1e-9);
    EXPECT_NEAR(page.pixel_y(0), 174.5, 1e-9);
    // A window twice as wide halves the pixels per unit across.
    double before = page.scale_x();
    page.set_window(-32, -10, 32, 10);
    EXPECT_NEAR(page.scale_x(), before / 2, 1e-12);
    // An empty window is refused rather than dividing by zero.
    page.set_window(1, 1, 1, 5);
    EXPECT_NEAR(page.scale_x(), before / 2, 1e-12);
}

TEST(PageLines, SixteenBitPatternsMostSignificantBitFirst) {
    const struct {
        int32_t style;
        const char* want;  // pixels 0-31 of a horizontal line
    } cases[] = {
        {STYLE_SOLID, "################################"},
        {STYLE_DASHED, "####....####....####....####...."},
        {int32_t(0x8000), "#...............#..............."},
        {int32_t(0xFFFF00FF), "........########........########"},  // only the low 16 bits count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        GraphicsPage page(3);
        page.line_pixels({10, 5}, {41, 5}, 4, c.style);
        std::string got;
        for (int x = 10; x <= 41; ++x) got += page.pixel(x, 5) == 4 ? '#' : '.';
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(page.pixel(9, 5), 0);
        EXPECT_EQ(page.pixel(42, 5), 0);
    }
}

TEST(PageLines, WindowLinesReachBothEndsAndWildEndsDoNotHang) {
    GraphicsPage page(1);
    page.set_window(-16, -10, 16, 10);
    page.line_to(-16, -10, 16, 10);
    EXPECT_EQ(page.pixel(0, 0), 1);
    EXPECT_EQ(page.pixel(639, 199), 1);
    page.clear();
    page.line_to(0, 0, 1e12, 0);  // far off: the visible part is drawn
    EXPECT_EQ(page.pixel(639, page.to_pixel(0, 0).y), 1);
    page.line_to(1e12, 1e12, 2e12, 2e12);  // wholly off the page
}

// The first and last lit pixel along a row or a column.
std::pair<int, int> extent_row(const GraphicsPage& p, int y) {
    int a = -1, b = -1;
    for (int x = 0; x < p.width(); ++x)
        if (p.pixel(x, y)) {
            if (a < 0) a = x;
            b = x;
        }
    return {a, b};
}
std::pair<int, int> extent_col(const GraphicsPage& p, int x) {
    int a = -1, b = -1;
    for (int y = 0; y < p.height(); ++y)
        if (p.pixel(x, y)) {
            if (a < 0) a = y;
            b = y;
        }
    return {a, b};
}

TEST(PageCircles, HorizontalRadiusInWindowUnitsVerticalByTheAspect) {
    const struct {
        int code;
        double half_width, radius, aspect;
    } cases[] = {
        {3, 16, 6.64, 0.73}, {3, 16, 0.82, 0.73}, {1, 16, 5.01, 0.4167},
        {2, 16, 8.36, 0.64}, {4, 16, 6.64, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.code << " r " << c.radius);
        GraphicsPage page(c.code);
        page.set_window(-c.half_width, -10, c.half_width, 10);
        page.circle(0, 0, c.radius, c.aspect);
        const PixelPoint m = page.to_pixel(0, 0);
        const double rx = c.radius * page.scale_x(), ry = c.aspect * rx;
        auto [left, right] = extent_row(page, m.y);
        auto [top, bottom] = extent_col(page, m.x);
        EXPECT_NEAR(m.x - left, rx, 1.0);
        EXPECT_NEAR(right - m.x, rx, 1.0);
        EXPECT_NEAR(m.y - top, ry, 1.0);
        EXPECT_NEAR(bottom - m.y, ry, 1.0);
        // The outline is closed: every lit pixel has lit neighbours on two sides.
        int open_ends = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (!page.pixel(x, y)) continue;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && page.pixel(x + dx, y + dy);
                open_ends += n < 2;
            }
        EXPECT_EQ(open_ends, 0);
    }
}

// A page of card `code` with a few pixels of known colours in a 14 x 8 box at (20, 10).
GraphicsPage patterned(int code) {
    GraphicsPage page(code);
    page.plot(20, 10, 1);
    page.plot(33, 10, 5);
    page.plot(27, 13, 12);
    page.plot(20, 17, 15);
    page.plot(28, 17, 2);
    return page;
}

TEST(PageImages, TwoColourRecordLayout) {
    GraphicsPage page = patterned(1);
    ImageRecord img = page.get_image_pixels(20, 10, 33, 17);
    ASSERT_EQ(img.size(), 10u);  // 14 x 8: two bytes a row, eight rows
    EXPECT_EQ(img[0], 14);
    EXPECT_EQ(img[1], 8);
    // Row 0: pixels 0 and 13 -> 0x80, 0x04; low byte first in word 2.
    EXPECT_EQ(img[2], 0x0480);
    // Row 3: pixel 7 -> 0x01, 0x00 (word 2 + 3).
    EXPECT_EQ(img[5], 0x0001);
    // Row 7: pixels 0 and 8 -> 0x80, 0x80.
    EXPECT_EQ(img[9], 0x8080);
    EXPECT_EQ(image_bytes(img)[4], 0x80);
    EXPECT_EQ(image_bytes(img)[5], 0x04);
}

TEST(PageImages, SixteenColourRecordLayout) {
    GraphicsPage page(3);
    page.plot(0, 0, 5);   // planes 0 and 2
    page.plot(9, 0, 10);  // planes 1 and 3
    page.plot(3, 10, 15);
    ImageRecord img = page.get_image_pixels(0, 0, 9, 10);
    ASSERT_EQ(img.size(), 46u);  // 10 x 11: four planes of two bytes, eleven rows
    EXPECT_EQ(img[0], 10);
    EXPECT_EQ(img[1], 11);
    // Row 0: plane 0 0x80 0x00, plane 1 0x00 0x40, plane 2 0x80 0x00, plane 3 0x00 0x40.
    EXPECT_EQ(img[2], 0x0080);
    EXPECT_EQ(img[3], 0x4000);
    EXPECT_EQ(img[4], 0x0080);
    EXPECT_EQ(img[5], 0x4000);
    // Row 10 (bytes 80-87): pixel 3 in every plane.
    for (int b = 80; b < 88; b += 2) EXPECT_EQ(image_byte(img, b), 0x10) << b;
    // 8 x 8 on card 3 is 18 words, 14 x 8 on card 1 ten.
    EXPECT_EQ(page.get_image_pixels(0, 0, 7, 7).size(), 18u);
    EXPECT_EQ(GraphicsPage(1).get_image_pixels(0, 0, 13, 7).size(), 10u);
    // An odd number of bytes pads the last word with a zero byte.
    EXPECT_EQ(image_words(9, 1, 1), 3);
}

TEST(PageImages, RoundTripsInBothFormatsAndTheCombinationRules) {
    for (int code : {1, 3, 2, 4}) {
        SCOPED_TRACE(code);
        GraphicsPage page = patterned(code);
        ImageRecord img = page.get_image_pixels(20, 10, 33, 17);
        ASSERT_TRUE(page.put_image_pixels(100, 50, img, PutMode::PSET));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 14; ++x) ASSERT_EQ(page.pixel(100 + x, 50 + y), page.pixel(20 + x, 10 + y));
        EXPECT_EQ(page.get_image_pixels(100, 50, 113, 57), img);
        // XOR twice gives the page back; OR keeps what was there.
        GraphicsPage before = page;
        page.put_image_pixels(25, 12, img, PutMode::XOR);
        EXPECT_NE(page.pixels(), before.pixels());
        page.put_image_pixels(25, 12, img, PutMode::XOR);
        EXPECT_EQ(page.pixels(), before.pixels());
        page.line_pixels({200, 50}, {213, 50}, 9);
        page.put_image_pixels(200, 50, img, PutMode::OR);
        EXPECT_NE(page.pixel(205, 50), 0);
    }
}

TEST(PageImages, WindowPositionsShortRecordsAndEdges) {
    GraphicsPage page(3);
    page.set_window(-16, -10, 16, 10);
    ImageRecord img = {2, 1, 0x00C0};  // two lit pixels, colour 1 (plane 0 only)
    img.resize(size_t(image_words(2, 1, 4)), 0);
    ASSERT_TRUE(page.put_image(0, 0, img, PutMode::OR));
    PixelPoint p = page.to_pixel(0, 0);
    EXPECT_EQ(page.pixel(p.x, p.y), 1);
    EXPECT_EQ(page.pixel(p.x + 1, p.y), 1);
    EXPECT_EQ(page.pixel(p.x + 2, p.y), 0);
    // A record shorter than its size says is not put; one hanging off the page is cut.
    ImageRecord short_one = {16, 11, 0xFFFF};
    GraphicsPage blank(3);
    EXPECT_FALSE(blank.put_image_pixels(5, 5, short_one, PutMode::PSET));
    EXPECT_EQ(lit(blank), 0);
    EXPECT_TRUE(blank.put_image_pixels(639, 349, img, PutMode::PSET));
    EXPECT_EQ(blank.pixel(639, 349), 1);
}

TEST(PageHercules, PackedBytesForThePrinterDump) {
    GraphicsPage page(2);
    page.plot(0, 347);
    page.plot(7, 347);
    page.plot(719, 0);
    EXPECT_EQ(page.packed_byte(347, 0), 0x81);
    EXPECT_EQ(page.packed_byte(0, 89), 0x01);
    EXPECT_EQ(page.packed_byte(100, 40), 0x00);
}

// The console font's own rows of a character, to compare the page with.
TEST(PageText, CharactersInTheFontAtTheirCell) {
    for (int code : {1, 2, 3, 4}) {
        SCOPED_TRACE(code);
        GraphicsPage page(code);
        page.set_foreground(14);
        const Font* font = console_font(page.mode().cell_height);
        ASSERT_NE(font, nullptr);
        const uint8_t ch = uint8_t("Ж"_cp[0]);
        page.draw_cell(3, 5, ch, 14);
        const int left = page.cell_left(5), top = page.cell_top(3);
        EXPECT_EQ(left, 4 * page.mode().cell_width);
        EXPECT_EQ(top, 2 * page.height() / 25);
        const uint8_t on = page.colours() == 16 ? 14 : 1;
        int set = 0;
        for (int y = 0; y < font->height && top + y < page.cell_bottom(3); ++y)
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(page.pixel(left + x, top + y), font->bit(ch, x, y) ? on : 0) << x << "," << y;
                set += font->bit(ch, x, y);
            }
        EXPECT_GT(set, 10);  // the letter is there, not a blank
        // Nothing outside the cell.
        EXPECT_EQ(lit(page), set);
    }
}

TEST(PageText, TheFontCoversTheScreensCharacters) {
    for (int h : {8, 14, 16}) {
        const Font* f = console_font(h);
        ASSERT_NE(f, nullptr) << h;
        for (const char* s : {"АЯаяЁё", "║═╔╗╚╝│─┌┐└┘", "0123456789AZaz"}) {
            for (char c : to_cp866(s)) {
                bool any = false;
                for (int y = 0; y < h; ++y) any = any || f->glyph(uint8_t(c))[size_t(y)] != 0;
                EXPECT_TRUE(any) << "height " << h << " byte " << int(uint8_t(c));
            }
        }
    }
}

TEST(PageText, BoxLinesRunOnThroughTheNinthColumn) {
    GraphicsPage page(2);
    page.draw_cell(1, 1, 0xC4, 1);  // "─"
    page.draw_cell(2, 1, 'A', 1);
    int row_of_line = -1;
    for (int y = 0; y < 14; ++y)
        if (page.pixel(7, y)) row_of_line = y;
    ASSERT_GE(row_of_line, 0);
    EXPECT_EQ(page.pixel(8, row_of_line), 1);
    for (int y = page.cell_top(2); y < page.cell_bottom(2); ++y) EXPECT_EQ(page.pixel(8, y), 0);
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// A PSF2 font of two 8 x 4 glyphs: glyph 0 is "A" (and, by a sequence, nothing
// else), glyph 1 is "Ж"; written plain and gzip-packed.
std::string psf2_fixture() {
    auto le = [](uint32_t v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[size_t(i)] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    std::string f = le(0x864ab572) + le(0) + le(32) + le(1) + le(2) + le(4) + le(4) + le(8);
    f += std::string("\x18\x24\x7e\x42", 4);  // A
    f += std::string("\xdb\x7e\x7e\xdb", 4);  // Ж
    f += "A\xfe"
         "A\xcc\x81"
         "\xff";          // "A", then a sequence that must not count
    f += "\xd0\x96\xff";  // U+0416
    return f;
}

TEST(ConsoleFont, Psf2WithItsUnicodeTableMappedToCp866) {
    test::TempDir dir;
    dir.write("tiny.psf", psf2_fixture());
    Font font;
    std::string error;
    ASSERT_TRUE(load_psf_font(dir / "tiny.psf", font, error)) << error;
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 4);
    auto rows = [&](uint8_t ch) {
        return std::vector<uint8_t>(font.glyph(ch).begin(), font.glyph(ch).end());
    };
    EXPECT_EQ(rows('A'), (std::vector<uint8_t>{0x18, 0x24, 0x7e, 0x42}));
    EXPECT_EQ(rows(uint8_t("Ж"_cp[0])), (std::vector<uint8_t>{0xdb, 0x7e, 0x7e, 0xdb}));
    EXPECT_EQ(rows('B'), (std::vector<uint8_t>(4, 0)));  // not in the font: blank
    EXPECT_EQ(font.covered, 5);                          // A, Ж and the three blanks NUL, space, 255

    // Not a font, cut short, or missing: refused with the file named.
    dir.write("short.psf", psf2_fixture().substr(0, 36));
    dir.write("text.psf", "hello");
    for (const char* name : {"short.psf", "text.psf", "none.psf"}) {
        Font f;
        std::string e;
        EXPECT_FALSE(load_psf_font(dir / name, f, e)) << name;
        EXPECT_NE(e.find(name), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace orbi
