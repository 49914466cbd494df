#include "astro/sidereal.h"

#include "astro/angles.h"

namespace orbi::astro {

namespace {

// Fundamental arguments of the Sun and the Moon, degrees in [0, 360).
struct Fundamentals {
    double sun_lon;    // L, mean longitude of the Sun
    double moon_lon;   // L', mean longitude of the Moon
    double sun_anom;   // M, mean anomaly of the Sun
    double moon_anom;  // M', mean anomaly of the Moon
    double node;       // Omega, mean longitude of the Moon's ascending node
};

Fundamentals fundamentals(double t) {
    const double t2 = t * t;
    Fundamentals f{};
    f.sun_lon = reduce_360(279.6967 + 36000.7689 * t + 0.000303 * t2);
    f.moon_lon = reduce_360(270.4342 + 481267.8831 * t - 0.001133 * t2);
    f.sun_anom = reduce_360(358.4758 + 35999.0498 * t - 0.00015 * t2);
    f.moon_anom = reduce_360(296.1046 + 477198.8491 * t + double(0.009192f) * t2);  // single
    f.node = reduce_360(259.1833 - 1934.142 * t + 0.002078 * t2);
    return f;
}

}  // namespace

double local_sidereal_angle(double t, double ut, double lon) {
    // The bracket is the mean sidereal time at Greenwich in hours; subtracting
    // the west-positive longitude turns it into the local value.
    return reduce_360((6.6460656 + 2400.051262 * t + 0.00002581 * t * t + ut) * 15 - lon);
}

double nutation_obliquity(double t) {
    const Fundamentals f = fundamentals(t);
    const double l = f.sun_lon, lm = f.moon_lon, m = f.sun_anom, mm = f.moon_anom, om = f.node;
    // All coefficients are single values of the decimals.
    return (double(9.21f) + double(0.00091f) * t) * cos_deg(om) +
           (double(0.5522f) - double(0.00029f) * t) * cos_deg(2 * l) - double(0.0904f) * cos_deg(2 * om) +
           double(0.0884f) * cos_deg(2 * lm) + double(0.0216f) * cos_deg(2 * l + m) +
           double(0.0183f) * cos_deg(2 * lm - om) + double(0.0113f) * cos_deg(2 * lm + mm) -
           double(0.0093f) * cos_deg(2 * l - m) - double(0.0066f) * cos_deg(2 * l - om);
}

double true_obliquity(double t) {
    const double t2 = t * t;
    return (23.452294 - 0.0130125 * t - 0.00000164 * t2 + 0.000000503 * t2 * t +
            nutation_obliquity(t) / 3600) *
           RAD_PER_DEG;
}

double sidereal_hours_of(double ramc) { return ramc * DEG_PER_RAD / 15; }

SiderealFrame sidereal_frame(double t, double ut, double lon) {
    SiderealFrame s{};
    s.ramc = local_sidereal_angle(t, ut, lon) * RAD_PER_DEG;
    // 360 degrees (an angle a hair below 0) is the same meridian as 0.
    if (!(s.ramc < 2 * PI)) s.ramc = 0;
    s.obliquity = true_obliquity(t);
    s.sidereal_hours = sidereal_hours_of(s.ramc);
    return s;
}

double ramc_from_mc(double mc, double obliquity) {
    const double m = reduce_2pi(mc);
    double a = std::atan(std::tan(m) * std::cos(obliquity));
    if (a < 0) a += PI;
    if (m > PI) a += PI;
    const double r = reduce_2pi(a);
    return r < 2 * PI ? r : 0;
}

}  // namespace orbi::astro
