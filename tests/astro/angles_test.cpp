/*
 * Runs the angle helpers through a table of inputs, expected values and tolerances, then checks
 * the constants and the sexagesimal round trip separately. A new one-argument case needs only a
 * table row.
 */
#include "astro/angles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orbi::astro;

namespace {

// `tol` is an absolute difference; 0 demands the exact value.
struct Case {
    const char* what;
    double (*fn)(double);
    double x, want, tol;
};

// Fixes the modulus, so that reduce_mod fits the one-argument pointer in Case.
double reduce_mod_120(double x) { return reduce_mod(x, 120); }

// Sexagesimal values hold minutes and seconds as digit pairs: 17.15 is 17 + 15/60 = 17.25.
// dec_to_sexa does not round up: 17.2499999 is 14 minutes 59.9996 seconds, hence 17.14599996.
// round_4 takes halves upwards, so -2.00005 gives -2.0. wrap_sign moves 13 to 1 and 0 to 12 but
// leaves 14 alone. reduce_360 can return 360 itself, because 360 - 1e-14 rounds to 360 in a
// double.
const Case kCases[] = {
    {"reduce_360 below 0", reduce_360, -30, 330, 0},
    {"reduce_360 two turns", reduce_360, 720, 0, 0},
    {"reduce_360 just below a turn", reduce_360, 359.9999, 359.9999, 0},
    {"reduce_360 a hair below 0 is 360", reduce_360, -1e-14, 360, 0},
    {"reduce_360 far out", reduce_360, -1e9 - 30, 50, 1e-6},
    {"reduce_2pi below 0", reduce_2pi, -0.1, 2 * 3.14159265 - 0.1, 1e-15},
    {"reduce_mod 120", reduce_mod_120, -10, 110, 0},
    {"sexa_to_dec minutes", sexa_to_dec, 17.15, 17.25, 1e-12},
    {"sexa_to_dec negative", sexa_to_dec, -13.24, -13.4, 1e-12},
    {"sexa_to_dec 59 seconds", sexa_to_dec, 0.0059, 59.0 / 3600, 1e-12},
    {"sexa_to_dec d.mmss", sexa_to_dec, 52.3105, 52 + 31.0 / 60 + 5.0 / 3600, 1e-12},
    {"sexa_to_dec zero", sexa_to_dec, 0, 0, 0},
    {"sexa_to_dec 60 minutes run on", sexa_to_dec, 1.6, 2.0, 1e-12},
    {"dec_to_sexa", dec_to_sexa, 17.25, 17.15, 1e-12},
    {"dec_to_sexa negative", dec_to_sexa, -0.5, -0.3, 1e-12},
    {"dec_to_sexa truncates", dec_to_sexa, 17.2499999, 17.14599996, 1e-8},
    {"round_4 half way up", round_4, 2.00005, 2.0001, 1e-12},
    {"round_4 negative half way up", round_4, -2.00005, -2.0, 1e-12},
    {"round_4 negative", round_4, -2.00006, -2.0001, 1e-12},
    {"wrap_sign 13", wrap_sign, 13, 1, 0},
    {"wrap_sign 0", wrap_sign, 0, 12, 0},
    {"wrap_sign 12", wrap_sign, 12, 12, 0},
    {"wrap_sign 14", wrap_sign, 14, 14, 0},
    {"to_radians", to_radians, 180, 3.14159265, 1e-15},
    {"to_degrees", to_degrees, 3.14159265, 180, 1e-12},
    {"cos_deg", cos_deg, 60, 0.5, 1e-8},
    {"sin_deg", sin_deg, 30, 0.5, 1e-8},
    {"arc_sin", arc_sin, 0.5, std::asin(0.5), 1e-15},
    {"arc_sin negative", arc_sin, -0.5, std::asin(-0.5), 1e-15},
    // The arc cosine uses the single value of pi/2: 1.57079601287841796875.
    {"arc_cos", arc_cos, 0.5, double(1.570796f) - std::asin(0.5), 1e-15},
    {"arc_cos negative", arc_cos, -0.5, std::acos(-0.5), 1e-6},
};

}  // namespace

TEST(Angles, TableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const double got = c.fn(c.x);
        // Ends the whole test at a non-finite result, whereas a missed tolerance lets the later
        // rows run.
        ASSERT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, c.want, c.tol);
    }
}

TEST(Angles, PiIsTheDecimalOfTheProgram) {
    EXPECT_EQ(PI, 3.14159265);
    EXPECT_EQ(DEG_PER_RAD, 180 / 3.14159265);
    EXPECT_EQ(RAD_PER_DEG, 3.14159265 / 180);
    // INT rounds downwards; a plain cast would give -2.
    EXPECT_EQ(INT(-2.5), -3);
    EXPECT_EQ(SGN(-0.1), -1);
    EXPECT_EQ(SGN(0), 0);
}

TEST(Angles, SexagesimalRoundTripKeepsTheSeconds) {
    // Every whole second of a day survives dec_to_sexa and back to within a
    // millionth of a second (the representation error).
    double worst = 0;
    // 7 shares no factor with 60, so the samples still reach each seconds value from 0 to 59.
    for (int s = 0; s < 86400; s += 7) {
        const double hours = s / 3600.0;
        const double back = sexa_to_dec(dec_to_sexa(hours));
        worst = std::max(worst, std::fabs(back - hours) * 3600);
    }
    RecordProperty("worst_seconds", std::to_string(worst));
    EXPECT_LT(worst, 1e-6);
}
