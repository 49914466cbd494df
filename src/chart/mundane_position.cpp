/*
 * Places a point between its rising and setting, stretching the arcs above and below the horizon
 * to 180 degrees each.
 */
#include "chart/mundane_position.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi {

namespace {
using astro::reduce_360;
}  // namespace

MundanePosition mundane_position(double alpha, double delta, double lower_meridian, double geo_lat) {
    const double x = std::tan(geo_lat) * std::tan(delta * astro::RAD_PER_DEG);
    // Written as a negation so that NaN also comes back undefined.
    if (!(std::fabs(x) < 1)) return {};
    const double n = astro::arc_cos(x) * astro::DEG_PER_RAD;  // the nocturnal semi-arc
    double low = reduce_360(lower_meridian - n);              // rising
    const double high = reduce_360(lower_meridian + n);       // setting
    // Puts rising a turn after setting, so the arc above the horizon is unbroken: lower meridian
    // 180 and n 90 make low 450, alpha 0 becomes 360 and m 270.
    if (low < high) {
        if (alpha < low) alpha += 360;
        low += 360;
    }
    double m;
    if (alpha > high && alpha < low)
        m = 360 - (low - alpha) / (360 - 2 * n) * 180;  // above the horizon
    else
        m = reduce_360(alpha - low) * 90 / n;
    return {std::isfinite(m), std::isfinite(m) ? reduce_360(m) : 0};
}

}  // namespace orbi
