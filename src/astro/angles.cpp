/*
 * Computes inverse sines and cosines through atan, and converts packed sexagesimal values by
 * splitting digits with INT.
 */
#include "astro/angles.h"

namespace orbi::astro {

double cos_deg(double degrees) { return std::cos(RAD_PER_DEG * degrees); }
double sin_deg(double degrees) { return std::sin(RAD_PER_DEG * degrees); }

double arc_sin(double x) { return std::atan(x / std::sqrt(1 - x * x)); }

double arc_cos(double x) {
    const double HALF_PI = double(1.570796f);  // single-precision constant
    return HALF_PI - std::atan(x / std::sqrt(1 - x * x));
}

double round_4(double x) { return INT(x * 10000 + 0.5) / 10000; }

double sexa_to_dec(double x) {
    // INT rounds downward, so -1.30 would split at -2; the sign is put back last.
    const double v = std::fabs(x);
    const double n = INT(v), f = v - n;
    const double m = INT(f * 100 + double(0.1f));  // absorbs the representation error of the minutes
    // The remainder is seconds / 100, hence 36: 30 s leaves 0.30, giving 30 / 3600.
    const double u = n + m / 60 + (f * 100 - m) / 36;
    return SGN(x) * u;
}

double dec_to_sexa(double x) {
    const double v = std::fabs(x);
    const double n = INT(v), f = v - n;
    const double g = f * 60;
    // For 2.508333, g is 30.5: 2 + 0.30 + 0.5 * 0.006 = 2.3030.
    const double w = n + INT(g) * 0.01 + (g - INT(g)) * 0.006;
    return SGN(x) * w;
}

double wrap_sign(double x) {
    if (x == 13) return 1;
    if (x == 0) return 12;
    return x;
}

}  // namespace orbi::astro
