// Speed of the chart computation: the bodies in each ephemeris mode, each house
// system, the aspects, the dynamic calculation and one whole chart; the cost of
// one sine on this machine; how many trigonometric calls a whole chart makes;
// and how many heap allocations it makes (none are expected).
//
// The trigonometric calls are counted by interposition (support/trig_count.h).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "astro/houses.h"
#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "state/name_tables.h"
#include "support/fixture_person.h"
#include "support/trig_count.h"

namespace {

bool counting = false;  // the heap allocations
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

// The full chart as an operation computes it: the sequence, then the aspects.
void full_chart(ChartState& st) {
    compute_chart(st, 0, 0);
    clear_aspects(st);
    compute_aspects(st, 0);
}

void BM_ComputeBodies(benchmark::State& state) {
    static const char* MODES[] = {"n", "s", "l"};
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1992);
    st.eph_mode = MODES[state.range(0)];
    state.SetLabel(std::string("eph_mode ") + MODES[state.range(0)]);
    double t = st.t_cent;
    for (auto _ : state) {
        compute_bodies(st, 0, t);
        benchmark::DoNotOptimize(st.body_lon);
        t += 1e-9;
    }
}
BENCHMARK(BM_ComputeBodies)->DenseRange(0, 2);

void BM_HousesFromRamc(benchmark::State& state) {
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1992, static_cast<int>(state.range(0)));
    state.SetLabel(astro::house_system_name(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        houses_from_ramc(st, 0);
        benchmark::DoNotOptimize(st.house_cusp);
        st.ramc += 1e-9;
    }
}
BENCHMARK(BM_HousesFromRamc)->DenseRange(1, 9);

void BM_ComputeAspects(benchmark::State& state) {
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1992);
    for (auto _ : state) {
        clear_aspects(st);
        compute_aspects(st, 0);
        benchmark::DoNotOptimize(st.aspect_kind);
    }
}
BENCHMARK(BM_ComputeAspects);

void BM_DynamicCalculation(benchmark::State& state) {
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1992);
    for (auto _ : state) {
        dynamic_calculation(st, 0);
        benchmark::DoNotOptimize(st.dyn_houses);
    }
}
BENCHMARK(BM_DynamicCalculation);

void BM_FullChart(benchmark::State& state) {
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1992);
    // One counted chart before the timing: trigonometric calls and allocations.
    orbi::test::trig_calls = heap_calls = 0;
    orbi::test::trig_counting = counting = true;
    full_chart(st);
    orbi::test::trig_counting = counting = false;
    for (auto _ : state) {
        full_chart(st);
        benchmark::DoNotOptimize(st.body_lon);
    }
    state.counters["trig_calls"] = static_cast<double>(orbi::test::trig_calls);
    state.counters["heap_allocs"] = static_cast<double>(heap_calls);
}
BENCHMARK(BM_FullChart);

// One sine of a varying argument in the range the charts use, through the same
// entry the computation calls (the counting one of this program).
void BM_Sin(benchmark::State& state) {
    double x = 0.1, sum = 0;
    for (auto _ : state) {
        sum += std::sin(x);
        x += 0.7;
        if (x > 6.3) x -= 6.2;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Sin);

// The same sine straight from the library, without the counting entry in between.
void BM_SinDirect(benchmark::State& state) {
    const auto direct_sin = orbi::test::trig_count_detail::real_sin();
    double x = 0.1, sum = 0;
    for (auto _ : state) {
        sum += direct_sin(x);
        x += 0.7;
        if (x > 6.3) x -= 6.2;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SinDirect);

}  // namespace

BENCHMARK_MAIN();
