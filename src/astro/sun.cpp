#include "astro/sun.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/circle.h"
#include "astro/planets.h"
#include "astro/trig_tally.h"

namespace orbi::astro {
namespace {

using counted::cosd;
using counted::sind;

// A 32-bit constant of the decimal written.
constexpr double f32(float x) { return double(x); }

// Long-period correction of the Sun's anomaly and longitude, arc seconds.
double long_period(double t) {
    return f32(6.4f) * sind(f32(231.19f) + f32(20.2f) * t) +
           (f32(1.882f) - f32(0.016f) * t) * sind(f32(57.24f) + f32(150.27f) * t) +
           f32(0.266f) * sind(f32(31.8f) + f32(119.f) * t) + f32(0.202f) * sind(f32(315.6f) + f32(893.3f) * t);
}

// Periodic perturbations by the planets, arc seconds. m: the Sun's anomaly M', degrees.
double by_planets(double t, double m) {
    const double v = reduce_360(f32(63.07037f) + 22518.44298 * t);
    const double ma = reduce_360(165.94905 + 16859.0697 * t);
    const double j = reduce_360(221.64742 + 32964.4669 * t);
    const double sa = reduce_360(f32(193.1323f) + 34777.259 * t);
    const double venus =
        f32(4.838f) * cosd(v + 90) + f32(5.526f) * cosd(2 * v + f32(90.12f)) +
        f32(2.497f) * cosd(2 * v - m + f32(257.75f)) + f32(1.559f) * cosd(3 * v - m + f32(77.96f)) +
        f32(1.024f) * cosd(3 * v - 2 * m + f32(50.85f)) + f32(0.666f) * cosd(3 * v + f32(270.41f)) +
        f32(0.21f) * cosd(4 * v + f32(89.8f)) + f32(0.154f) * cosd(5 * v - 3 * m + f32(34.1f)) +
        f32(0.152f) * cosd(4 * v - 2 * m + f32(227.4f)) + f32(0.144f) * cosd(4 * v - m + 79);
    const double mars =
        f32(2.043f) * cosd(2 * ma + f32(89.76f)) + f32(1.77f) * cosd(2 * ma - m + f32(306.27f)) +
        f32(0.585f) * cosd(4 * ma - 2 * m + f32(185.82f)) + f32(0.5f) * cosd(4 * ma - m + f32(317.7f)) +
        f32(0.425f) * cosd(3 * ma - m + f32(317.7f)) + f32(0.204f) * cosd(5 * ma - 2 * m + f32(185.5f));
    const double jupiter =
        f32(7.208f) * cosd(j + f32(91.08999f)) + f32(2.731f) * cosd(2 * j + f32(270.25f)) +
        f32(2.6f) * cosd(j - m + f32(174.77f)) + f32(1.61f) * cosd(2 * j - m + f32(292.6f)) +
        f32(0.556f) * cosd(3 * j - m + f32(177.31f));
    const double saturn = f32(0.419f) * cosd(sa + f32(90.33999f)) + f32(0.32f) * cosd(sa - m + f32(259.22f));
    return venus + mars + jupiter + saturn;
}

}  // namespace

// Every constant of the Sun with at most seven significant digits is single (f32).
SunPlace sun_place(const LunarElements& el) {
    const double t = el.t, t2 = t * t;
    const double e = bounded_eccentricity(f32(0.01675104f) - f32(0.0000418f) * t - f32(0.000000126f) * t2);
    const double ecc_anom = kepler(to_radians(el.sun_anom), e);
    const double nu = to_degrees(2 * counted::atan(std::sqrt((1 + e) / (1 - e)) * counted::tan(ecc_anom / 2)));
    const double lon0 = reduce_360(nu - el.sun_anom + el.sun_lon);

    const double c = long_period(t);
    SunPlace out{};
    out.anomaly = el.sun_anom + c / 3600;
    const double moon = f32(6.454f) * sind(el.elong) + f32(0.424f) * sind(el.elong - el.sun_anom_l);
    out.true_lon = reduce_circle(lon0 + c / 3600 + (by_planets(t, out.anomaly) + moon) / 3600 + el.nutation);
    out.lon = sun_aberration(out.true_lon, out.anomaly);
    return out;
}

double sun_longitude(const LunarElements& el) { return sun_place(el).lon; }

double sun_aberration(double true_lon, double anomaly) {
    return reduce_circle(true_lon - (f32(20.47f) + f32(0.342f) * cosd(anomaly)) / 3600);
}

}  // namespace orbi::astro
