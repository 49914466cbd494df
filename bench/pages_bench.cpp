// Speed of the chart pages of the task menu: each page drawn from the chart
// state into the console's cell buffer, with no key wait.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/console.h"
#include "platform/files.h"
#include "shell/grid_page.h"
#include "shell/chart_compute.h"
#include "shell/cross_pages.h"
#include "shell/half_sums.h"
#include "shell/orbs.h"
#include "shell/position_pages.h"
#include "state/name_tables.h"

using namespace orbi;

namespace {

class NoKeys : public KeySource {
public:
    Key poll(int) override { return ""; }
};

struct Bench {
    NoKeys keys;
    Console con{keys};
    DataDir dir{std::filesystem::temp_directory_path()};
    ChartState st;
    Session s{st, con, dir};
    Bench() {
        load_name_tables(st);
        st.config[3] = "50";
        for (int e = 30; e <= 35; ++e) st.config[size_t(e)] = std::to_string(e == 31 ? 1 : e == 33 ? 7 : 15);
        st.house_labels = "AC  2  3 IC  5  6 DC  8  9 MC 11 12 ";
        st.version_text = "2.1";
        st.title = "Radix";
        st.chart_label = "Chart1";
        std::string* t = st.data_text[0];
        t[F_DATE] = "12.04. 1992";
        t[F_TIME] = "14.3000";
        t[F_SUMMER] = "n";
        t[F_ZONE] = "-01.0000";
        t[F_LAT] = "+52.3105";
        t[F_LON] = "-013.2400";
        st.set_day[0] = 12, st.set_month[0] = 4, st.set_year[0] = 1992;
        st.set_time[0] = 14.3, st.set_zone[0] = -1, st.set_lat[0] = 52.3105, st.set_lon[0] = -13.24;
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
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
