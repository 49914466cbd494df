// A page shown smaller than its pixels keeps every stroke of its texts: the
// wheel's name, date and time, place and coordinates, averaged down to sizes
// from half the page to the page itself, and as the sixel picture that the
// terminal shows in an 80 x 25 xterm.
#include <gtest/gtest.h>
#include <sixel/sixel.h>

#include <cstdlib>

#include "platform/graphics/average.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "support/keys.h"
#include "support/strokes.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

// The last rows of a chart's wheel on card 3: in the labels' blue on the
// page's yellow, as the wheel writes them.
const char* const TEXTS[] = {"Ivan Ivanov", "12.04.1992  14.3000", "Berlin", "B 52N3105  L 13E2400"};
constexpr int FIRST_ROW = 22;

struct WheelTexts {
    WheelTexts() : con(keys), dir(data.path()), page(3) {
        begin_page(con, dir, page);
        page.set_background(14);
        con.color(1);
        for (int i = 0; i < 4; ++i) {
            con.locate(FIRST_ROW + i, 1);
            con.print(TEXTS[i]);
        }
    }
    ~WheelTexts() { end_page(con, page); }
    std::vector<test::CellBox> cells() const {
        std::vector<test::CellBox> boxes;
        for (int i = 0; i < 4; ++i)
            for (int col = 1; TEXTS[i][col - 1]; ++col)
                if (TEXTS[i][col - 1] != ' ')
                    boxes.push_back({page.cell_left(col), page.cell_top(FIRST_ROW + i),
                                     page.cell_left(col + 1), page.cell_bottom(FIRST_ROW + i)});
        return boxes;
    }
    test::KeyQueue keys;
    Console con;
    test::TempDir data;
    DataDir dir;
    GraphicsPage page;
};

// A sixel picture decoded back to its colours.
RgbPicture decoded(std::string six) {
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int w = 0, h = 0, ncolors = 0;
    RgbPicture p;
    if (sixel_decode_raw(reinterpret_cast<unsigned char*>(six.data()), int(six.size()), &pixels, &w, &h,
                         &palette, &ncolors, nullptr) != SIXEL_OK)
        return p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) {
        const int c = pixels[i];
        p.rgb.push_back(uint32_t(palette[c * 3]) << 16 | uint32_t(palette[c * 3 + 1]) << 8 |
                        palette[c * 3 + 2]);
    }
    free(pixels);
    free(palette);
    return p;
}

TEST(ShrunkPage, EveryStrokeOfTheWheelsTextsFromHalfToFullSize) {
    WheelTexts t;
    const RgbPicture full = page_picture(t.page);
    const uint32_t yellow = t.page.rgb(0);
    ASSERT_EQ(yellow, palette_rgb(14));
    const std::vector<test::CellBox> cells = t.cells();
    ASSERT_GT(cells.size(), 40u);
    ASSERT_TRUE(test::lost_strokes(full, yellow, full, cells).empty());
    const struct {
        int width, height;
    } sizes[] = {
        {320, 175}, {320, 240}, {398, 299},  // 80 x 25 in xterm's 6 x 13 cells
        {427, 320}, {480, 360}, {533, 400}, {600, 330}, {639, 349}, {640, 350},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const RgbPicture smaller = average_down(full, size.width, size.height);
        ASSERT_EQ(smaller.width, size.width);
        ASSERT_EQ(smaller.height, size.height);
        const std::vector<std::string> lost = test::lost_strokes(full, yellow, smaller, cells);
        EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first " << lost.front();
        // The sixel picture the terminal sends, in the colours it has.
        for (int colours : {256, 16}) {
            const RgbPicture shown = decoded(page_sixel(t.page, size.width, size.height, colours));
            ASSERT_EQ(shown.width, size.width);
            const std::vector<std::string> gone = test::lost_strokes(full, yellow, shown, cells);
            EXPECT_TRUE(gone.empty())
                << colours << " colours: " << gone.size() << " lost, the first " << gone.front();
        }
    }
}

// Averaging keeps the colours where nothing mixes, and gives a mixed pixel
// the mean of what it covers.
TEST(ShrunkPage, AveragesWhatEachPixelCovers) {
    RgbPicture p{4, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x000000, 0xFF0000, 0xFF0000, 0x0000FF, 0x000000}};
    const RgbPicture half = average_down(p, 2, 1);
    EXPECT_EQ(half.rgb, (std::vector<uint32_t>{0xFF0000, 0x000080}));
    const RgbPicture same = average_down(p, 4, 2);
    EXPECT_EQ(same.rgb, p.rgb);
    // Three columns over two: the middle one is split between them.
    RgbPicture line{3, 1, {0x000000, 0xFFFFFF, 0x000000}};
    EXPECT_EQ(average_down(line, 2, 1).rgb, (std::vector<uint32_t>{0x555555, 0x555555}));
}

}  // namespace
}  // namespace orbi
