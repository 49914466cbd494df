// The page on the console and on the front ends: the text operations on its
// grid, the text screen given back, the PNG file, the headless pictures and
// snaps, the terminal pictures and how the terminal is asked what it shows.
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <sixel/sixel.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "platform/cp866.h"
#include "platform/graphics/font.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "state/config_files.h"
#include "support/png_facts.h"
#include "support/session.h"

namespace orbi {
namespace {

using test::TestSession;
using Decoded = test::PngPixels;

std::string move_to(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The chart set-up of card 3: foreground 8, background configuration entry 29.
void chart_colours(TestSession& t, GraphicsPage& page) {
    page.set_window(-16, -10, 16, 10);
    page.set_foreground(8);
    page.set_background(int(config_value(t.st, CFG_PAGE_BACKGROUND)));
}

TEST(PageOnConsole, TextOperationsWriteOnTheGridAndTheScreenComesBack) {
    TestSession t;
    t.con.color(14, 1);
    t.con.locate(5, 10);
    t.con.print("Текст"_cp);
    t.con.locate(7, 3, false);
    const ScreenImage before = t.con.save_screen();

    GraphicsPage page(3);
    begin_page(t.s.con, t.s.dir, page);
    EXPECT_EQ(t.con.page(), &page);
    EXPECT_EQ(t.row(5), "");  // the page's grid starts empty
    t.con.color(15);
    t.con.locate(2, 1);
    t.con.print("Печатать? j/n"_cp);
    EXPECT_EQ(t.row(2), "Печатать? j/n");
    // The letters are on the pixels, in colour 15, inside row 2.
    int lit = 0;
    for (int y = page.cell_top(2); y < page.cell_bottom(2); ++y)
        for (int x = 0; x < 13 * 8; ++x) lit += page.pixel(x, y) == 15;
    EXPECT_GT(lit, 60);
    for (int y = 0; y < page.cell_top(2); ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(page.pixel(x, y), 0);
    // Blanks over a label take it away again; cls wipes the page.
    t.con.locate(2, 1);
    t.con.print(std::string(13, ' '));
    for (int y = page.cell_top(2); y < page.cell_bottom(2); ++y) ASSERT_EQ(page.pixel(8, y), 0);
    // A saved grid put back draws only the cells that change; the drawing stays.
    const ScreenImage grid = t.con.save_screen();
    page.line_pixels({0, 300}, {639, 300}, 4);
    t.con.locate(20, 1);
    t.con.print("Ход"_cp);
    t.con.restore_screen(grid);
    EXPECT_EQ(t.row(20), "");
    EXPECT_EQ(page.pixel(300, 300), 4);
    for (int y = page.cell_top(20); y < page.cell_bottom(20); ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(page.pixel(x, y), 0);
    page.circle(0, 0, 100, 1);
    t.con.cls();
    for (uint8_t v : page.pixels()) ASSERT_EQ(v, 0);

    end_page(t.s.con, page);
    EXPECT_EQ(t.con.page(), nullptr);
    const ScreenImage after = t.con.save_screen();
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.row, 7);
    EXPECT_EQ(after.col, 3);
    EXPECT_FALSE(after.cursor_visible);
    EXPECT_EQ(after.fg, 14);
    EXPECT_EQ(after.bg, 1);
    // Text written afterwards no longer reaches the page.
    page.clear();
    t.con.print("x");
    for (uint8_t v : page.pixels()) ASSERT_EQ(v, 0);
}

TEST(PageOnConsole, ScrollingMovesTheGridsPixelsUp) {
    TestSession t;
    GraphicsPage page(1);
    begin_page(t.s.con, t.s.dir, page);
    t.con.locate(24, 1);
    t.con.print("W");
    const int lit_24 = [&] {
        int n = 0;
        for (int y = page.cell_top(24); y < page.cell_bottom(24); ++y)
            n += page.pixel(1, y) + page.pixel(2, y);
        return n;
    }();
    ASSERT_GT(lit_24, 0);
    t.con.newline();  // rows 1-24 scroll
    int n23 = 0, n24 = 0;
    for (int y = page.cell_top(23); y < page.cell_bottom(23); ++y) n23 += page.pixel(1, y) + page.pixel(2, y);
    for (int y = page.cell_top(24); y < page.cell_bottom(24); ++y) n24 += page.pixel(1, y) + page.pixel(2, y);
    EXPECT_EQ(n23, lit_24);
    EXPECT_EQ(n24, 0);
    end_page(t.s.con, page);
}

TEST(PageOnConsole, LabelCopiedFromRowOneToItsPlace) {
    TestSession t;
    GraphicsPage page(3);
    begin_page(t.s.con, t.s.dir, page);
    chart_colours(t, page);
    t.con.color(15);
    copy_label(t.s.con, page, "AB", 2, 2.0, 3.0, PutMode::OR);
    // The two letters now also stand at the window point (2, 3): compare with row 1.
    const PixelPoint at = page.to_pixel(2.0, 3.0);
    const PixelPoint from = page.to_pixel(-16, -10 + 0.01 * 0.8);
    // Two column units (2 x 32 / 96 window units) across, from 0.01 of a row
    // down to the letters' lowest ink row (0.7 of the 14-line row would stop
    // one row short of it).
    const ImageRecord taken = page.get_image(-16, -10 + 0.01 * 0.8, -16 + 2 * 32 / 96.0, -10 + 0.7 * 0.8);
    const int w = taken[0], h = page.font()->ink_bottom("AB") + 1;
    EXPECT_EQ(w, 14);
    EXPECT_EQ(taken[1], 11);
    EXPECT_EQ(h, 12);
    int same = 0, lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t src = page.pixel(from.x + x, from.y + y);
            lit += src != 0;
            same += page.pixel(at.x + x, at.y + y) == src;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(same, w * h);
    clear_label_cell(t.s.con);
    EXPECT_EQ(t.row(1), "");
    for (int x = 0; x < 16; ++x) EXPECT_EQ(page.pixel(from.x + x, from.y + 4), 0);
    end_page(t.s.con, page);
}

// PAGE.PNG is the picture tube's 4:3 in square pixels (card 3: each pixel
// doubled across, its 350 rows spread over 960); encode_png, which the
// --pictures files use, keeps the page's own pixels and says their shape.
TEST(PagePicture, PageFileIsFourToThreeInSquarePixelsOnTheBackgroundOfEntry29) {
    TestSession t;
    ASSERT_EQ(t.st.config[CFG_PAGE_BACKGROUND], "14");
    GraphicsPage page(3);
    begin_page(t.s.con, t.s.dir, page);
    chart_colours(t, page);
    page.circle(0, 0, 6.64, 0.73);
    page.line_to(-16, 0, 16, 0, 12);
    show_page(t.s.con, page);
    std::string error;
    ASSERT_TRUE(keep_page_file(page, error)) << error;
    const std::string bytes = t.root.read(PAGE_FILE);
    Decoded png = test::png_pixels(bytes);
    ASSERT_EQ(png.width, SQUARE_WIDTH);
    ASSERT_EQ(png.height, SQUARE_HEIGHT);
    EXPECT_EQ(png.width * 3, png.height * 4);
    const std::optional<test::PngPhys> phys = test::png_phys(bytes);
    ASSERT_TRUE(phys);
    EXPECT_EQ(phys->x, phys->y);
    EXPECT_EQ(phys->unit, 1);
    EXPECT_EQ(png.at(5, 5), 0xFFFF55u);  // background: yellow, colour 14
    // Page row 175 (the light-red line) is square rows 480-482; each column doubled.
    for (int y : {480, 482}) EXPECT_EQ(png.at(640, y), 0xFF5555u) << y;
    for (int y : {479, 483}) EXPECT_NE(png.at(640, y), 0xFF5555u) << y;
    // The circle in grey (colour 8) is as wide as it is high, to a pixel
    // (measured across just below the red line).
    auto reach = [&](int dx, int dy) {
        int n = 1;
        const int y0 = dx != 0 ? 486 : 480;
        while (n < 600 && png.at(640 + dx * n, y0 + dy * n) != 0x555555u) ++n;
        return n;
    };
    const int across = reach(-1, 0) + reach(1, 0), down = reach(0, -1) + reach(0, 1);
    EXPECT_NEAR(across, 2 * 6.64 * page.scale_x() * 2, 2);
    EXPECT_NEAR(down, across, 2);
    // A two-colour page at its own size, white on black, its pixels 4:3 over the page.
    GraphicsPage herc(2);
    herc.plot(719, 347);
    const std::string own = encode_png(herc, error);
    Decoded h = test::png_pixels(own);
    ASSERT_EQ(h.width, 720);
    ASSERT_EQ(h.height, 348);
    EXPECT_EQ(h.at(719, 347), 0xFFFFFFu);
    EXPECT_EQ(h.at(0, 0), 0x000000u);
    const std::optional<test::PngPhys> shape = test::png_phys(own);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->unit, 0);
    EXPECT_EQ(double(shape->x) / shape->y, (720 / 4.0) / (348 / 3.0));
    end_page(t.s.con, page);
}

TEST(HeadlessPictures, EachPageWaitWritesANumberedPictureAndSnapsNameIt) {
    test::TempDir pictures;
    ScriptKeys keys("<snap>a<snap>b<snap>c");
    HeadlessPictures sink(pictures.path());
    Console con(keys, &sink);
    std::ostringstream out;
    keys.attach(con, out);
    sink.attach(keys, con);
    test::TempDir data;
    DataDir dir(data.path());
    ChartState st;
    Session s{st, con, dir};

    con.print("Text");
    EXPECT_EQ(con.wait_key(), "a");  // a text screen: no picture
    EXPECT_EQ(sink.pictures_written(), 0);
    GraphicsPage page(3);
    begin_page(s.con, s.dir, page);
    con.locate(2, 1);
    con.print("Печатать? j/n"_cp);
    page.circle(320, 175, 100, 0.73);
    EXPECT_EQ(con.wait_key(), "b");
    EXPECT_EQ(con.wait_key(), "c");  // the same page again: no second picture
    end_page(s.con, page);
    keys.snap();

    const std::string text = out.str();
    // Screen 1 is the text screen; screens 2 and 3 the page's grid and its picture.
    EXPECT_NE(text.find("--- screen 1 ---\nText\n"), std::string::npos);
    EXPECT_NE(text.find("--- screen 2 ---\n\nПечатать? j/n\n"), std::string::npos) << text;
    size_t first = text.find("picture page001.png\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_GT(first, text.find("--- screen 2 ---"));
    EXPECT_LT(first, text.find("--- screen 3 ---"));
    EXPECT_NE(text.find("picture page001.png\n", text.find("--- screen 3 ---")), std::string::npos);
    // The final screen is the text screen again, with no picture line.
    const std::string last = text.substr(text.find("--- screen 4 ---"));
    EXPECT_NE(last.find("Text"), std::string::npos);
    EXPECT_EQ(last.find("picture"), std::string::npos);
    EXPECT_EQ(sink.pictures_written(), 1);
    Decoded png = test::png_pixels(pictures.read("page001.png"));
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    EXPECT_FALSE(data.exists(PAGE_FILE));  // a headless run writes only its pictures

    // A second page (or the same page changed) is the next picture.
    GraphicsPage other(1);
    begin_page(s.con, s.dir, other);
    sink.show_page(con, other);
    EXPECT_EQ(sink.last_picture(), "page002.png");
    end_page(s.con, other);
}

TEST(TerminalPictures, ProtocolFromTheAnswerAndFromTheEnvironment) {
    const struct {
        const char* answer;
        PictureProtocol want;
        bool complete;
    } cases[] = {
        {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", PictureProtocol::KITTY, true},
        {"\x1b[?62;4;6;22c", PictureProtocol::SIXEL, true},  // xterm -ti vt340
        {"\x1b[?64;1;2;4;6;9;15;18;21;22c", PictureProtocol::SIXEL, true},
        {"\x1b[?1;2c", PictureProtocol::NONE, true},
        {"\x1b[?62;14;22c", PictureProtocol::NONE, true},  // 14 is not 4
        {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62c", PictureProtocol::NONE, true},
        {"", PictureProtocol::NONE, false},
        {"\x1b[?62;4", PictureProtocol::NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
        EXPECT_EQ(protocol_from_answer(c.answer), c.want);
        EXPECT_EQ(answer_complete(c.answer), c.complete);
    }
    // The largest sixel picture: item 2, status 0, width, height; anything else
    // (no answer, an error status, another item, a cut answer) is the default.
    const struct {
        const char* answer;
        std::pair<int, int> limit;
    } limits[] = {
        {"\x1b[?2;0;800;600S\x1b[?62;4;22c", {800, 600}},
        {"\x1b[?1;0;256S\x1b[?2;0;4096;4096S\x1b[?62;4c", {4096, 4096}},
        {"\x1b[?62;4;22c", {1000, 1000}},
        {"\x1b[?2;3;0S\x1b[?62;4c", {1000, 1000}},
        {"\x1b[?2;0;800;6\x1b[?62;4c", {1000, 1000}},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
        EXPECT_EQ(picture_limit_from_answer(c.answer), c.limit);
        EXPECT_EQ(protocol_from_answer(c.answer), PictureProtocol::SIXEL);
    }
    // The cell: "CSI 6 ; height ; width t"; nothing else is one.
    const struct {
        const char* answer;
        std::pair<int, int> cell;
    } cells[] = {
        {"\x1b[6;13;6t\x1b[?62;4c", {6, 13}},   {"\x1b[?62;4c\x1b[6;20;10t", {10, 20}},
        {"\x1b[4;624;720t\x1b[?62;4c", {0, 0}}, {"\x1b[6;13t\x1b[?62;4c", {0, 0}},
        {"\x1b[6;0;6t\x1b[?62;4c", {0, 0}},     {"\x1b[6;13;6", {0, 0}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
        EXPECT_EQ(cell_size_from_answer(c.answer), c.cell);
    }
    EXPECT_EQ(answer_length("\x1b[6;13;6tq", 0), 9u);  // the report is no key
    // Inside tmux no kitty query (tmux takes an APC for a title), and a kitty
    // sequence goes through tmux's passthrough, its ESCs doubled.
    EXPECT_NE(picture_query(false).find("\x1b_G"), std::string::npos);
    EXPECT_EQ(picture_query(true), "\x1b[?2;1S\x1b[?1;1S\x1b[16t\x1b[c");
    // The colour registers of a sixel picture: item 1, status 0, their number
    // (at most 256); 256 where the terminal does not say.
    EXPECT_EQ(sixel_colours_from_answer("\x1b[?1;0;16S\x1b[?62;4c"), 16);
    EXPECT_EQ(sixel_colours_from_answer("\x1b[?2;0;800;600S\x1b[?1;0;1024S\x1b[?62;4c"), 256);
    EXPECT_EQ(sixel_colours_from_answer("\x1b[?1;3;0S\x1b[?62;4c"), 256);
    EXPECT_EQ(sixel_colours_from_answer("\x1b[?62;4c"), 256);
    EXPECT_EQ(tmux_passthrough("\x1b_Ga=d\x1b\\"), "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
    EXPECT_TRUE(inside_tmux("/tmp/tmux-0/default,123,0"));
    EXPECT_FALSE(inside_tmux(""));
    EXPECT_FALSE(inside_tmux(nullptr));
    bool forced = false;
    EXPECT_EQ(forced_protocol("sixel", forced), PictureProtocol::SIXEL);
    EXPECT_TRUE(forced);
    EXPECT_EQ(forced_protocol("KITTY", forced), PictureProtocol::KITTY);
    EXPECT_EQ(forced_protocol("png", forced), PictureProtocol::NONE);
    EXPECT_TRUE(forced);
    forced_protocol("", forced);
    EXPECT_FALSE(forced);
    forced_protocol(nullptr, forced);
    EXPECT_FALSE(forced);
}

TEST(TerminalPictures, SixelDecodesBackToThePageScaledToFourToThree) {
    EXPECT_EQ(shown_size(1000, 600), (std::pair<int, int>{800, 600}));
    EXPECT_EQ(shown_size(640, 800), (std::pair<int, int>{640, 480}));
    GraphicsPage page(1);  // 640 x 200 is shown at 4:3, its pixels tall
    page.line_pixels({0, 100}, {639, 100});
    page.plot(320, 0);
    IndexedPicture pic = scale_page(page, 640, 480);
    std::string six = encode_sixel(pic);
    ASSERT_EQ(six.substr(0, 2), "\x1bP");
    ASSERT_EQ(six.substr(six.size() - 2), "\x1b\\");
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int w = 0, h = 0, ncolors = 0;
    ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(six.data()), int(six.size()), &pixels, &w, &h,
                               &palette, &ncolors, nullptr),
              SIXEL_OK);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    auto colour = [&](int x, int y) {
        int i = pixels[y * w + x];
        return uint32_t(palette[i * 3]) << 16 | uint32_t(palette[i * 3 + 1]) << 8 | palette[i * 3 + 2];
    };
    // Page row 100 covers rows 240-242 of the picture (2.4 rows each).
    EXPECT_EQ(colour(10, 239), 0x000000u);
    EXPECT_EQ(colour(10, 240), 0xFFFFFFu);
    EXPECT_EQ(colour(10, 242), 0xFFFFFFu);
    EXPECT_EQ(colour(10, 243), 0x000000u);
    EXPECT_EQ(colour(320, 0), 0xFFFFFFu);
    EXPECT_EQ(colour(320, 1), 0xFFFFFFu);
    EXPECT_EQ(colour(320, 3), 0x000000u);
    free(pixels);
    free(palette);
}

TEST(TerminalPictures, KittyChunksCarryThePng) {
    std::string png(10000, '\x7f');
    std::string k = encode_kitty(png, 80, 24);
    EXPECT_EQ(k.rfind("\x1b_Ga=T,f=100,q=2,C=1,c=80,r=24,m=1;", 0), 0u);
    size_t chunks = 0, at = 0, total = 0;
    while ((at = k.find("\x1b_G", at)) != std::string::npos) {
        size_t semi = k.find(';', at), end = k.find("\x1b\\", at);
        EXPECT_LE(end - semi - 1, 4096u);
        total += end - semi - 1;
        ++chunks;
        at = end;
    }
    EXPECT_EQ(chunks, 4u);
    EXPECT_EQ(total, (png.size() + 2) / 3 * 4);
    EXPECT_NE(k.find("m=0;"), std::string::npos);
    EXPECT_EQ(k.find("m=0;"), k.rfind("\x1b_G") + 3);
}

// The terminal on a pseudo-terminal: it is asked what it shows, shows the
// page as a sixel picture, keeps a key typed meanwhile, and gives the text back.
class TerminalPage : public ::testing::Test {
protected:
    void SetUp() override {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        ws.ws_xpixel = 800;
        ws.ws_ypixel = 500;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        unsetenv("ORBIMETER_GRAPHICS");
    }
    void TearDown() override {
        ::close(master);
        ::close(slave);
        unsetenv("ORBIMETER_GRAPHICS");
    }
    std::string drained() {
        std::string acc;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) return acc;
            char buf[65536];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) return acc;
            acc.append(buf, size_t(n));
        }
    }
    int master = -1, slave = -1;
};

TEST_F(TerminalPage, AskedOnceShownAsSixelTextBackAfterwards) {
    Terminal term(slave, slave);
    test::TempDir data;
    DataDir dir(data.path());
    ChartState st;
    Console con(term, &term);
    Session s{st, con, dir};
    con.print("Меню"_cp);
    con.present();
    drained();
    // The terminal's answer (sixel in the attributes) and a key typed meanwhile.
    const std::string answer = "\x1b[?62;4;22cq";
    ASSERT_EQ(::write(master, answer.data(), answer.size()), ssize_t(answer.size()));
    GraphicsPage page(3);
    begin_page(s.con, s.dir, page);
    page.circle(320, 175, 100, 0.73);
    show_page(s.con, page);
    std::string shown = drained();
    EXPECT_NE(shown.find("\x1b_Gi=31"), std::string::npos);  // asked
    size_t dcs = shown.find("\x1bP");
    ASSERT_NE(dcs, std::string::npos);
    EXPECT_NE(shown.find("\x1b\\", dcs), std::string::npos);
    EXPECT_EQ(shown.find("Меню"), std::string::npos);
    EXPECT_TRUE(data.exists(PAGE_FILE));  // the page is kept as a file as well
    EXPECT_EQ(con.inkey(), "q");
    // Unchanged, it is not sent again; and the terminal is asked only once.
    con.present();
    EXPECT_EQ(drained().find("\x1bP"), std::string::npos);
    end_page(s.con, page);
    con.present();
    std::string back = drained();
    EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(back.find("Меню"), std::string::npos);
    EXPECT_EQ(back.find("\x1b_Gi=31"), std::string::npos);
    term.restore();
}

// A sixel picture stays within the largest the terminal says it takes, or
// within 1000 x 1000 where it does not say, and within the text area: whole
// cells of the window's pixels (an xterm's pixel size counts its two borders
// of 2 pixels), or the cell the terminal reports to "CSI 16 t". Around it the
// page's background (yellow, colour 14, on card 3) and on the last row where
// the file is.
TEST_F(TerminalPage, SixelWithinWhatTheTerminalTakes) {
    const struct {
        int cols, rows, px_w, px_h;
        const char* answer;
        int width, height;
    } cases[] = {
        {120, 48, 1600, 1000, "\x1b[?2;0;800;600S\x1b[?62;4;22c", 800, 600},
        // 1600 x 1000 pixels over 120 x 48 cells: 46 rows of 20 pixels are 920,
        // 4:3 within 1000 x 920 is 1000 x 750.
        {120, 48, 1600, 1000, "\x1b[?62;4;22c", 1000, 750},
        // xterm's default 6 x 13 font: 720 x 624 of text in 724 x 628 pixels;
        // 4:3 within 720 x 598 is 720 x 540, not 724 wide.
        {120, 48, 724, 628, "\x1b[?63;1;2;4;6;9;15;16;22;28c", 720, 540},
        // 80 x 25 of it: 480 x 325 of text, 23 rows of 13 pixels are 299.
        {80, 25, 484, 329, "\x1b[?63;1;2;4;6;9;15;16;22;28c", 398, 299},
        // No pixels in the window's size, the cell reported: 6 x 13 again.
        {120, 48, 0, 0, "\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;16;22;28c", 720, 540},
        // The reported cell counts over a window's pixels with borders.
        {80, 25, 500, 340, "\x1b[6;13;6t\x1b[?63;1;2;4;6c", 398, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answer)) + " " + std::to_string(c.px_w));
        winsize ws{};
        ws.ws_col = uint16_t(c.cols);
        ws.ws_row = uint16_t(c.rows);
        ws.ws_xpixel = uint16_t(c.px_w);
        ws.ws_ypixel = uint16_t(c.px_h);
        ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
        Terminal term(slave, slave);
        test::TempDir data;
        DataDir dir(data.path());
        ChartState st;
        Console con(term, &term);
        Session s{st, con, dir};
        ASSERT_EQ(::write(master, c.answer, std::strlen(c.answer)), ssize_t(std::strlen(c.answer)));
        GraphicsPage page(3);
        begin_page(s.con, s.dir, page);
        page.set_background(14);
        page.circle(320, 175, 100, 0.73);
        show_page(s.con, page);
        std::string shown = drained();
        EXPECT_NE(shown.find("\x1b[?2;1S"), std::string::npos);  // asked for the largest picture
        EXPECT_NE(shown.find("\x1b[16t"), std::string::npos);    // and for the cell
        const size_t dcs = shown.find("\x1bP"), st_end = shown.find("\x1b\\", dcs);
        ASSERT_NE(dcs, std::string::npos);
        ASSERT_NE(st_end, std::string::npos);
        // yellow around it, as the picture's own background
        EXPECT_NE(shown.find("\x1b[0;48;2;255;255;85m\x1b[?25l\x1b[2J"), std::string::npos);
        EXPECT_NE(shown.find(move_to(c.rows, 1) + "Графика в файле ", st_end), std::string::npos);
        std::string six = shown.substr(dcs, st_end + 2 - dcs);
        unsigned char* pixels = nullptr;
        unsigned char* palette = nullptr;
        int w = 0, h = 0, ncolors = 0;
        ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(six.data()), int(six.size()), &pixels, &w,
                                   &h, &palette, &ncolors, nullptr),
                  SIXEL_OK);
        free(pixels);
        free(palette);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        end_page(s.con, page);
        term.restore();
        drained();
    }
}

// A terminal that shows no pictures (its attributes without 4) gets the text
// grid and the note, as does one that silently drops a forced picture.
TEST_F(TerminalPage, NoPictureShownLeavesTheNote) {
    Terminal term(slave, slave);
    test::TempDir data;
    DataDir dir(data.path());
    ChartState st;
    Console con(term, &term);
    Session s{st, con, dir};
    const std::string answer = "\x1b[?2;0;1000;1000S\x1b[?1;2c";
    ASSERT_EQ(::write(master, answer.data(), answer.size()), ssize_t(answer.size()));
    GraphicsPage page(3);
    begin_page(s.con, s.dir, page);
    con.locate(2, 1);
    con.print("Печатать? j/n"_cp);
    show_page(s.con, page);
    std::string shown = drained();
    EXPECT_EQ(shown.find("\x1bP"), std::string::npos);
    EXPECT_NE(shown.find("Печатать? j/n"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[25;1HГрафика в файле "), std::string::npos);
    EXPECT_EQ(con.inkey(), "");  // the answers are no keys
    end_page(s.con, page);
    term.restore();
}

TEST_F(TerminalPage, KittyWhenForcedAndTakenOffAfterwards) {
    setenv("ORBIMETER_GRAPHICS", "kitty", 1);
    Terminal term(slave, slave);
    test::TempDir data;
    DataDir dir(data.path());
    ChartState st;
    Console con(term, &term);
    Session s{st, con, dir};
    GraphicsPage page(3);
    begin_page(s.con, s.dir, page);
    page.circle(320, 175, 100, 0.73);
    show_page(s.con, page);
    std::string shown = drained();
    EXPECT_EQ(shown.find("\x1b_Gi=31"), std::string::npos);  // forced: not asked
    // 800 x 500 pixels over 80 x 25 cells: 10 x 20 a cell; the picture keeps the last two
    // rows free, 4:3 in 23 rows is 613 x 460 pixels, 61 x 23 cells.
    EXPECT_NE(shown.find("\x1b_Ga=T,f=100,q=2,C=1,c=61,r=23,"), std::string::npos);
    // A terminal that drops the picture unseen (tmux) still shows where the file is.
    EXPECT_NE(shown.find("\x1b[25;1HГрафика в файле ", shown.rfind("\x1b_G")), std::string::npos);
    end_page(s.con, page);
    con.present();
    EXPECT_NE(drained().find(KITTY_DELETE_ALL), std::string::npos);
    term.restore();
}

TEST_F(TerminalPage, WithoutPicturesTheGridAndWhereTheFileIs) {
    setenv("ORBIMETER_GRAPHICS", "png", 1);
    Terminal term(slave, slave);
    test::TempDir data;
    DataDir dir(data.path());
    ChartState st;
    Console con(term, &term);
    Session s{st, con, dir};
    GraphicsPage page(3);
    begin_page(s.con, s.dir, page);
    con.locate(2, 1);
    con.print("Нажмите"_cp);
    show_page(s.con, page);
    std::string shown = drained();
    EXPECT_EQ(shown.find("\x1b_G"), std::string::npos);  // not asked: forced
    EXPECT_EQ(shown.find("\x1bP"), std::string::npos);
    EXPECT_NE(shown.find("Нажмите"), std::string::npos);
    // No row to spare in an 80 x 25 window: the note stands on row 25.
    EXPECT_NE(shown.find("\x1b[25;1HГрафика в файле "), std::string::npos);
    EXPECT_NE(shown.find("PAGE.PNG"), std::string::npos);
    EXPECT_TRUE(data.exists(PAGE_FILE));
    con.present();  // unchanged: the note is not written again
    EXPECT_EQ(drained().find("Графика"), std::string::npos);
    end_page(s.con, page);
    con.present();
    drained();

    // A taller window gets the note below the screen, and it goes with the page.
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 30;
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
    GraphicsPage second(1);
    begin_page(s.con, s.dir, second);
    show_page(s.con, second);
    EXPECT_NE(drained().find("\x1b[26;1HГрафика в файле "), std::string::npos);
    end_page(s.con, second);
    con.present();
    EXPECT_NE(drained().find("\x1b[2J"), std::string::npos);
    term.restore();
}

// Without pictures the page's texts stand in the colours the page shows them
// in: their ink on the page's background (the wheel's blue labels on its
// yellow, not on the text screen's blue), and ink the background would hide
// in black or white.
TEST_F(TerminalPage, WithoutPicturesTheTextsInThePagesColours) {
    setenv("ORBIMETER_GRAPHICS", "png", 1);
    const struct {
        int card, background, ink;
        const char* colours;
    } cases[] = {
        {3, 14, 1, "\x1b[0;34;103m"},   // blue on yellow
        {3, 1, 1, "\x1b[0;97;44m"},     // blue on blue: white
        {3, 15, 15, "\x1b[0;30;107m"},  // white on white: black
        {3, 0, 12, "\x1b[0;91;40m"},    // light red on black
        {2, 0, 15, "\x1b[0;97;40m"},    // the two-colour page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " " + std::to_string(c.background) + " " +
                     std::to_string(c.ink));
        Terminal term(slave, slave);
        test::TempDir data;
        DataDir dir(data.path());
        Console con(term, &term);
        con.color(15, 1);  // the text screen's blue
        GraphicsPage page(c.card);
        begin_page(con, dir, page);
        page.set_background(c.background);
        con.color(c.ink);
        con.locate(3, 1);
        con.print("Ivan Ivanov  12.04.1992");
        show_page(con, page);
        const std::string shown = drained();
        // The colours the text is written in: the last ones set before it.
        const size_t at = shown.find("Ivan Ivanov  12.04.1992");
        ASSERT_NE(at, std::string::npos);
        const size_t set = shown.rfind("\x1b[0;", at);
        ASSERT_NE(set, std::string::npos);
        EXPECT_EQ(shown.substr(set, std::strlen(c.colours)), c.colours);
        end_page(con, page);
        term.restore();
        drained();
    }
}

// The note where the files are leaves the page's own text on row 25 alone:
// below the page where the window has a row to spare, else after that text,
// and it names the SVG picture when one was written beside the PNG.
TEST_F(TerminalPage, TheNoteKeepsOffThePagesLastRow) {
    setenv("ORBIMETER_GRAPHICS", "png", 1);
    const std::string coordinates = "B 52N3105  L 13E2400";
    const struct {
        int rows;
        std::string row25;
        const char* at;  // where the note starts
        size_t room;     // the columns it may fill
    } cases[] = {
        {25, coordinates, "\x1b[0;97;44m\x1b[25;22H", 59},  // one blank after it
        {30, coordinates, "\x1b[0;97;44m\x1b[26;1H", 80},
        {25, std::string(79, 'x'), "\x1b[0;97;44m\x1b[25;1H", 56},  // no room after it: as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = uint16_t(c.rows);
        ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
        Terminal term(slave, slave);
        // A data directory deep enough that the note must be shortened on row 25.
        test::TempDir data;
        const std::filesystem::path deep = data.path() / "a-long-folder-name-for-the-data" / "of-this-user";
        std::filesystem::create_directories(deep);
        DataDir dir(deep);
        ChartState st;
        Console con(term, &term);
        Session s{st, con, dir};
        GraphicsPage page(3);
        page.vector_picture = [] { return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"); };
        begin_page(s.con, s.dir, page);
        con.locate(25, 1);
        con.print(c.row25);
        show_page(s.con, page);
        const std::string shown = drained();
        EXPECT_NE(shown.find(c.row25), std::string::npos);  // the page's own row
        const size_t at = shown.find(c.at);
        ASSERT_NE(at, std::string::npos) << testing::PrintToString(shown.substr(shown.find("\x1b[0;97;44m")));
        const size_t from = at + std::strlen(c.at), to = shown.find("\x1b[0m", from);
        const std::string note = to_cp866(shown.substr(from, to - from));
        EXPECT_EQ(note.rfind(to_cp866("Графика в файле "), 0), 0u) << to_utf8(note);
        EXPECT_LE(note.size(), c.room);
        EXPECT_TRUE(note.ends_with(to_cp866("/PAGE.PNG и PAGE.svg"))) << to_utf8(note);
        EXPECT_TRUE(std::filesystem::exists(deep / PAGE_VECTOR_FILE));
        end_page(s.con, page);
        term.restore();
        drained();
    }
}

}  // namespace
}  // namespace orbi
