// The worst difference between the classic theory and the precise ephemeris
// for each body over 1900-2100, on a grid of five days: the classic theory's
// error. A table to read, not a test to pass; run it with
//   build/test_ephemeris --gtest_also_run_disabled_tests --gtest_filter='*ModeDifference*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "ephemeris/ephemeris.h"
#include "support/figures.h"

namespace orbi {
namespace {

TEST(ModeDifference, DISABLED_WorstPerBody1900To2100) {
    Ephemeris& classic = ephemeris_of(EphemerisKind::Classic);
    Ephemeris& precise = ephemeris_of(EphemerisKind::Precise);
    const char* names[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn",
                           "Uranus", "Neptune", "Pluto", "true node", "", "mean node"};
    double worst_lon[13] = {}, worst_lat[13] = {}, when[13] = {};
    double worst_inside[13] = {};  // 1900-2000, the span the classic series were fitted to
    const double first = astro::day_number(1, 1, 1900), last = astro::day_number(1, 1, 2100);
    const double end_of_century = astro::day_number(1, 1, 2000);
    for (double jd = first; jd <= last; jd += 5) {
        astro::BodyPositions c, p;
        classic.positions(test::centuries(jd), astro::EphMode::All, c);
        precise.positions(test::centuries(jd), astro::EphMode::All, p);
        for (int b = 0; b <= 12; ++b) {
            if (b == astro::B_GALACTIC_CENTRE) continue;
            const double d = std::fabs(test::angle_diff(c.body[b].lon, p.body[b].lon)) * 3600;
            if (d > worst_lon[b]) worst_lon[b] = d, when[b] = jd;
            if (jd < end_of_century && d > worst_inside[b]) worst_inside[b] = d;
            worst_lat[b] = std::fmax(worst_lat[b], std::fabs(c.body[b].lat - p.body[b].lat) * 3600);
        }
    }
    std::printf("%-10s %14s %12s %16s %14s\n", "body", "worst lon \"", "year", "1900-2000 \"", "worst lat \"");
    for (int b = 0; b <= 12; ++b) {
        if (b == astro::B_GALACTIC_CENTRE) continue;
        const astro::CalendarDate d = astro::julian_day_to_date(when[b]);
        std::printf("%-10s %14.1f %12d %16.1f %14.1f\n", names[b], worst_lon[b], d.year, worst_inside[b], worst_lat[b]);
    }
}

}  // namespace
}  // namespace orbi
