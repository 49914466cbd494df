// Time of one house computation per system, over a day of meridians at a
// middle latitude. The computation works on the stack only.
#include <benchmark/benchmark.h>

#include "astro/angles.h"
#include "astro/houses.h"

using namespace orbi::astro;

static void BM_Houses(benchmark::State& state) {
    const int system = int(state.range(0));
    const double eps = to_radians(23.44), lat = to_radians(48.1);
    double ramc = 0;
    for (auto _ : state) {
        Houses h = compute_houses(ramc, eps, lat, system);
        benchmark::DoNotOptimize(h);
        ramc += 0.0137;
        if (ramc >= 2 * PI) ramc -= 2 * PI;
    }
    state.SetLabel(house_system_name(system));
}
BENCHMARK(BM_Houses)->DenseRange(1, 9);

// Beyond the polar circle, where Koch and Placidus fall back for part of the day.
static void BM_HousesPolar(benchmark::State& state) {
    const int system = int(state.range(0));
    const double eps = to_radians(23.44), lat = to_radians(72);
    double ramc = 0;
    for (auto _ : state) {
        Houses h = compute_houses(ramc, eps, lat, system);
        benchmark::DoNotOptimize(h);
        ramc += 0.0137;
        if (ramc >= 2 * PI) ramc -= 2 * PI;
    }
    state.SetLabel(house_system_name(system));
}
BENCHMARK(BM_HousesPolar)->Arg(KOCH)->Arg(PLACIDUS);

BENCHMARK_MAIN();
