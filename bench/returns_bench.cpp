// Speed of the charts against another moment: each return search from its
// pre-filled starting date (the corrections it takes, the compute_bodies calls
// and heap allocations of one search), each whole return chart, a transit
// chart and a solar-arc chart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "chart/chart_compute.h"
#include "chart/time_charts.h"
#include "shell/return_charts.h"
#include "shell/time_charts.h"
#include "state/config_files.h"
#include "state/name_tables.h"

namespace {

bool counting = false;
std::uint64_t heap_calls = 0;

}  // namespace

// Every heap allocation is counted while counting is on.
void* operator new(std::size_t n) {
    if (counting) ++heap_calls;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free gives it back.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace orbi;

void set_data(ChartState& st, int d, const char* date, int day, int month, int year) {
    std::string* t = st.data_text[d];
    t[F_DATE] = date;
    t[F_TIME] = d == 0 ? "14.3000" : "01.0000";
    t[F_SUMMER] = "n";
    t[F_ZONE] = "-01.0000";
    t[F_LAT] = "+52.3105";
    t[F_LON] = "-013.2400";
    st.set_day[d] = int16_t(day);
    st.set_month[d] = int16_t(month);
    st.set_year[d] = int16_t(year);
    st.set_time[d] = d == 0 ? 14.3 : 1;
    st.set_zone[d] = -1;
    st.set_lat[d] = 52.3105;
    st.set_lon[d] = -13.24;
}

// Born 12 April 1992, 14:30 in zone -1 at Berlin; the radix in slots 0 and 2.
ChartState make_state() {
    ChartState st;
    load_name_tables(st);
    st.config[CFG_SECOND_ORBS] = "50";
    st.house_system = 1;
    set_data(st, 0, "12.04. 1992", 12, 4, 1992);
    compute_chart(st, 0, 0);
    copy_slot(st, 2, 0);
    return st;
}

// The pre-filled starting date of each return operation with today 5 March
// 2024: the birthday in the current year for the solar return, today for the
// lunar return, and for the septar chart the birthday in 1996, the year its
// rule gives for 2024 (the fifth period of seven years).
void start_of(ChartState& st, int op) {
    if (op == 14) set_data(st, 2, "12.04. 2024", 12, 4, 2024);
    if (op == 15) set_data(st, 2, "05.03. 2024", 5, 3, 2024);
    if (op == 16) set_data(st, 2, "12.04. 1996", 12, 4, 1996);
    st.title = op == 14 ? "Solar" : op == 15 ? "Lunar" : "Septar";
}

struct Kind {
    int body;
    double period;
    const char* mode;
    double lead;
};
Kind kind_of(int op) {
    if (op == 15) return {1, 27.32, "l", 0};
    return {0, 365.25, "s", 2};
}

ReturnSearch one_search(ChartState& st, int op) {
    const Kind k = kind_of(op);
    st.eph_mode = k.mode;
    compute_julian_day(st, 2);
    const ReturnSearch r = search_return(st, k.body, k.period, st.body_lon[k.body][2], k.lead);
    st.eph_mode = "n";
    return r;
}

void BM_ReturnSearch(benchmark::State& state) {
    const int op = int(state.range(0));
    ChartState st = make_state();
    start_of(st, op);
    heap_calls = 0;
    counting = true;
    const ReturnSearch counted = one_search(st, op);
    counting = false;
    for (auto _ : state) {
        ReturnSearch r = one_search(st, op);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(op == 14 ? "solar" : op == 15 ? "lunar" : "septar");
    state.counters["steps"] = counted.steps;
    // The first position, then one for each correction.
    state.counters["compute_bodies_calls"] = counted.steps + 1;
    state.counters["found"] = counted.found;
    state.counters["heap_allocs"] = double(heap_calls);
}
BENCHMARK(BM_ReturnSearch)->DenseRange(14, 16);

// The whole return chart: search, full chart at the reference place, aspects,
// dynamic calculation, the found moment written into data set 2.
void BM_ReturnChart(benchmark::State& state) {
    const int op = int(state.range(0));
    ChartState st = make_state();
    const Kind k = kind_of(op);
    for (auto _ : state) {
        start_of(st, op);
        ReturnSearch r = cast_return(st, op, st.body_lon[k.body][2]);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(op == 14 ? "solar" : op == 15 ? "lunar" : "septar");
}
BENCHMARK(BM_ReturnChart)->DenseRange(14, 16);

void BM_TransitChart(benchmark::State& state) {
    ChartState st = make_state();
    for (auto _ : state) {
        set_data(st, 2, "05.03. 2024", 5, 3, 2024);
        cast_transits(st);
        benchmark::DoNotOptimize(st.aspect_kind);
    }
}
BENCHMARK(BM_TransitChart);

void BM_SolarArcChart(benchmark::State& state) {
    ChartState st = make_state();
    compute_julian_day(st, 0);
    const double birth = st.jd;
    const double years = 31.9;
    for (auto _ : state) {
        copy_slot(st, 0, 2);  // the radix back, as each operation starts
        cast_solar_arcs(st, birth, years);
        benchmark::DoNotOptimize(st.body_lon);
    }
}
BENCHMARK(BM_SolarArcChart);

}  // namespace

BENCHMARK_MAIN();
