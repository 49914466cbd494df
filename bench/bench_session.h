#pragma once
// What the benchmarks share: a session over a key source that never waits, a
// temporary data folder, the name tables and the reference configuration, and
// the fixture persons of the tests (tests/support).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "astro/calendar.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "platform/console.h"
#include "platform/files.h"
#include "state/name_tables.h"
#include "state/session.h"
#include "support/fixture_person.h"
#include "support/reference.h"
#include "support/temp_dir.h"

namespace orbi::bench {

// Every key asked for is "x" at once: pages and questions never wait.
class AnyKey : public KeySource {
public:
    Key poll(int) override { return "x"; }
    bool headless() const override { return true; }
};

struct BenchSession {
    AnyKey keys;
    Console con{keys};
    test::TempDir root;
    DataDir dir{root.path()};
    ChartState st;
    Session s{st, con, dir};

    BenchSession() {
        test::load_reference_state(st);
        st.house_labels = "AC  2  3 IC  5  6 DC  8  9 MC 11 12 ";
        st.version_text = "2.1";
        st.title = "Radix";
        st.operation = 1;
    }
    // The chart of data set 0 in slot 0, with its aspects.
    void compute_radix() {
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
    }
};

// The tests' fixture person charted in slot 0 of a fresh state: 12 April of
// `year`, 14:30 in zone -1, 52.31 N, 13.24 E, Koch houses.
inline ChartState fixture_chart(EphemerisKind kind, int year, int system = 1) {
    ChartState st;
    load_name_tables(st);
    st.config[CFG_SECOND_ORBS] = "50";
    st.house_system = static_cast<int16_t>(system);
    st.eph_mode = "n";
    st.ephemeris = kind;
    test::enter_mueller(st, 0, 12, 4, year);
    compute_chart(st, 0, 0);
    return st;
}

// 365 whole charts of the days of the year from `from_jd`, as operation 11
// would compute them, in slot 2 of a copy of `st`.
inline void charts_of_year(const ChartState& st, double from_jd) {
    ChartState day = st;
    for (int d = 0; d < 365; ++d) {
        const astro::CalendarDate c = astro::julian_day_to_date(from_jd + d + 0.5);
        day.set_day[2] = int16_t(c.day);
        day.set_month[2] = int16_t(c.month);
        day.set_year[2] = int16_t(c.year);
        day.data_text[2][F_TIME] = "12.0000";
        day.data_text[2][F_ZONE] = "+00.0000";
        day.set_lat[2] = day.set_lat[0];
        day.set_lon[2] = day.set_lon[0];
        compute_chart(day, 2, 1);
        clear_aspects(day);
        compute_aspects(day, 1);
    }
    benchmark::DoNotOptimize(day.body_lon);
}

// Fastest of several runs of `f`, seconds.
template <class F>
double fastest_seconds(F&& f) {
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace orbi::bench
