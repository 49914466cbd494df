// A graphics page made into pictures: the PNG of a page (what every page
// writes, to the data directory or the pictures directory) and the sixel
// picture of a page scaled to a terminal window.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/graphics/drawing_string.h"
#include "platform/graphics/page.h"
#include "platform/graphics/picture.h"

namespace {

// A page that looks like a chart: rings, spokes, dashed lines, text.
orbi::GraphicsPage chart_like_page(int code) {
    orbi::GraphicsPage page(code);
    const double X = page.half_width();
    page.set_window(-X, -10, X, 10);
    page.set_foreground(8);
    page.set_background(14);
    const double q = page.pixel_aspect() * 1.2;
    for (double r : {0.82, 5.01, 6.64, 8.36}) page.circle(0, 0, r * 1.2, q);
    for (int i = 0; i < 360; i += 5) {
        double a = i * 3.14159265 / 180;
        page.line_to(-6 * std::cos(a), 5 * std::sin(a), -10 * std::cos(a), 8.3 * std::sin(a), 1 + i % 15,
                     i % 10 ? orbi::STYLE_DASHED : orbi::STYLE_SOLID);
    }
    for (int i = 0; i < 30; ++i) page.line_to(-5 + i * 0.3, -4, 5 - i * 0.2, 4, 2 + i % 3);
    for (int col = 1; col <= 80; ++col) page.draw_cell(1, col, uint8_t('A' + col % 26), 15);
    orbi::DrawState pen;
    orbi::draw_string(page, "C1 S13 BM32,322 M+3,0 M+3,-1 M+4,-1 M+4,-2 M+5,-5 M+2,-2 M+2,-5 M+2,2 M+4,3",
                      pen);
    return page;
}

void BM_PagePng(benchmark::State& state) {
    const orbi::GraphicsPage page = chart_like_page(int(state.range(0)));
    size_t bytes = 0;
    std::string error;
    for (auto _ : state) {
        std::string png = orbi::encode_png(page, error);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PagePng)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PageSixel(benchmark::State& state) {
    const orbi::GraphicsPage page = chart_like_page(3);
    // A terminal of 80 x 25 cells of 10 x 20 pixels: the page at 4:3 below the last row.
    auto [w, h] = orbi::shown_size(800, 480);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string six = orbi::encode_sixel(orbi::scale_page(page, w, h));
        bytes = six.size();
        benchmark::DoNotOptimize(six.data());
    }
    state.counters["sixel_bytes"] = double(bytes);
}
BENCHMARK(BM_PageSixel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
