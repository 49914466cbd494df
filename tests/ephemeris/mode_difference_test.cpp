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
    const char* names[] = {"Sun",    "Moon",    "Mercury", "Venus",     "Mars", "Jupiter",  "Saturn",
                           "Uranus", "Neptune", "Pluto",   "true node", "",     "mean node"};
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
    std::printf("%-10s %14s %12s %16s %14s\n", "body", "worst lon \"", "year", "1900-2000 \"",
                "worst lat \"");
    for (int b = 0; b <= 12; ++b) {
        if (b == astro::B_GALACTIC_CENTRE) continue;
        const astro::CalendarDate d = astro::julian_day_to_date(when[b]);
        std::printf("%-10s %14.1f %12d %16.1f %14.1f\n", names[b], worst_lon[b], d.year, worst_inside[b],
                    worst_lat[b]);
    }
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// The classic chart against the precise one for the same civil moment (each
// with its own Delta T) over one year: the worst of the Sun and Moon and the
// worst of the planets Mercury to Pluto, in arc minutes, on a grid of `step` days.
struct YearWorst {
    double luminaries = 0, planets = 0;
};
YearWorst worst_of_year(int year, double step) {
    Ephemeris& classic = ephemeris_of(EphemerisKind::Classic);
    Ephemeris& precise = ephemeris_of(EphemerisKind::Precise);
    YearWorst w;
    const double first = astro::day_number(1, 1, year), last = astro::day_number(1, 1, year + 1);
    for (double jd = first; jd < last; jd += step) {
        const astro::JulianDay m = astro::julian_day_from_ut(1, 1, year, (jd - first) * 24);
        astro::BodyPositions c, p;
        classic.positions(m.t_cent, astro::EphMode::All, c);
        precise.positions(precise.moment(m).t_cent, astro::EphMode::All, p);
        for (int b = astro::B_SUN; b <= astro::B_PLUTO; ++b) {
            const double d = std::fabs(test::angle_diff(c.body[b].lon, p.body[b].lon)) * 60;
            double& worst = b <= astro::B_MOON ? w.luminaries : w.planets;
            worst = std::fmax(worst, d);
        }
    }
    return w;
}

// Year by year, 1700-2150: the table the classic years were read from.
TEST(ModeDifference, DISABLED_ClassicChartByYear) {
    std::printf("%6s %12s %12s\n", "year", "Sun/Moon '", "planets '");
    for (int year = 1700; year <= 2150; ++year) {
        const YearWorst w = worst_of_year(year, 1.3);
        std::printf("%6d %12.2f %12.2f\n", year, w.luminaries, w.planets);
    }
}

// The classic years are those in which the theory holds 1' for the Sun and
// Moon and 5' for the planets; the year before and the year after do not.
TEST(ModeDifference, ClassicYearsHoldTheirTolerance) {
    for (int year = CLASSIC_FIRST_YEAR; year <= CLASSIC_LAST_YEAR; ++year) {
        const YearWorst w = worst_of_year(year, 2.9);
        EXPECT_LE(w.luminaries, 1) << year;
        EXPECT_LE(w.planets, 5) << year;
    }
    for (int year : {CLASSIC_FIRST_YEAR - 1, CLASSIC_LAST_YEAR + 1}) {
        const YearWorst w = worst_of_year(year, 2.9);
        EXPECT_TRUE(w.luminaries > 1 || w.planets > 5) << year;
    }
}

}  // namespace
}  // namespace orbi
