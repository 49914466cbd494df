// The two ephemerides side by side: one whole chart in each, and a series of
// Sun-only positions as a solar return search makes them (the Sun's longitude
// stepped back to the radix Sun until it agrees to a millionth of a degree).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "ephemeris/ephemeris.h"
#include "state/name_tables.h"
#include "support/fixture_person.h"

namespace {

using namespace orbi;

EphemerisKind kind_of(const benchmark::State& state) {
    return state.range(0) == 0 ? EphemerisKind::Classic : EphemerisKind::Precise;
}

// The clock time runs through the minutes of an hour, so that no chart is the
// moment before again (the precise library keeps the last moment's places).
void BM_FullChart(benchmark::State& state) {
    ChartState st = bench::fixture_chart(kind_of(state), 1992);
    state.SetLabel(ephemeris_kind_name(st.ephemeris));
    std::string times[60];
    for (int m = 0; m < 60; ++m) times[m] = "14." + std::string(m < 10 ? "0" : "") + std::to_string(m) + "00";
    int minute = 0;
    for (auto _ : state) {
        st.data_text[0][F_TIME] = times[minute];
        minute = (minute + 1) % 60;
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
        benchmark::DoNotOptimize(st.body_lon);
    }
}
BENCHMARK(BM_FullChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A solar return of the radix Sun, searched from a moment 40 days off in the
// year 2026: step = 365.2422 days x (Sun - radix Sun) / 360, repeated.
void BM_SolarReturnSeries(benchmark::State& state) {
    ChartState st = bench::fixture_chart(kind_of(state), 1992);
    state.SetLabel(ephemeris_kind_name(st.ephemeris));
    const double radix_sun = st.body_lon[0][0];
    const double start_jd = st.jd + 34 * 365.2422 + 40;
    double positions = 0, searches = 0;
    for (auto _ : state) {
        st.eph_mode = "s";
        double jd = start_jd;
        for (int pass = 0; pass < 30; ++pass) {
            compute_bodies(st, 0, (jd - 2415020) / 36525);
            ++positions;
            double d = st.body_lon[0][0] - radix_sun;
            d -= 360 * std::floor(d / 360);
            if (d > 180) d -= 360;
            if (std::fabs(d) < 1e-6) break;
            jd -= 365.2422 * d / 360;
        }
        st.eph_mode = "n";
        ++searches;
        benchmark::DoNotOptimize(jd);
    }
    state.counters["positions_per_search"] = positions / searches;
}
BENCHMARK(BM_SolarReturnSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
