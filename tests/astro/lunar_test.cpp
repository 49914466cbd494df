#include "astro/lunar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "support/figures.h"

using namespace orbi::astro;
using orbi::test::angle_diff;
using orbi::test::centuries;

namespace {

// Checks a figure: finite, and within tol; returns the error.
double check(const char* what, double got, double want, double tol, bool angle = true) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(std::isfinite(got));
    if (!std::isfinite(got)) return INFINITY;
    const double err = std::fabs(angle ? angle_diff(got, want) : got - want);
    EXPECT_LE(err, tol) << "got " << got << " want " << want;
    return err;
}

struct MoonCase {
    const char* moment;
    double t;
    double lon, lon_tol;    // Moon's longitude, degrees
    double lat, lat_tol;    // Moon's latitude, degrees (NAN: no figure)
    double node, node_tol;  // true node, degrees (NAN: no figure)
    double mean_node, mean_node_tol;
};

// Reference moments. 12 April 1992 0 h is JD 2448724.5 (T = 0.922778918...;
// the eight-decimal T 0.92277892 lies 4.6 s later, which moves the Moon by 2.5").
const MoonCase MOON_CASES[] = {
    {"1992-04-12 0h", centuries(2448724.5), 133.162, 0.0005, -3.2292, 0.00005, 273.736, 0.0005, 274.3996,
     0.00005},
    {"2000-01-01 12h", 1.0, 223.315, 0.0005, 5.169, 0.0005, 123.924, 0.0005, NAN, 0},
    {"1900-01-00 12h", 0.0, 265.298, 0.0005, NAN, 0, NAN, 0, 259.1833, 0.00005},
};

}  // namespace

TEST(Lunar, ReferenceMoments) {
    double worst_lon = 0, worst_lat = 0, worst_node = 0;
    for (const MoonCase& c : MOON_CASES) {
        SCOPED_TRACE(c.moment);
        const LunarElements el = lunar_elements(c.t);
        const MoonLatNode ln = moon_latitude_node(el);
        worst_lon = std::max(worst_lon, check("longitude", moon_longitude(el), c.lon, c.lon_tol));
        if (!std::isnan(c.lat))
            worst_lat = std::max(worst_lat, check("latitude", ln.lat, c.lat, c.lat_tol, false));
        if (!std::isnan(c.node))
            worst_node = std::max(worst_node, check("true node", ln.true_node, c.node, c.node_tol));
        if (!std::isnan(c.mean_node)) check("mean node", el.node, c.mean_node, c.mean_node_tol);
    }
    std::printf("worst: longitude %.6f deg, latitude %.6f deg, true node %.6f deg\n", worst_lon, worst_lat,
                worst_node);
}

TEST(Lunar, ShortNutationOfApril1992) {
    const LunarElements el = lunar_elements(centuries(2448724.5));
    EXPECT_NEAR(el.nutation * 3600, 16.3, 0.1);  // arc seconds
}

// Anywhere in its range -1 ... 1 the factor A moves the results from their
// values at A = 0 by less than 2" in the Moon's longitude, 0.1" in its
// latitude and 1" in the true node, and the mean node not at all.
TEST(Lunar, SlowFactorOverItsRange) {
    for (const MoonCase& c : MOON_CASES) {
        const LunarElements mid = lunar_elements(c.t, 0);
        const MoonLatNode ln_mid = moon_latitude_node(mid);
        for (double a : {-1.0, -0.5, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << c.moment << " A=" << a);
            const LunarElements el = lunar_elements(c.t, a);
            const MoonLatNode ln = moon_latitude_node(el);
            EXPECT_LT(std::fabs(angle_diff(moon_longitude(el), moon_longitude(mid))) * 3600, 2.0);
            EXPECT_LT(std::fabs(ln.lat - ln_mid.lat) * 3600, 0.1);
            EXPECT_LT(std::fabs(angle_diff(ln.true_node, ln_mid.true_node)) * 3600, 1.0);
            EXPECT_EQ(el.node, mid.node);
            EXPECT_NE(moon_longitude(el), moon_longitude(mid));  // A does reach the longitude
        }
    }
}

TEST(Lunar, SlowFactorIsASineOfASlowArgument) {
    for (double t = -20; t <= 20; t += 0.25) {
        const double a = lunar_slow_factor(t);
        ASSERT_TRUE(std::isfinite(a));
        EXPECT_LE(std::fabs(a), 1.0);
        // slow: less than 0.004 per year
        EXPECT_LT(std::fabs(lunar_slow_factor(t + 0.01) - a), 0.004);
    }
    EXPECT_NEAR(lunar_slow_factor(0), std::sin(51.2 * PI / 180), 1e-6);
}

// Over twenty centuries either side of 1900 every result is finite, the
// longitudes lie in [0, 360) and the latitude within the lunar inclination.
TEST(Lunar, FiniteAndInRangeOverCenturies) {
    double max_lat = 0;
    for (double t = -10; t <= 10; t += 0.0137) {
        const LunarElements el = lunar_elements(t);
        const double lon = moon_longitude(el);
        const MoonLatNode ln = moon_latitude_node(el);
        ASSERT_TRUE(std::isfinite(lon) && std::isfinite(ln.lat) && std::isfinite(ln.true_node)) << t;
        EXPECT_GE(lon, 0);
        EXPECT_LT(lon, 360);
        EXPECT_GE(ln.true_node, 0);
        EXPECT_LT(ln.true_node, 360);
        EXPECT_GE(el.node, 0);
        EXPECT_LT(el.node, 360);
        max_lat = std::max(max_lat, std::fabs(ln.lat));
    }
    EXPECT_LT(max_lat, 5.35);
    EXPECT_GT(max_lat, 4.9);
}

// The true node swings around the mean node by at most 7089" (1.97 degrees).
TEST(Lunar, TrueNodeStaysNearMeanNode) {
    for (double t = -2; t <= 2; t += 0.0011) {
        const LunarElements el = lunar_elements(t);
        EXPECT_LT(std::fabs(angle_diff(moon_latitude_node(el).true_node, el.node)), 1.97) << t;
    }
}
