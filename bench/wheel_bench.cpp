// Speed of the chart wheel: one radix drawn into the page buffer, and drawn
// and made a PNG picture as a headless run shows it; the files an interactive
// run keeps beside the page (the 4:3 square-pixel PNG, the plotter's wheel as
// SVG); the dynamic quadrant's house positions for comparison. As whole
// processes: a headless run to the wheel with its PNG beside one to the first
// screen, the wheel being the first of its run (the console font read then).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_process.h"
#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "graphics/primitives.h"
#include "graphics/wheel.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics/font.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "state/config_files.h"
#include "state/name_tables.h"

namespace {

// Ivan Ivanov's radix (Berlin, 12 April 1919, 14:30) with its aspects.
struct Bench : orbi::bench::BenchSession {
    Bench() {
        orbi::test::enter_ivanov(st, 0);
        compute_radix();
    }

    // The wheel drawn as "g" draws it, up to the print question.
    orbi::GraphicsPage& draw(orbi::GraphicsPage& page) {
        orbi::begin_page(s.con, s.dir, page);
        orbi::gfx::Canvas c;
        c.session = &s;
        c.page = &page;
        c.card = page.card();
        c.frame = orbi::gfx::screen_frame(page.mode(), 1, 1);
        page.set_window(-c.frame.X, -10, c.frame.X, 10);
        page.set_foreground(8);
        page.set_background(14);
        orbi::gfx::draw_wheel_on(s, c, 0);
        orbi::end_page(s.con, page);
        return page;
    }
};

void BM_wheel_into_page(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        orbi::GraphicsPage page(3);
        benchmark::DoNotOptimize(b.draw(page).version());
    }
}
BENCHMARK(BM_wheel_into_page)->Unit(benchmark::kMillisecond);

void BM_wheel_and_png(benchmark::State& state) {
    Bench b;
    std::string error;
    for (auto _ : state) {
        orbi::GraphicsPage page(3);
        std::string png = orbi::encode_png(b.draw(page), error);
        benchmark::DoNotOptimize(png.data());
        state.counters["png_bytes"] = double(png.size());
    }
}
BENCHMARK(BM_wheel_and_png)->Unit(benchmark::kMillisecond);

// PAGE.PNG: the drawn page at 1280 x 960 in square pixels.
void BM_page_square_png(benchmark::State& state) {
    Bench b;
    orbi::GraphicsPage page(3);
    b.draw(page);
    std::string error;
    for (auto _ : state) {
        std::string png = orbi::encode_square_png(page, error);
        benchmark::DoNotOptimize(png.data());
        state.counters["png_bytes"] = double(png.size());
    }
}
BENCHMARK(BM_page_square_png)->Unit(benchmark::kMillisecond);

// PAGE.svg: the plotter's drawing of the same wheel, made an SVG picture.
void BM_page_wheel_svg(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        std::string svg = orbi::wheel_svg(b.s);
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(BM_page_wheel_svg)->Unit(benchmark::kMillisecond);

// The console font of the first wheel of a run, read and decoded.
void BM_console_font_decode(benchmark::State& state) {
    for (auto _ : state) {
        orbi::Font font;
        std::string error;
        benchmark::DoNotOptimize(
            orbi::load_psf_font("/usr/share/consolefonts/CyrSlav-VGA16.psf.gz", font, error));
        benchmark::DoNotOptimize(font.covered);
    }
}
BENCHMARK(BM_console_font_decode)->Unit(benchmark::kMicrosecond);

// Both runs in turn in one loop; first_wheel_ms is what the wheel adds.
void BM_ProcessFirstWheel(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir / "pictures");
    { std::ofstream(dir / "empty.keys"); }
    std::ofstream(dir / "wheel.keys")
        << "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
           "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn1<Enter>g";
    const std::string data = dir.string(), pictures = (dir / "pictures").string();
    const std::string program = orbi::bench::program_path();
    setenv("ORBIMETER_ATLAS", "none", 1);  // Berlin typed with its values, without the atlas's list
    orbi::bench::run_process({program, "--keys", (dir / "empty.keys").string(), "--dir", data});
    double screen_s = 0, wheel_s = 0;
    for (auto _ : state) {
        screen_s +=
            orbi::bench::run_process({program, "--keys", (dir / "empty.keys").string(), "--dir", data});
        wheel_s += orbi::bench::run_process(
            {program, "--keys", (dir / "wheel.keys").string(), "--dir", data, "--pictures", pictures});
    }
    const double n = double(state.iterations());
    state.counters["first_screen_ms"] = screen_s / n * 1e3;
    state.counters["first_wheel_ms"] = (wheel_s - screen_s) / n * 1e3;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessFirstWheel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
