// Time of one house computation per system, over a day of meridians at a
// middle latitude. The computation works on the stack only.
#include <benchmark/benchmark.h>

#include "astro/angles.h"
#include "astro/houses.h"

using namespace orbi::astro;

// One system (the benchmark's argument) at latitude `lat_deg`, the meridian
// moving on by 0.0137 radians each pass.
static void houses_over_a_day(benchmark::State& state, double lat_deg) {
    const int system = int(state.range(0));
    const double eps = to_radians(23.44), lat = to_radians(lat_deg);
    double ramc = 0;
    for (auto _ : state) {
        Houses h = compute_houses(ramc, eps, lat, system);
        benchmark::DoNotOptimize(h);
        ramc += 0.0137;
        if (ramc >= 2 * PI) ramc -= 2 * PI;
    }
    state.SetLabel(house_system_name(system));
}

static void BM_Houses(benchmark::State& state) { houses_over_a_day(state, 48.1); }
BENCHMARK(BM_Houses)->DenseRange(1, 9);

// Beyond the polar circle, where Koch and Placidus fall back for part of the day.
static void BM_HousesPolar(benchmark::State& state) { houses_over_a_day(state, 72); }
BENCHMARK(BM_HousesPolar)->Arg(KOCH)->Arg(PLACIDUS);

BENCHMARK_MAIN();
