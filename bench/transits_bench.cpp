// Speed and truth of the transit calendar: a year of transits (ten bodies to
// thirteen radix points, seven kinds) against 365 whole charts in each
// ephemeris mode, against a brute-force scan of every hour, and its moments
// against a bisection on the same positions, and 100 years against one as
// whole processes, with the peak memory of 100 years with the Moon. The ratios are printed after the
// benchmarks, from one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "astro/calendar.h"
#include "astro/root_finding.h"
#include "bench_process.h"
#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "chart/transit_calendar.h"
#include "state/name_tables.h"
#include "support/fixture_person.h"

namespace {

using namespace orbi;

const double FROM = astro::day_number(1, 1, 2025), TO = astro::day_number(1, 1, 2026);

std::vector<CalendarEvent> year(ChartState& st) {
    CalendarRequest r;
    r.from_jd = FROM;
    r.to_jd = TO;
    return transit_calendar(ephemeris_of(st.ephemeris), radix_points(st), st.orb_table, r);
}

// The baseline: every hour of the year all bodies, and a sign change of the
// angle to each target between two hours taken as an event.
size_t hourly_scan(ChartState& st) {
    Ephemeris& eph = ephemeris_of(st.ephemeris);
    const RadixPoints p = radix_points(st);
    astro::BodyPositions now, before;
    size_t events = 0;
    const int hours = int((TO - FROM) * 24);
    for (int h = 0; h <= hours; ++h) {
        eph.positions(ephemeris_time_of(eph, FROM + h / 24.0), astro::EphMode::All, now);
        if (h > 0) {
            for (int b : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                for (double point : p)
                    for (int k = 0; k < 7; ++k)
                        for (int side : {1, -1}) {
                            const double target = point + side * 30.0 * k;
                            const double f0 = astro::wrapped_difference(before.body[b].lon, target);
                            const double f1 = astro::wrapped_difference(now.body[b].lon, target);
                            if ((f0 < 0) != (f1 < 0) && std::fabs(f0 - f1) < 90) ++events;
                        }
        }
        before = now;
    }
    return events;
}

void BM_TransitYear(benchmark::State& state) {
    ChartState st =
        bench::fixture_chart(state.range(0) == 0 ? EphemerisKind::Classic : EphemerisKind::Precise, 1970);
    state.SetLabel(state.range(0) == 0 ? "classic" : "precise");
    for (auto _ : state) benchmark::DoNotOptimize(year(st));
}
BENCHMARK(BM_TransitYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_365Charts(benchmark::State& state) {
    ChartState st =
        bench::fixture_chart(state.range(0) == 0 ? EphemerisKind::Classic : EphemerisKind::Precise, 1970);
    state.SetLabel(state.range(0) == 0 ? "classic" : "precise");
    for (auto _ : state) bench::charts_of_year(st, FROM);
}
BENCHMARK(BM_365Charts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HourlyScan(benchmark::State& state) {
    ChartState st = bench::fixture_chart(EphemerisKind::Classic, 1970);
    for (auto _ : state) benchmark::DoNotOptimize(hourly_scan(st));
}
BENCHMARK(BM_HourlyScan)->Unit(benchmark::kMillisecond);

// 100 years of precise transits against one year, as whole processes of
// `orbimeter transits` run in turn, round after round: the median of the
// rounds' ratios (at most 15 on a machine of 15 cores).
void BM_HundredYearsAgainstOne(benchmark::State& state) {
    const auto run = [](const char* to) {
        return bench::run_process({bench::program_path(), "transits", "--date", "12.04.1992", "--time",
                                   "14.3000", "--zone", "-1.0000", "--lat", "52.3105", "--lon", "-13.2400",
                                   "--ephemeris", "precise", "--from", "01.01.2000", "--to", to});
    };
    std::vector<double> one, hundred, ratio;
    for (auto _ : state) {
        one.push_back(run("01.01.2001"));
        hundred.push_back(run("01.01.2100"));
        ratio.push_back(hundred.back() / one.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["one_year_ms"] = median(one) * 1e3;
    state.counters["hundred_years_ms"] = median(hundred) * 1e3;
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_HundredYearsAgainstOne)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak memory of 100 years of transits with the Moon, classic and
// precise, as a whole process on the threads it chooses: at most 40 MB.
void BM_HundredYearsWithTheMoonPeakMemory(benchmark::State& state) {
    const char* ephemeris = state.range(0) ? "precise" : "classic";
    double peak = 0;
    for (auto _ : state)
        peak = std::max(
            peak, bench::run_measured_process({bench::program_path(), "transits", "--date", "12.04.1992",
                                               "--time", "14.3000", "--zone", "-1.0000", "--lat", "52.3105",
                                               "--lon", "-13.2400", "--ephemeris", ephemeris, "--from",
                                               "01.01.2000", "--to", "01.01.2100", "--moon"})
                      .peak_mb);
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_HundredYearsWithTheMoonPeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The largest difference, minutes, between the calendar's moments of the
// bodies `first`-`last` and a bisection of the same angle on the same
// ephemeris from a bracket of an hour around each.
double bisection_difference(ChartState& st, int first, int last) {
    Ephemeris& eph = ephemeris_of(st.ephemeris);
    const RadixPoints p = radix_points(st);
    double worst = 0;
    for (const CalendarEvent& e : year(st)) {
        if (e.body < first || e.body > last || e.stationary) continue;
        const double point = p[size_t(e.point)], angle = 30.0 * (e.kind - 1);
        const auto lon = [&](double jd) { return eph.body_position(ephemeris_time_of(eph, jd), e.body).lon; };
        // The side of the point the aspect lies on, from the moment found.
        const double side = astro::wrapped_difference(lon(e.jd), point) < 0 ? -1 : 1;
        const double target = point + side * angle;
        const auto f = [&](double jd) { return astro::wrapped_difference(lon(jd), target); };
        double a = e.jd - 0.5 / 24, b = e.jd + 0.5 / 24;
        if ((f(a) < 0) == (f(b) < 0)) continue;  // a pair of roots within the hour: no bracket
        for (int i = 0; i < 60; ++i) {
            const double m = 0.5 * (a + b);
            if ((f(m) < 0) == (f(a) < 0))
                a = m;
            else
                b = m;
        }
        worst = std::max(worst, std::fabs(0.5 * (a + b) - e.jd) * 1440);
    }
    return worst;
}

void print_ratios() {
    ChartState classic = bench::fixture_chart(EphemerisKind::Classic, 1970),
               precise = bench::fixture_chart(EphemerisKind::Precise, 1970);
    const double year_classic = bench::fastest_seconds([&] { benchmark::DoNotOptimize(year(classic)); });
    const double charts_classic = bench::fastest_seconds([&] { bench::charts_of_year(classic, FROM); });
    const double year_precise = bench::fastest_seconds([&] { benchmark::DoNotOptimize(year(precise)); });
    const double charts_precise = bench::fastest_seconds([&] { bench::charts_of_year(precise, FROM); });
    const double scan = bench::fastest_seconds([&] { benchmark::DoNotOptimize(hourly_scan(classic)); });
    std::printf("\ntransit calendar of a year, 10 bodies x 13 points x 7 kinds (%zu events)\n",
                year(classic).size());
    std::printf("  classic: %.2f ms = %.2f x the cost of 365 charts (limit 4)\n", year_classic * 1e3,
                year_classic / charts_classic);
    std::printf("  precise: %.2f ms = %.2f x the cost of 365 precise charts (limit 4)\n", year_precise * 1e3,
                year_precise / charts_precise);
    std::printf("  hourly scan (classic): %.2f ms, the calendar is %.1f x faster (at least 20)\n", scan * 1e3,
                scan / year_classic);
    std::printf("  bisection agreement, Sun-Pluto classic: %.4f minutes at most (limit 1)\n",
                bisection_difference(classic, 0, 9));
    std::printf("  bisection agreement, Jupiter-Pluto precise: %.4f minutes at most (limit 2)\n",
                bisection_difference(precise, 5, 9));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_ratios();
    return 0;
}
