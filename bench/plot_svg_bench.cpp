// Time to draw a plot file of wheel size as SVG: rings, 360 degree marks,
// twelve spokes, ten glyphs and a text page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "paper/plot_svg.h"

// Builds HP-GL text in memory, with no chart computed, and times only its conversion to SVG. The
// text is made once before the loop, so string building stays out of the measurement. Throughput
// is counted in bytes of plot text read, not of SVG written.
static std::string wheel_sized_plot() {
    const std::string etx = "\x03";
    // DT makes ETX the label terminator; the LB texts further down rely on it to end.
    std::string p = "PS4;IN;PS3;DT" + etx +
                    ";\r\nIP8063,72,\r\n72,8063;\r\nIW;SP1;\r\nSC-10,10,-10,10;\r\nSR-.75,1.5;\r\n";
    p += "PU;PA0,0;\r\nPD;PU;\r\n";
    for (double r : {10.18, 9.0, 8.3, 7.5, 4.0}) p += "CI" + std::to_string(r) + ",2;\r\n";
    char buf[160];
    // IP puts P1 at the right, so user x grows leftwards and the negated cosine sets degree 0 on
    // the right. Marks start at radius 9.0: degree 10 runs inward to 8.9, degree 11 outward to
    // 9.1.
    for (int d = 0; d < 360; ++d) {
        double a = d * 3.14159265 / 180, r2 = d % 5 == 0 ? 8.9 : 9.1;
        std::snprintf(buf, sizeof buf, "PA%.4f,%.4f;PD;PA%.4f,%.4f;\r\nPU;\r\n\r\n", -9.0 * std::cos(a),
                      9.0 * std::sin(a), -r2 * std::cos(a), r2 * std::sin(a));
        p += buf;
    }
    p += "SR-.375,.75;\r\nDI0,1;\r\n";
    for (int i = 0; i < 10; ++i) {
        std::snprintf(buf, sizeof buf, "SP%d;\r\nPA%.4f,%.4f;\r\n", 1 + i % 6, -6.5 * std::cos(i * 0.6),
                      6.5 * std::sin(i * 0.6));
        p += buf;
        // In UC, 99 lowers the pen and -99 lifts it.
        p += "UC-99, 0,-20,99, 0,19,-3,0,-6,1,-3,6,0,6,3,6,6,2,6,0,6,-2,3,-6,0,-6,-3,-6,-6,-1,-3,0,-99, "
             "-9,-9,99, 18,0;\r\n";
    }
    p += "IP0,0,11402,8135;IW;SC0,26,0,64;DI0,1;SR.75,1.5;CS33;CA33;\r\n";
    for (int row = 0; row < 20; ++row)
        p += "PA2," + std::to_string(row) + ";LBMax Mustermann 12.04. 1992" + etx + ";\r\n";
    p += "PA0,0;SP0;DF;\r\n\r\n";
    return p;
}

static void BM_PlotToSvg(benchmark::State& state) {
    const std::string plot = wheel_sized_plot();
    for (auto _ : state) {
        orbi::PlotPicture picture = orbi::plot_to_svg(plot);
        benchmark::DoNotOptimize(picture.svg.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plot.size()));
}
BENCHMARK(BM_PlotToSvg);

BENCHMARK_MAIN();
