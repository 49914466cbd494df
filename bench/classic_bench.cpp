// The classic positions of a whole chart over moments spread across 200 years
// (1900-2100), set beside their trigonometric floor and beside the precise
// library's own analytical theory (its Moshier positions of the same bodies at
// the same moments), like with like: positions against positions, and
// positions with their daily motions (ours by difference, as a chart takes
// them) against the library's with its speeds, all in one loop. Counters:
// calls, the trigonometric calls of one chart; floor_us, that many sines of
// varying arguments; ratio_to_floor; and for both pairs the times and how
// many times faster the classic chart is.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "astro/planets.h"
#include "support/trig_count.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Julian centuries from 1900 (JD 2415020), 1000 moments from 1900 to 2100 at
// uneven steps.
std::vector<double> moments() {
    std::vector<double> t;
    for (int k = 0; k < 1000; ++k) t.push_back(2.0 * k / 1000 + 0.000613 * (k % 7));
    return t;
}

constexpr int MOSHIER_BODIES[] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,     SE_JUPITER,
                                  SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_TRUE_NODE};

// The library's Moshier positions of the chart's bodies at t, with `flags` (speeds or not).
double moshier_chart(double t, int32_t flags) {
    double xx[6] = {0};
    char err[256];
    for (int b : MOSHIER_BODIES) swe_calc(2415020.0 + 36525 * t, b, SEFLG_MOSEPH | flags, xx, err);
    return xx[0];
}

void BM_ClassicChartOver200Years(benchmark::State& state) {
    using namespace orbi::astro;
    const std::vector<double> t = moments();
    BodyPositions p{};
    double motion[BODY_COUNT] = {0};
    compute_positions(t[0], EphMode::All, p);  // the tables made once, before the count
    orbi::test::trig_calls = 0;
    orbi::test::trig_counting = true;
    compute_positions(t[0], EphMode::All, p);
    orbi::test::trig_counting = false;
    const auto calls = orbi::test::trig_calls;
    double classic_s = 0, classic_speeds_s = 0, floor_s = 0, moshier_s = 0, moshier_speeds_s = 0, sink = 0,
           x = 0.1;
    size_t k = 0;
    for (auto _ : state) {
        const double moment = t[k++ % t.size()];
        auto start = Clock::now();
        compute_positions(moment, EphMode::All, p);
        benchmark::DoNotOptimize(p.body[1].lon);
        classic_s += seconds_since(start);

        start = Clock::now();
        compute_positions(moment, EphMode::All, p);
        motions_by_difference(moment, motion);
        benchmark::DoNotOptimize(p.body[1].lon);
        benchmark::DoNotOptimize(motion[1]);
        classic_speeds_s += seconds_since(start);

        start = Clock::now();
        for (uint64_t n = 0; n < calls; ++n) {
            sink += std::sin(x);
            x += 0.7;
            if (x > 6.3) x -= 6.2;
        }
        benchmark::DoNotOptimize(sink);
        floor_s += seconds_since(start);

        start = Clock::now();
        benchmark::DoNotOptimize(moshier_chart(moment, 0));
        moshier_s += seconds_since(start);

        start = Clock::now();
        benchmark::DoNotOptimize(moshier_chart(moment, SEFLG_SPEED));
        moshier_speeds_s += seconds_since(start);
    }
    const double n = double(state.iterations());
    state.counters["calls"] = double(calls);
    state.counters["classic_us"] = classic_s / n * 1e6;
    state.counters["floor_us"] = floor_s / n * 1e6;
    state.counters["ratio_to_floor"] = floor_s > 0 ? classic_s / floor_s : 0;
    state.counters["moshier_us"] = moshier_s / n * 1e6;
    state.counters["faster_than_moshier"] = classic_s > 0 ? moshier_s / classic_s : 0;
    state.counters["classic_speeds_us"] = classic_speeds_s / n * 1e6;
    state.counters["moshier_speeds_us"] = moshier_speeds_s / n * 1e6;
    state.counters["faster_with_speeds"] = classic_speeds_s > 0 ? moshier_speeds_s / classic_speeds_s : 0;
}
BENCHMARK(BM_ClassicChartOver200Years)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
