// Speed of the chart computation: the bodies in each ephemeris mode, each house
// system, the aspects, the dynamic calculation and one whole chart; the cost of
// one sine on this machine; how many trigonometric calls a whole chart makes;
// and how many heap allocations it makes (none are expected).
//
// The trigonometric calls are counted by interposition: this program defines
// sin, cos, tan, atan, atan2, asin, acos and sincos itself, so every call the
// linked computation makes lands here first, is counted while counting is on,
// and is passed on to the mathematical library found with dlsym(RTLD_NEXT).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench_session.h"
#include "support/fixture_person.h"
#include "astro/houses.h"
#include "astro/trig_tally.h"
#include "shell/orbs.h"
#include "shell/chart_compute.h"
#include "shell/dynamic.h"
#include "state/name_tables.h"

namespace {

bool counting = false;
std::uint64_t trig_calls = 0;
std::uint64_t heap_calls = 0;

template <class F>
F real(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* p = dlsym(RTLD_NEXT, name);
    if (p == nullptr) std::abort();
    return reinterpret_cast<F>(p);
}

using Fn1 = double (*)(double);
using Fn2 = double (*)(double, double);
using FnSinCos = void (*)(double, double*, double*);

// The library's own entries, looked up once before main.
const Fn1 real_sin = real<Fn1>("sin"), real_cos = real<Fn1>("cos"), real_tan = real<Fn1>("tan"),
          real_atan = real<Fn1>("atan"), real_asin = real<Fn1>("asin"), real_acos = real<Fn1>("acos");
const Fn2 real_atan2 = real<Fn2>("atan2");
const FnSinCos real_sincos = real<FnSinCos>("sincos");

#define COUNTED_1(name)                                    \
    extern "C" double name(double x) noexcept {            \
        if (counting) ++trig_calls;                        \
        return real_##name(x);                             \
    }
COUNTED_1(sin)
COUNTED_1(cos)
COUNTED_1(tan)
COUNTED_1(atan)
COUNTED_1(asin)
COUNTED_1(acos)
extern "C" double atan2(double y, double x) noexcept {
    if (counting) ++trig_calls;
    return real_atan2(y, x);
}
// The compiler joins a sine and a cosine of the same argument into one sincos;
// it counts as the two calls it stands for.
extern "C" void sincos(double x, double* s, double* c) noexcept {
    if (counting) trig_calls += 2;
    real_sincos(x, s, c);
}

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
    trig_calls = heap_calls = 0;
    astro::start_trig_tally(true);
    counting = true;
    full_chart(st);
    counting = false;
    const std::uint64_t tally = astro::trig_tally();
    astro::start_trig_tally(false);
    for (auto _ : state) {
        full_chart(st);
        benchmark::DoNotOptimize(st.body_lon);
    }
    state.counters["trig_calls"] = static_cast<double>(trig_calls);
    state.counters["position_tally"] = static_cast<double>(tally);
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
    double x = 0.1, sum = 0;
    for (auto _ : state) {
        sum += real_sin(x);
        x += 0.7;
        if (x > 6.3) x -= 6.2;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SinDirect);

}  // namespace

BENCHMARK_MAIN();
