/*
 * Checks the path from a moment and a longitude to the sidereal angle, the true obliquity and the
 * ramc, first against a table and then over a grid of longitudes and hours. The inverse step, from
 * a midheaven back to its ramc, is tested at fixed points and by a round trip through the house
 * computation. Functions here mix units: the frame holds radians, while the expected values are
 * degrees and hours.
 */
#include "astro/sidereal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/houses.h"

using namespace orbi::astro;

namespace {

// T of 1 January 2000, 12:00 UT: one century of universal time plus delta_t.
const double T_2000 = julian_day_from_ut(1, 1, 2000, 12).t_cent;

struct Case {
    const char* what;
    double t, ut, lon;     // centuries, hours, degrees west positive
    double r_deg, hours;   // local sidereal angle (degrees), sidereal time (hours)
    double obliquity_deg;  // true obliquity (degrees); 0: not given
};

const Case kCases[] = {
    {"J2000 noon, Greenwich", T_2000, 12, 0, 280.46113, 18.697409, 23.437679},
    {"J2000 noon, 30 east", T_2000, 12, -30, 310.46113, 20.697409, 23.437679},
    {"T = 0 noon, Greenwich", 0, 12, 0, 279.690984, 279.690984 / 15, 23.451663},
};

}  // namespace

TEST(Sidereal, TableOfMoments) {
    EXPECT_NEAR(T_2000, 1.0000000229, 1e-10);
    double worst_deg = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const SiderealFrame f = sidereal_frame(c.t, c.ut, c.lon);
        // Stops at a NaN, which std::max below would drop silently from the worst value.
        ASSERT_TRUE(std::isfinite(f.ramc) && std::isfinite(f.obliquity) && std::isfinite(f.sidereal_hours));
        EXPECT_NEAR(local_sidereal_angle(c.t, c.ut, c.lon), c.r_deg, 0.000005);  // degrees
        EXPECT_NEAR(to_degrees(f.ramc), c.r_deg, 0.000005);
        EXPECT_NEAR(f.sidereal_hours, c.hours, 0.0000005);                 // hours
        EXPECT_NEAR(to_degrees(f.obliquity), c.obliquity_deg, 0.0000005);  // degrees
        worst_deg = std::max(worst_deg, std::fabs(to_degrees(f.ramc) - c.r_deg));
    }
    RecordProperty("worst_ramc_degrees", std::to_string(worst_deg));
}

TEST(Sidereal, NutationInObliquityOfJ2000) {
    EXPECT_NEAR(nutation_obliquity(T_2000), -5.764, 0.0005);  // arc seconds
    EXPECT_NEAR(true_obliquity(T_2000), to_radians(23.437679), to_radians(0.0000005));
}

TEST(Sidereal, RamcIsAlwaysOnTheCircle) {
    for (double lon = -180; lon <= 180; lon += 7.5)
        for (double ut = 0; ut < 30; ut += 1.75) {
            // ut runs to 29.75, so the angle must also wrap for hours past 24.
            const SiderealFrame f = sidereal_frame(0.9, ut, lon);
            ASSERT_TRUE(f.ramc >= 0 && f.ramc < 2 * PI) << lon << " " << ut;
        }
}

TEST(Sidereal, RamcFromMcFixedPoints) {
    const double eps = to_radians(23.44);
    EXPECT_NEAR(ramc_from_mc(0, eps), 0, 1e-12);
    EXPECT_NEAR(ramc_from_mc(PI / 2, eps), PI / 2, 1e-8);
    EXPECT_NEAR(ramc_from_mc(PI, eps), PI, 1e-8);
    // The ramc must stay in the midheaven's quadrant: tan 300 times cos 23.44 is about -1.589,
    // giving about 302.2 degrees, not 122.2.
    const double r300 = ramc_from_mc(to_radians(300), eps);
    EXPECT_GT(r300, 3 * PI / 2);
    EXPECT_LT(r300, 2 * PI);
}

TEST(Sidereal, RamcFromMcInvertsTheMidheaven) {
    // The midheaven of the ramc found is the midheaven given, round the circle.
    const double eps = to_radians(23.44);
    double worst = 0;
    // Half degrees keep clear of 0, where a tiny error could read as nearly 360.
    for (double mc_deg = 0.5; mc_deg < 360; mc_deg += 1) {
        const double ramc = ramc_from_mc(to_radians(mc_deg), eps);
        ASSERT_TRUE(ramc >= 0 && ramc < 2 * PI) << mc_deg;
        // The midheaven depends on ramc and obliquity alone, so latitude and house system are
        // arbitrary here.
        const Houses h = compute_houses(ramc, eps, to_radians(48.1), KOCH);
        worst = std::max(worst, std::fabs(to_degrees(h.mc) - mc_deg));
    }
    RecordProperty("worst_mc_degrees", std::to_string(worst));
    EXPECT_LT(worst, 2e-6);  // degrees: the decimal PI in both directions leaves 1e-6
}
