// Speed of the body positions in each ephemeris mode, and the number of
// trigonometric calls one computation makes (the counter "trig_calls").
#include <benchmark/benchmark.h>

#include "astro/lunar.h"
#include "astro/planets.h"
#include "astro/sun.h"
#include "support/trig_count.h"

using namespace orbi::astro;

namespace {

// Trigonometric calls of one computation in the given mode.
double trig_calls_of(EphMode mode) {
    BodyPositions p;
    compute_positions(0.93, mode, p);  // the tables made once, before the count
    orbi::test::trig_calls = 0;
    orbi::test::trig_counting = true;
    compute_positions(0.93, mode, p);
    orbi::test::trig_counting = false;
    return double(orbi::test::trig_calls);
}

void positions(benchmark::State& state, EphMode mode) {
    BodyPositions p;
    double t = 0.9;
    for (auto _ : state) {
        compute_positions(t, mode, p);
        benchmark::DoNotOptimize(p);
        t += 1e-6;  // a new moment each time, as in a return search
    }
    state.counters["trig_calls"] = trig_calls_of(mode);
}

void BM_AllBodies(benchmark::State& state) { positions(state, EphMode::All); }
void BM_SunOnly(benchmark::State& state) { positions(state, EphMode::SunOnly); }
void BM_MoonOnly(benchmark::State& state) { positions(state, EphMode::MoonOnly); }

void BM_LunarStages(benchmark::State& state) {
    double t = 0.9;
    for (auto _ : state) {
        const LunarElements el = lunar_elements(t);
        benchmark::DoNotOptimize(moon_longitude(el));
        benchmark::DoNotOptimize(moon_latitude_node(el));
        t += 1e-6;
    }
}

void BM_Sun(benchmark::State& state) {
    const LunarElements el = lunar_elements(0.93);
    for (auto _ : state) benchmark::DoNotOptimize(sun_place(el));
}

void BM_OnePlanet(benchmark::State& state) {
    const Heliocentric earth = heliocentric(Orbit::Earth, 0.93);
    for (auto _ : state) benchmark::DoNotOptimize(geocentric(heliocentric(Orbit::Jupiter, 0.93), earth, 0));
}

}  // namespace

BENCHMARK(BM_AllBodies);
BENCHMARK(BM_SunOnly);
BENCHMARK(BM_MoonOnly);
BENCHMARK(BM_LunarStages);
BENCHMARK(BM_Sun);
BENCHMARK(BM_OnePlanet);

BENCHMARK_MAIN();
