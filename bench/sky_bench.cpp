// Speed of the sky's own calendar: a year of ingresses, stations, phases and
// (precise) eclipses against 365 whole charts in each ephemeris mode, and the
// same with the Moon's ingresses and the aspects among Mars-Pluto. The ratios
// are printed after the benchmarks, from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "astro/calendar.h"
#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/sky_calendar.h"

namespace {

using namespace orbi;

// Julian days of 0 h: 2460676.5 and 2461041.5, a span of 365 days, which is what makes 365 charts
// a fair yardstick.
const double FROM = astro::day_number(1, 1, 2025), TO = astro::day_number(1, 1, 2026);

// Counts events in the callback and stores none, so the timing holds no cost of keeping them;
// returning the count gives the benchmarks a result to hold on to.
size_t sky_year(EphemerisKind kind, bool everything) {
    SkyRequest r;
    r.from_jd = FROM;
    r.to_jd = TO;
    r.moon = everything;
    // The first of the eight flags stays off; when `everything` is false the request keeps its
    // default aspects.
    if (everything) r.aspects = {false, true, true, true, true, true, true, true};
    size_t events = 0;
    sky_calendar(ephemeris_of(kind), r, [&](const SkyEvent&) { ++events; });
    return events;
}

// Any argument but 0 means Precise, the same test the labels make, so the two must change
// together.
EphemerisKind kind_of(int64_t arg) { return arg == 0 ? EphemerisKind::Classic : EphemerisKind::Precise; }

void BM_SkyYear(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "classic" : "precise");
    for (auto _ : state) benchmark::DoNotOptimize(sky_year(kind_of(state.range(0)), false));
}
BENCHMARK(BM_SkyYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SkyYearMoonAndAspects(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "classic" : "precise");
    for (auto _ : state) benchmark::DoNotOptimize(sky_year(kind_of(state.range(0)), true));
}
BENCHMARK(BM_SkyYearMoonAndAspects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_365Charts(benchmark::State& state) {
    // Built before the loop, so entering the fixture is not timed.
    ChartState st = bench::fixture_chart(kind_of(state.range(0)), 1970);
    state.SetLabel(state.range(0) == 0 ? "classic" : "precise");
    for (auto _ : state) bench::charts_of_year(st, FROM);
}
BENCHMARK(BM_365Charts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void print_ratios() {
    std::printf("\nthe sky's calendar of 2025 against 365 charts of the same ephemeris (limit 1)\n");
    for (EphemerisKind kind : {EphemerisKind::Classic, EphemerisKind::Precise}) {
        ChartState st = bench::fixture_chart(kind, 1970);
        // Measured once per ephemeris and shared by both requests below, so their two ratios have
        // the same denominator.
        const double charts = bench::fastest_seconds([&] { bench::charts_of_year(st, FROM); });
        for (bool everything : {false, true}) {
            const double sky =
                bench::fastest_seconds([&] { benchmark::DoNotOptimize(sky_year(kind, everything)); });
            // The count comes from one more, untimed run. A calendar of 50 ms against charts of
            // 200 ms prints 0.250.
            std::printf("  %s%s: %zu events, %.2f ms = %.3f x 365 charts (%.2f ms)\n",
                        ephemeris_kind_name(kind), everything ? ", with the Moon and the aspects" : "",
                        sky_year(kind, everything), sky * 1e3, sky / charts, charts * 1e3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Takes its own timings, so a benchmark filter on the command line does not leave it out.
    print_ratios();
    return 0;
}
