// Whole runs that draw the chart wheel and the dynamic quadrant: the pictures
// a headless run writes with --pictures, read back as a person would see them.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "run_fixture.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
        return uint32_t(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

bool read_png(const std::string& bytes, Picture& pic) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    pic.width = int(image.width);
    pic.height = int(image.height);
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr) != 0;
}

// A headless run in process with the pictures written to their own directory.
struct PictureRun {
    TempDir data, pictures;
    std::string error;
    bool used_up = false;
    // config: the KONFIGP.DAT entries to start with (none: the program makes its own).
    explicit PictureRun(const std::string& script, const std::vector<std::string>& config = {}) {
        setenv("ORBIMETER_TODAY", TODAY, 1);
        if (!config.empty()) data.write("KONFIGP.DAT", crlf_lines(config));
        ScriptKeys keys(script);
        HeadlessPictures pages(pictures.path());
        Program program(keys, &pages, data.path());
        program.set_pictures_dir(pictures.path());
        pages.attach(keys, program.console());
        used_up = !completes([&] { program.run(error); });
    }
};

}  // namespace

TEST(WheelRun, GAfterOperationOneWritesTheWheelPicture) {
    PictureRun r(NEW_PERSON + "1<Enter>gnxze<Enter>n");
    ASSERT_FALSE(r.used_up);
    ASSERT_TRUE(r.pictures.exists("page001.png"));
    Picture pic;
    ASSERT_TRUE(read_png(r.pictures.read("page001.png"), pic));
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 350);
    EXPECT_EQ(pic.at(630, 180), palette_rgb(14));  // the background of entry 29
    // The ascendant's spoke at the left of the centre row, in the grey of the lines.
    const int cy = int(std::lround(10 * 349 / 20.0));
    int grey = 0;
    for (int x = 60; x < 110; ++x)
        for (int dy = -1; dy <= 1; ++dy) grey += pic.at(x, cy + dy) == palette_rgb(8);
    EXPECT_GT(grey, 20);
}

TEST(WheelRun, QDrawsTheQuadrantPicture) {
    PictureRun r(NEW_PERSON + "1<Enter>qxze<Enter>n");
    ASSERT_FALSE(r.used_up);
    Picture pic;
    ASSERT_TRUE(read_png(r.pictures.read("page001.png"), pic));
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 350);
    // Glyph colours of the large set are on the page: light red and light blue.
    int red = 0, blue = 0;
    for (int y = 130; y < 250; ++y)
        for (int x = 0; x < 640; ++x) {
            red += pic.at(x, y) == palette_rgb(12);
            blue += pic.at(x, y) == palette_rgb(9);
        }
    EXPECT_GT(red, 60);
    EXPECT_GT(blue, 200);
}

// The radix-mundan chart reaches the wheel: its houses are the mundane ones,
// 30 degrees each from the ascendant, so the MC spoke stands straight up from
// the centre, where the radix of the same person has it leaning to the left.
TEST(WheelRun, RadixMundanWheelHasTheMundaneHouses) {
    std::vector<std::string> placidus = REFERENCE_CONFIG_LINES;
    placidus[3] = "2";  // entry 4: the house system
    // The mundane page is left with a key before the task menu.
    PictureRun mundan(NEW_PERSON + "17<Enter>xgnxze<Enter>n", placidus);
    PictureRun radix(NEW_PERSON + "1<Enter>gnxze<Enter>n", placidus);
    ASSERT_FALSE(mundan.used_up);
    ASSERT_FALSE(radix.used_up);
    auto grey_above_centre = [](const PictureRun& r) {
        Picture pic;
        if (!read_png(r.pictures.read("page001.png"), pic)) return -1;
        int grey = 0;  // between the house labels' row and the outer ring
        for (int y = 15; y <= 27; ++y)
            for (int x = 318; x <= 321; ++x) grey += pic.at(x, y) == palette_rgb(8);
        return grey;
    };
    EXPECT_GE(grey_above_centre(mundan), 13);  // a spoke on every row
    EXPECT_LT(grey_above_centre(radix), 4);    // at most a degree stroke crossing
}

namespace {

// What a headless run prints (its screens), run as the command line runs it.
std::string printed_screens(const std::string& script) {
    setenv("ORBIMETER_TODAY", TODAY, 1);
    TempDir data, pictures;
    ScriptKeys keys(script);
    HeadlessPictures pages(pictures.path());
    Program program(keys, &pages, data.path());
    program.set_pictures_dir(pictures.path());
    std::ostringstream out;
    keys.attach(program.console(), out);
    pages.attach(keys, program.console());
    std::string error;
    EXPECT_EQ(run_with_script(program, keys, error), EXIT_KEYS_USED_UP);
    return out.str();
}

std::string last_screen(const std::string& printed) {
    const size_t at = printed.rfind("--- screen ");
    return at == std::string::npos ? "" : printed.substr(at);
}

}  // namespace

// Keys that run out while a picture is up leave that picture as the last
// screen: its text grid and the name of its PNG file, as a <snap> there prints them.
TEST(WheelRun, KeysRunningOutOnAPicturePrintItAsTheLastScreen) {
    struct Case {
        const char* keys;
        const char* text;
        const char* picture;
    };
    const Case cases[] = {
        {"1<Enter>g", "Печатать? j/n", "picture page001.png\n"},  // the wheel's print question
        {"1<Enter>q", "Динамический квадрант", "picture page001.png\n"},
        {"1<Enter>lnx", "П л а н е т ы", "picture page002.png\n"},  // the listing's second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string last = last_screen(printed_screens(NEW_PERSON + c.keys));
        EXPECT_NE(last.find(c.text), std::string::npos) << last;
        EXPECT_EQ(last.find("Задание"), std::string::npos) << last;  // not the task menu behind it
        EXPECT_TRUE(last.size() > strlen(c.picture) &&
                    last.compare(last.size() - strlen(c.picture), std::string::npos, c.picture) == 0)
            << last;
    }
}

namespace {

// Tromsø, 10.12.1990 12:00, zone -1, 69°23' N 18°57' E, in the configured
// Koch houses: beyond the polar circle, where Koch has no semi-arc that day.
const std::string TROMSO =
    "nTromso<Enter>Test<Enter>101290<Enter>120000<Enter>n<Enter>Tromso<Enter>-010000<Enter>"
    "+692300<Enter>-0185700<Enter>n<Enter>jn1<Enter>";

// The letters of the picture in one colour: groups of touching pixels no
// larger than a character cell (the lines drawn in the same colour are longer).
struct Letter {
    int pixels = 0;
    double y = 0;  // middle row
};
std::vector<Letter> letters(const Picture& pic, uint32_t colour) {
    std::vector<Letter> found;
    std::vector<bool> seen(size_t(pic.width) * size_t(pic.height));
    for (int y0 = 0; y0 < pic.height; ++y0)
        for (int x0 = 0; x0 < pic.width; ++x0) {
            if (seen[size_t(y0) * size_t(pic.width) + size_t(x0)] || pic.at(x0, y0) != colour) continue;
            std::vector<std::pair<int, int>> todo = {{x0, y0}};
            seen[size_t(y0) * size_t(pic.width) + size_t(x0)] = true;
            int n = 0, x1 = x0, x2 = x0, y1 = y0, y2 = y0;
            double ysum = 0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++n, ysum += y;
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= pic.width || ny >= pic.height) continue;
                        const size_t i = size_t(ny) * size_t(pic.width) + size_t(nx);
                        if (seen[i] || pic.at(nx, ny) != colour) continue;
                        seen[i] = true;
                        todo.emplace_back(nx, ny);
                    }
            }
            if (x2 - x1 < 10 && y2 - y1 < 14) found.push_back({n, ysum / n});
        }
    return found;
}

}  // namespace

// The ascendant is the degree rising in the east: the position page shows the
// rising 10°11' Taurus and twelve cusps in the order of the zodiac, and the
// wheel stands the MC above its horizon line. The angles' labels are red; of
// their letters (A C, I C, D C, M C) the M has the most pixels.
TEST(WheelRun, TromsoChartRisesInTheEastWithTheMcAboveTheHorizon) {
    ProgramRun page;
    page.run(TROMSO + "e");
    ASSERT_TRUE(page.keys_used_up);
    EXPECT_EQ(page.text(7, 62, 15), "Порфирий<--дома");
    EXPECT_EQ(page.text(8, 62, 16), "AC 10°11'22\" Тел");
    const std::string signs = to_cp866("ОвнТелБлиРакЛевДевВесСкоСтрКозВодРыб");
    double round = 0, before = 0;
    for (int k = 1; k <= 13; ++k) {
        const std::string t = to_cp866(page.text(k <= 11 ? 7 + k : k == 12 ? 19 : 8, 65, 13));
        const double lon = 30.0 * double(signs.find(t.substr(10, 3)) / 3) + std::stoi(t.substr(0, 2)) +
                           std::stoi(t.substr(3, 2)) / 60.0;
        if (k > 1) {
            const double step = std::fmod(lon - before + 360, 360);
            EXPECT_GT(step, 1) << "cusp " << k;
            round += step;
        }
        before = lon;
    }
    EXPECT_NEAR(round, 360, 0.1);  // once round the circle

    PictureRun wheel(TROMSO + "g");
    ASSERT_TRUE(wheel.used_up);  // at the print question
    Picture pic;
    ASSERT_TRUE(read_png(wheel.pictures.read("page001.png"), pic));
    const double horizon = 10 * 349 / 20.0;  // the centre row: AC at the left, DC at the right
    std::vector<Letter> red = letters(pic, palette_rgb(4));
    ASSERT_GE(red.size(), 8u);
    const Letter m = *std::max_element(red.begin(), red.end(),
                                       [](const Letter& a, const Letter& b) { return a.pixels < b.pixels; });
    EXPECT_LT(m.y, horizon - 20);
}
