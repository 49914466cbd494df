// Speed of the chart pages of the task menu: each page drawn from the chart
// state into the console's cell buffer, with no key wait.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/cross_pages.h"
#include "shell/grid_page.h"
#include "shell/half_sums.h"
#include "shell/position_pages.h"
#include "state/name_tables.h"

using namespace orbi;

namespace {

// Anna Mueller's radix (Berlin, 12 April 1992, 14:30) in slot 0.
struct Bench : bench::BenchSession {
    Bench() {
        st.chart_label = "Chart1";
        test::enter_mueller(st, 0, 12, 4, 1992);
        compute_radix();
    }
};

void BM_PositionPage(benchmark::State& state) {
    Bench b;
    EquatorialTable table;
    for (auto _ : state) {
        draw_position_page(b.s, 0, table);
        benchmark::DoNotOptimize(b.con.cell(8, 14));
    }
}
BENCHMARK(BM_PositionPage);

void BM_PlanetPage(benchmark::State& state) {
    Bench b;
    for (auto _ : state) draw_planet_page(b.s);
}
BENCHMARK(BM_PlanetPage);

void BM_AspectPage(benchmark::State& state) {
    Bench b;
    for (auto _ : state) draw_aspect_page(b.s);
}
BENCHMARK(BM_AspectPage);

void BM_HalfSumsPage(benchmark::State& state) {
    Bench b;
    for (auto _ : state) draw_half_sums_page(b.s);
}
BENCHMARK(BM_HalfSumsPage);

void BM_CrossesPage(benchmark::State& state) {
    Bench b;
    for (auto _ : state) draw_crosses_page(b.s);
}
BENCHMARK(BM_CrossesPage);

void BM_DynamicPage(benchmark::State& state) {
    Bench b;
    for (auto _ : state) draw_dynamic_page(b.s);
}
BENCHMARK(BM_DynamicPage);

}  // namespace

BENCHMARK_MAIN();
