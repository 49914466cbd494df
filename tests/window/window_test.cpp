// The window front end: the one key table seen from the terminal and from the
// window, the text screen as the window draws it, and a whole run in a window
// on a virtual display.
#include "window/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp866.h"
#include "platform/graphics/font.h"
#include "platform/graphics/page.h"
#include "platform/graphics/picture.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "shell/program.h"
#include "state/config_files.h"
#include "support/keys.h"
#include "support/png_facts.h"
#include "support/strokes.h"
#include "support/temp_dir.h"

// Under LeakSanitizer (the sanitizers' build): the window drawn in process
// leaves what SDL's X11 and D-Bus back ends allocate once and keep for the
// life of the process; that memory is theirs, not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}
// The libraries the window loads as it opens stay loaded in this program, so
// that what they keep is still theirs by name when the leaks are counted at
// its end (unloaded, they would be allocations of no module).
extern "C" int dlclose(void*) { return 0; }

namespace orbi {
namespace {

// Each key as the terminal sends it and as the window's keyboard names it:
// both must give the program the same key.
TEST(KeyTable, TerminalAndWindowGiveTheSameKeys) {
    struct Case {
        PadKey pad;
        const char* sequence;
        int sdl;
        bool ctrl;
    };
    const Case cases[] = {
        {PadKey::ENTER, "\r", SDLK_RETURN, false},
        {PadKey::ENTER, "\x1bOM", SDLK_KP_ENTER, false},
        {PadKey::TAB, "\t", SDLK_TAB, false},
        {PadKey::BACKSPACE, "\x7f", SDLK_BACKSPACE, false},
        {PadKey::UP, "\x1b[A", SDLK_UP, false},
        {PadKey::DOWN, "\x1b[B", SDLK_DOWN, false},
        {PadKey::LEFT, "\x1b[D", SDLK_LEFT, false},
        {PadKey::RIGHT, "\x1b[C", SDLK_RIGHT, false},
        {PadKey::HOME, "\x1b[H", SDLK_HOME, false},
        {PadKey::END, "\x1b[F", SDLK_END, false},
        {PadKey::PAGE_UP, "\x1b[5~", SDLK_PAGEUP, false},
        {PadKey::PAGE_DOWN, "\x1b[6~", SDLK_PAGEDOWN, false},
        {PadKey::CTRL_HOME, "\x1b[1;5H", SDLK_HOME, true},
        {PadKey::CTRL_END, "\x1b[1;5F", SDLK_END, true},
        {PadKey::INSERT, "\x1b[2~", SDLK_INSERT, false},
        {PadKey::DELETE, "\x1b[3~", SDLK_DELETE, false},
        {PadKey::F1, "\x1bOP", SDLK_F1, false},
        {PadKey::F10, "\x1b[21~", SDLK_F10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        std::vector<Key> from_terminal = decode_keys(c.sequence);
        ASSERT_EQ(from_terminal.size(), 1u);
        EXPECT_EQ(from_terminal[0], pad_key(c.pad));
        EXPECT_EQ(window_pad_key(c.sdl, c.ctrl), std::optional<Key>(pad_key(c.pad)));
    }
    EXPECT_EQ(pad_key(PadKey::UP), KEY_UP);
    EXPECT_EQ(window_pad_key(SDLK_a, false), std::nullopt);  // letters come as text
}

TEST(KeyTable, CharactersAsTheirBytesFromBothSides) {
    // "Ж" and "ё" are CP866 letters; "ü" and "ß", which CP866 lacks, keep their CP437 bytes.
    struct Case {
        char32_t code;
        const char* utf8;
        int byte;
    };
    const Case cases[] = {{U'a', "a", 'a'}, {U'Ж', "Ж", 0x86}, {U'ё', "ё", 0xF1},
                          {U'ü', "ü", 129}, {U'ß', "ß", 225},  {U'│', "│", 179}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(typed_key(c.code), std::optional<Key>(Key(1, char(c.byte))));
        EXPECT_EQ(decode_keys(c.utf8), std::vector<Key>{Key(1, char(c.byte))});
    }
    EXPECT_EQ(typed_key(U'€'), std::nullopt);
    EXPECT_EQ(typed_key(U'\x01'), std::nullopt);
}

// The ink of cell (row, col) of a frame: for each of its 8 x 16 pixels, whether
// it has colour `fg`; every other pixel must have colour `bg`.
void expect_cell(const Frame& f, int row, int col, uint8_t ch, uint32_t fg, uint32_t bg, const Font& font) {
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t want = font.bit(ch, x, y) ? fg : bg;
            if (f.at((col - 1) * 8 + x, (row - 1) * 16 + y) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "cell " << row << "," << col;
}

TEST(WindowText, CellsInTheConsoleFontColoursBlinkAndCursor) {
    const Font* font = console_font(16);
    ASSERT_NE(font, nullptr) << "the console fonts are installed with the build's dependencies";
    test::KeyQueue keys;
    Console con(keys);
    con.color(14, 1);
    con.locate(3, 5);
    con.print("Ж"_cp);
    con.color(16 + 12, 0);  // light red, blinking
    con.print("A");
    con.locate(10, 20, true);
    ScreenImage screen = con.save_screen();
    Frame on = text_frame(screen, true, true), off = text_frame(screen, false, false);
    ASSERT_EQ(on.width, 640);
    ASSERT_EQ(on.height, 400);
    expect_cell(on, 3, 5, 0x86, palette_rgb(14), palette_rgb(1), *font);
    expect_cell(on, 3, 6, 'A', palette_rgb(12), palette_rgb(0), *font);
    expect_cell(off, 3, 6, ' ', palette_rgb(12), palette_rgb(0), *font);   // the blinking letter is away
    expect_cell(off, 3, 5, 0x86, palette_rgb(14), palette_rgb(1), *font);  // a steady one stays
    // the cursor: the two bottom pixel rows of its cell, when its phase is on
    EXPECT_EQ(on.at(19 * 8 + 3, 9 * 16 + 15), palette_rgb(7));
    EXPECT_EQ(off.at(19 * 8 + 3, 9 * 16 + 15), palette_rgb(0));
}

// A page in the window: 4:3 from whole multiples of its width up, never a
// pixel column or row lost while the window holds the page; the window opens
// at whole multiples of 640 x 400, at least 1280 x 800 where the desktop has it.
TEST(WindowPage, PageBoxesAndOpeningScales) {
    const struct {
        int w, h, page_w, page_h;
        Box box;
    } boxes[] = {
        {640, 400, 640, 350, {0, 0, 640, 400}},         // 4:3 would be 533 wide: every column kept
        {1280, 800, 640, 350, {107, 0, 1066, 800}},     // twice does not fit: the tube as it fits
        {1920, 1200, 640, 350, {320, 120, 1280, 960}},  // twice across
        {1280, 960, 640, 480, {0, 0, 1280, 960}},
        {1280, 800, 720, 348, {107, 0, 1066, 800}},
        {1280, 800, 640, 200, {107, 0, 1066, 800}},
        {600, 400, 640, 350, {33, 0, 533, 400}},  // a window smaller than the page: shrunk
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " page " + std::to_string(c.page_w));
        const Box b = page_box(c.w, c.h, c.page_w, c.page_h);
        EXPECT_EQ(b, c.box) << b.x << "," << b.y << " " << b.w << " x " << b.h;
    }
    const struct {
        int w, h, scale;
    } scales[] = {{640, 400, 1},   {1366, 768, 1},  {1280, 800, 2},
                  {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 5}};
    for (const auto& c : scales) EXPECT_EQ(opening_scale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

// A snapshot of a graphics page carries the physical-pixel chunk of the
// headless picture of the same page; one of the text screen, whose pixels the
// window draws square, none.
TEST(WindowPage, PageSnapshotsSayThePixelsShapeAsTheHeadlessPictures) {
    for (int card : {1, 2, 3}) {
        SCOPED_TRACE(card);
        GraphicsPage page(card);
        std::string error;
        const std::optional<test::PngPhys> headless = test::png_phys(encode_png(page, error));
        ASSERT_TRUE(headless) << error;
        Frame f;
        f.width = page.width();
        f.height = page.height();
        f.rgb.assign(size_t(f.width) * size_t(f.height), 0);
        f.tube = true;
        const std::optional<test::PngPhys> snapshot = test::png_phys(frame_png(f));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->x, headless->x);
        EXPECT_EQ(snapshot->y, headless->y);
        EXPECT_EQ(snapshot->unit, headless->unit);
    }
    test::KeyQueue keys;
    Console con(keys);
    EXPECT_FALSE(test::png_phys(frame_png(text_frame(con.save_screen(), true, true))));
}

// A window smaller than the screen's 640 x 400 shows it averaged down, every
// stroke of its letters kept ("Плот" no longer reads "Плпт").
TEST(WindowText, AScreenShownSmallerKeepsEveryStroke) {
    ASSERT_NE(console_font(16), nullptr);
    test::KeyQueue keys;
    Console con(keys);
    con.color(15, 1);
    con.locate(7, 8);
    con.print("Плот  Радик 12.04. 1992"_cp);
    const Frame full = text_frame(con.save_screen(), true, true);
    std::vector<test::CellBox> cells;
    for (int col = 8; col < 8 + 23; ++col) cells.push_back({(col - 1) * 8, 6 * 16, col * 8, 7 * 16});
    for (const auto& [w, h] : {std::pair{320, 200}, {480, 300}, {533, 333}, {600, 375}, {639, 399}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Frame smaller = averaged_frame(full, w, h);
        ASSERT_EQ(smaller.width, w);
        ASSERT_EQ(smaller.height, h);
        const std::vector<std::string> lost =
            test::lost_strokes(RgbPicture{full.width, full.height, full.rgb}, palette_rgb(1),
                               RgbPicture{w, h, smaller.rgb}, cells);
        EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first " << lost.front();
    }
}

// A PNG file read back as 0xRRGGBB pixels.
Frame read_png(const std::string& path) {
    Frame f;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return f;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return f;
    f.width = int(image.width);
    f.height = int(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        f.rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
    return f;
}

bool have_virtual_display() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// xvfb-run with a display number of its own for each test (`base` differs
// between the tests, the process adds its own offset), searched upward from
// there, so tests run side by side never reach for the same display. The
// server does not reset when the program, its last client, goes: a reset
// signals xvfb-run once more, which may cut its tidying short before it
// stops the server, and the server then stays running after the test.
std::string virtual_display_run(int base, const std::string& screen = "1280x1024x24") {
    return "xvfb-run -a -n " + std::to_string(base + (getpid() % 100) * 5) + " -s '-screen 0 " + screen +
           " -noreset' ";
}

TEST(WindowRun, MainMenuInTheWindowOnAVirtualDisplay) {
    if (!have_virtual_display()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir data, pictures;
    data.write("run.keys",
               "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
               "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn<snap>");
    std::string cmd = "ORBIMETER_TODAY=05.03.2024 ASAN_OPTIONS=detect_leaks=0 " + virtual_display_run(1000) +
                      std::string(ORBI_BINARY) + " --window --keys " + (data / "run.keys").string() +
                      " --dir " + data.path().string() + " --pictures " + pictures.path().string() + " > " +
                      (data / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << data.read("out.txt");
    // xvfb-run ends with 5 of its own when it cannot tidy its folder after the
    // program has ended (seen with many virtual displays at once); the
    // program's status is then not told, and the screens and pictures speak.
    const bool tidy_failed = WEXITSTATUS(status) == 5 &&
                             data.read("out.txt").find("problem while cleaning up") != std::string::npos;
    if (!tidy_failed) {
        EXPECT_EQ(WEXITSTATUS(status), 3) << data.read("out.txt");  // the script ends at the main menu
    }
    Frame menu = read_png((pictures / "window001.png").string());
    ASSERT_EQ(menu.width, 640) << data.read("out.txt");
    ASSERT_EQ(menu.height, 400);
    const Font* font = console_font(16);
    ASSERT_NE(font, nullptr);
    // "Радик" of the menu at row 7 from column 8 in the normal colours of the
    // configuration (entries 30 on 31: 15 on 1); its key "1" at column 33 in entry 34 (10).
    const char* radik = "\x90\xA0\xA4\xA8\xAA";  // "Радик" in CP866
    for (int i = 0; i < 5; ++i)
        expect_cell(menu, 7, 8 + i, uint8_t(radik[i]), palette_rgb(15), palette_rgb(1), *font);
    expect_cell(menu, 7, 33, '1', palette_rgb(10), palette_rgb(1), *font);
    EXPECT_NE(data.read("out.txt").find("Цифра"), std::string::npos);
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// Without a display the window says so and the run goes on headless.
TEST(WindowRun, WithoutADisplayTheRunGoesOnHeadless) {
    test::TempDir data;
    data.write("run.keys", "<snap>");
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                      std::string(ORBI_BINARY) + " --window --keys " + (data / "run.keys").string() +
                      " --dir " + data.path().string() + " > " + (data / "out.txt").string() + " 2> " +
                      (data / "err.txt").string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(data.read("err.txt").find("no display for a window"), std::string::npos)
        << data.read("err.txt");
    EXPECT_NE(data.read("out.txt").find("--- screen 1 ---"), std::string::npos);
}

// The chart wheel in the window: the graphics page at its own size (640 x 350
// on card 3), on the background colour of configuration entry 29 (14, yellow).
TEST(WindowRun, TheWheelPageAtItsSize) {
    if (!have_virtual_display()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir data, pictures;
    data.write("run.keys",
               "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
               "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn1<Enter>g<snap>");
    std::string cmd = "ORBIMETER_TODAY=05.03.2024 ASAN_OPTIONS=detect_leaks=0 " + virtual_display_run(2000) +
                      std::string(ORBI_BINARY) + " --window --keys " + (data / "run.keys").string() +
                      " --dir " + data.path().string() + " --pictures " + pictures.path().string() + " > " +
                      (data / "out.txt").string() + " 2>&1";
    std::system(cmd.c_str());
    Frame wheel = read_png((pictures / "window001.png").string());
    ASSERT_EQ(wheel.width, 640) << data.read("out.txt");
    ASSERT_EQ(wheel.height, 350);
    const std::optional<test::PngPhys> shape = test::png_phys(pictures.read("window001.png"));
    ASSERT_TRUE(shape);  // 640 pixels over 4, 350 over 3
    EXPECT_EQ(shape->x * 350, shape->y * 480);
    // The desktop of 1280 x 1024 opens the window twice the screen's size;
    // the page is kept as the terminal keeps it.
    EXPECT_NE(data.read("out.txt").find("window 1280 x 800, page 1066 x 800 at 107,0\n"), std::string::npos)
        << data.read("out.txt");
    EXPECT_EQ(read_png((data / "PAGE.PNG").string()).width, 1280);
    EXPECT_NE(data.read("PAGE.svg").find("<svg"), std::string::npos);
    size_t background = 0;
    for (uint32_t p : wheel.rgb) background += p == palette_rgb(14);
    EXPECT_GT(background, wheel.rgb.size() / 2);
    // The rings and lines of the wheel stand out from the background.
    EXPECT_GT(wheel.rgb.size() - background, wheel.rgb.size() / 50);
}

// On a desktop of 640 x 400 the window is 640 x 400 and the 640 x 350 page
// fills it with every one of its pixel columns.
TEST(WindowRun, SmallDesktopShowsEveryColumnOfThePage) {
    if (!have_virtual_display()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir data;
    data.write("run.keys",
               "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
               "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn1<Enter>g<snap>");
    std::string cmd = "ORBIMETER_TODAY=05.03.2024 ASAN_OPTIONS=detect_leaks=0 " +
                      virtual_display_run(3000, "640x400x24") + std::string(ORBI_BINARY) +
                      " --window --keys " + (data / "run.keys").string() + " --dir " + data.path().string() +
                      " > " + (data / "out.txt").string() + " 2>&1";
    std::system(cmd.c_str());
    EXPECT_NE(data.read("out.txt").find("window 640 x 400, page 640 x 400 at 0,0\n"), std::string::npos)
        << data.read("out.txt");
    EXPECT_TRUE(data.exists("PAGE.PNG"));
    EXPECT_TRUE(data.exists("PAGE.svg"));
}

// The CPU time of every thread of a process so far, milliseconds.
double process_cpu_ms(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        FILE* f = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!f) continue;
        unsigned long long run = 0;
        if (std::fscanf(f, "%llu", &run) == 1) ns += double(run);
        std::fclose(f);
    }
    return ns / 1e6;
}

// At the first prompt, with the cursor blinking, the window sleeps between
// the cursor's turns and redraws only its cell: over two seconds its threads
// use a few milliseconds of CPU (a whole picture drawn at every turn cost
// 80 ms, most of it on the rasterizer's threads).
TEST(WindowRun, AtRestThePromptCostsAlmostNoCpu) {
    if (!have_virtual_display()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir data;
    const std::string pid_file = (data / "pid").string();
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + virtual_display_run(6000) + "sh -c '" +
                      std::string(ORBI_BINARY) + " --window --dir " + data.path().string() + " & echo $! > " +
                      pid_file + "; wait' > " + (data / "out.txt").string() + " 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    pid_t pid = 0;
    for (int i = 0; i < 100 && pid <= 0; ++i) {
        usleep(100000);
        if (data.exists("pid")) pid = pid_t(std::atoi(data.read("pid").c_str()));
    }
    ASSERT_GT(pid, 0) << data.read("out.txt");
    sleep(4);  // the window opened and the first prompt up
    const double before = process_cpu_ms(pid);
    sleep(2);
    const double used = process_cpu_ms(pid) - before;
    const bool running = kill(pid, 0) == 0;
    kill(pid, SIGKILL);
    ASSERT_TRUE(running) << data.read("out.txt");
    EXPECT_LT(used, 20.0);
}
}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// "make install" puts the program, its man page and the desktop entry with its
// icon under the prefix, staged below DESTDIR.
TEST(Install, ProgramManPageAndDesktopEntryUnderPrefixAndDestdir) {
    if (std::system("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "cmake is not installed";
    test::TempDir stage;
    const std::string build = std::filesystem::path(ORBI_BINARY).parent_path().string();
    std::string cmd = "DESTDIR=" + stage.path().string() + " cmake --install " + build +
                      " --prefix /opt/orbi > " + (stage / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << stage.read("log.txt");
    for (const char* file :
         {"opt/orbi/bin/orbimeter", "opt/orbi/lib/orbimeter/liborbimeter-window.so",
          "opt/orbi/lib/orbimeter/liborbimeter-pdf.so", "opt/orbi/lib/orbimeter/liborbimeter-png.so",
          "opt/orbi/share/man/man1/orbimeter.1", "opt/orbi/share/applications/orbimeter.desktop",
          "opt/orbi/share/icons/hicolor/scalable/apps/orbimeter.svg"})
        EXPECT_TRUE(stage.exists(file)) << file;
    std::string entry = stage.read("opt/orbi/share/applications/orbimeter.desktop");
    EXPECT_NE(entry.find("Exec=sh -c 'mkdir -p \"$HOME/ORBIMETER\" && exec orbimeter --window"),
              std::string::npos);
    EXPECT_NE(entry.find("Icon=orbimeter"), std::string::npos);
    // The installed program loads its window module from lib/orbimeter: without
    // a display it is the window that says so, not a missing module.
    stage.write("run.keys", "<snap>");
    cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
          (stage / "opt/orbi/bin/orbimeter").string() + " --window --keys " + (stage / "run.keys").string() +
          " --dir " + stage.path().string() + " > /dev/null 2> " + (stage / "err.txt").string();
    std::system(cmd.c_str());
    EXPECT_NE(stage.read("err.txt").find("no display for a window"), std::string::npos)
        << stage.read("err.txt");
}

// A program without its modules says which is missing and goes on: the run
// headless instead of in a window, every command that needs no module as before.
TEST(Modules, AProgramWithoutItsModulesSaysSoAndRunsOn) {
    test::TempDir stage;
    std::filesystem::create_directories(stage / "bin");
    std::filesystem::copy_file(ORBI_BINARY, stage / "bin/orbimeter");
    stage.write("run.keys", "<snap>");
    const std::string program = (stage / "bin/orbimeter").string();
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + program +
                      " --window --keys " + (stage / "run.keys").string() + " --dir " +
                      stage.path().string() + " > " + (stage / "out.txt").string() + " 2> " +
                      (stage / "err.txt").string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(stage.read("err.txt").find("liborbimeter-window.so is not installed"), std::string::npos)
        << stage.read("err.txt");
    EXPECT_NE(stage.read("out.txt").find("--- screen 1 ---"), std::string::npos);
    cmd = "ASAN_OPTIONS=detect_leaks=0 " + program +
          " chart --date 12.04.1919 --time 14.3000 --zone -01.0000 " + "--lat +52.3105 --lon -013.2400 > " +
          (stage / "chart.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << stage.read("chart.txt");
    // A printout to PDF fails with the same plain message, and writes no file.
    stage.write("LPT1.PRN", "ORBIMETER\r\n");
    cmd = "ASAN_OPTIONS=detect_leaks=0 " + program + " print2pdf " + (stage / "LPT1.PRN").string() + " " +
          (stage / "out.pdf").string() + " 2> " + (stage / "err.txt").string();
    status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(stage.read("err.txt").find("liborbimeter-pdf.so is not installed"), std::string::npos)
        << stage.read("err.txt");
    EXPECT_FALSE(stage.exists("out.pdf"));
    // The wheel drawn headless: its page is printed, the picture is not written
    // and the run says why, then ends as usual.
    stage.write("wheel.keys",
                "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
                "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn1<Enter>g<snap>nxze<Enter>n");
    std::filesystem::create_directories(stage / "data");
    cmd = "ASAN_OPTIONS=detect_leaks=0 " + program + " --keys " + (stage / "wheel.keys").string() +
          " --dir " + (stage / "data").string() + " --pictures " + stage.path().string() + " > " +
          (stage / "out.txt").string() + " 2> " + (stage / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << stage.read("err.txt");
    EXPECT_NE(stage.read("out.txt").find("Ivan Ivanov"), std::string::npos);
    EXPECT_NE(stage.read("err.txt").find("no PNG picture: the module liborbimeter-png.so is not installed"),
              std::string::npos)
        << stage.read("err.txt");
    EXPECT_FALSE(stage.exists("page001.png"));
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// An X server of the test's own on a display nobody else uses, for a window
// opened in this process; it ends with the object.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 4000 + (getpid() % 100) * 5; n < 4000 + 600; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string name = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                // A test that aborts does not leave its server running (and
                // holding the test runner's output open).
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                execlp("Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                       "1280x1024x24", static_cast<char*>(nullptr));
                _exit(127);
            }
            // The socket may be another server's that took the display first:
            // ours must still be running once it is there.
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;  // it ended: the display was taken
            if (pid_ < 0 || !std::filesystem::exists(socket)) {
                stop();
                continue;
            }
            name_ = name;
            return;
        }
    }
    ~VirtualDisplay() { stop(); }
    const std::string& name() const { return name_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string name_;
};

// The program's keys from the window, as typed: before each time the program
// asks the window for a key, the next of `events` goes into the window's
// event queue, where the window takes it as it takes every event. The close
// of the window comes with the answer typed into its question.
class TypedIntoTheWindow : public KeySource {
public:
    TypedIntoTheWindow(Window& window, std::vector<std::vector<SDL_Event>> events)
        : window_(window), events_(std::move(events)) {}
    Key poll(int wait_ms) override {
        if (next_ < events_.size())
            for (SDL_Event e : events_[next_++]) SDL_PushEvent(&e);
        return window_.poll(next_ < events_.size() ? wait_ms : 0);
    }
    void flush() override { window_.flush(); }
    bool used_up() const { return next_ >= events_.size(); }

private:
    Window& window_;
    std::vector<std::vector<SDL_Event>> events_;
    size_t next_ = 0;
};

SDL_Event text_event(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
    return e;
}

SDL_Event key_event(int sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// Every key of `keys` one event of its own ("\r": Enter), then the close with "j".
std::vector<std::vector<SDL_Event>> typed_then_closed(const std::string& keys) {
    std::vector<std::vector<SDL_Event>> events;
    for (char c : keys)
        events.push_back({c == '\r' ? key_event(SDLK_RETURN) : text_event(std::string(1, c))});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.push_back({quit, text_event("j")});
    return events;
}

// Closing the window and answering "j" saves the data sets; one the form has
// not completed stays as it was, so the last complete chart is kept.
TEST(WindowClose, SavesOnlyWhatTheFormHasCompleted) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty());
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    const std::string person = "Ivanov\rIvan\r120492\r143000\rn\rBerlin\r-010000\r+523105\r-0132400\rn\r";
    const struct {
        const char* what;
        std::string keys;
        const char* surname;  // set 0's surname in KONFIG.DAT afterwards
        const char* date;
    } cases[] = {
        // the form filled and taken ("j"), closed at the register question
        {"completed", "n" + person + "j", "Ivanov", "12.04. 1992"},
        // a new form begun over it, the surname typed, the date half
        {"half typed", "nPetrov\rPjotr\r1203", "Ivanov", "12.04. 1992"},
        // the last chart ("l") changed in the form and closed before its "ok"
        {"changed", "l\r\r12", "Ivanov", "12.04. 1992"},
    };
    test::TempDir data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::unique_ptr<Window> window = Window::open(error);
        ASSERT_TRUE(window) << error;
        TypedIntoTheWindow keys(*window, typed_then_closed(c.keys));
        Program program(keys, window.get(), data.path());
        window->set_form_unfinished([&program] { return program.state().form_data_set >= 0; });
        bool closed = false;
        try {
            program.run(error);
        } catch (const WindowClosed& answer) {
            closed = true;
            EXPECT_TRUE(answer.save);
            ASSERT_TRUE(save_data_sets_on_close(program.state(), program.data_dir(), error)) << error;
        }
        ASSERT_TRUE(closed);
        EXPECT_TRUE(keys.used_up());
        const std::string saved = data.read("KONFIG.DAT");
        EXPECT_EQ(saved.substr(0, saved.find("\r\n")), c.surname);
        EXPECT_NE(saved.find(std::string("\r\n") + c.date + "\r\n"), std::string::npos) << saved;
    }
    // The question says when the form is unfinished, and what "j" keeps then.
    const std::vector<std::string> plain = close_question_lines(false),
                                   unfinished = close_question_lines(true);
    EXPECT_EQ(plain[1].find("последние полные"), std::string::npos);
    EXPECT_NE(unfinished[0].find("Ввод данных не закончен"), std::string::npos);
    EXPECT_NE(unfinished[1].find("последние полные данные"), std::string::npos);
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace orbi
