// Speed of a plot: the plot file of one radix wheel written (set-up, wheel,
// text page, end of the sheet) in memory, and that file drawn as an SVG picture.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "graphics/hpgl_plot.h"
#include "graphics/wheel.h"
#include "graphics/wheel_plotter.h"
#include "paper/plot_svg.h"
#include "state/config_files.h"
#include "state/name_tables.h"

namespace {

// Ivan Ivanov's radix (Berlin, 12 April 1919, 14:30) with its aspects, for the plotter.
struct Radix : orbi::bench::BenchSession {
    Radix() {
        orbi::test::enter_ivanov(st, 0);
        compute_radix();
        st.to_plotter = 1;
    }

    // The plot file's text, as "p" writes it before it is kept or sent.
    std::string plot() {
        orbi::gfx::PlotterConfig pc = orbi::gfx::plotter_config(st);
        orbi::gfx::Sheet sheet;
        orbi::gfx::sheet_for(pc, sheet);
        orbi::gfx::PlotFile file(pc, sheet, false);
        file.setup(st.operation);
        orbi::gfx::WheelPlotter out(st, file);
        orbi::draw_wheel(s, &out);
        return file.text();
    }
};

void BM_plot_file_of_a_wheel(benchmark::State& state) {
    Radix r;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = r.plot();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_plot_file_of_a_wheel)->Unit(benchmark::kMillisecond);

void BM_plot_of_a_wheel_to_svg(benchmark::State& state) {
    Radix r;
    const std::string text = r.plot();
    for (auto _ : state) {
        orbi::PlotPicture picture = orbi::plot_to_svg(text);
        benchmark::DoNotOptimize(picture.svg.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_plot_of_a_wheel_to_svg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
