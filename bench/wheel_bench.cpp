// Speed of the chart wheel: one radix drawn into the page buffer, and drawn
// and made a PNG picture as a headless run shows it; the files an interactive
// run keeps beside the page (the 4:3 square-pixel PNG, the plotter's wheel as
// SVG); the dynamic quadrant's house positions for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_session.h"
#include "graphics/primitives.h"
#include "graphics/wheel.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "shell/chart_compute.h"
#include "shell/orbs.h"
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
        orbi::begin_page(s, page);
        orbi::gfx::Canvas c;
        c.session = &s;
        c.page = &page;
        c.card = page.card();
        c.frame = orbi::gfx::screen_frame(page.mode(), 1, 1);
        page.set_window(-c.frame.X, -10, c.frame.X, 10);
        page.set_foreground(8);
        page.set_background(14);
        orbi::gfx::draw_wheel_on(s, c, 0);
        orbi::end_page(s, page);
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
    for (auto _ : state) {
        orbi::GraphicsPage page(3);
        std::string png = orbi::encode_png(b.draw(page));
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_wheel_and_png)->Unit(benchmark::kMillisecond);

// PAGE.PNG: the drawn page at 1280 x 960 in square pixels.
void BM_page_square_png(benchmark::State& state) {
    Bench b;
    orbi::GraphicsPage page(3);
    b.draw(page);
    for (auto _ : state) {
        std::string png = orbi::encode_square_png(page);
        benchmark::DoNotOptimize(png.data());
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

}  // namespace

BENCHMARK_MAIN();
