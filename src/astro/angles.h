#pragma once
// Angles and times: degree/radian conversion, reduction to a full circle, and
// the sexagesimal form (h.mmss, d.mmss) in which times and angles are typed
// and printed. Pure functions.
#include <cmath>

namespace orbi::astro {

// The circle constant of the whole program: this decimal, not the full-precision value,
// so that every conversion in both directions agrees.
constexpr double PI = 3.14159265;
constexpr double DEG_PER_RAD = 180 / PI;
constexpr double RAD_PER_DEG = PI / 180;

// INT: the largest integer not greater than x.
inline double INT(double x) { return std::floor(x); }
// SGN: -1, 0 or +1.
inline double SGN(double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }

inline double to_radians(double degrees) { return PI * degrees / 180; }
inline double to_degrees(double radians) { return 180 * radians / PI; }
double cos_deg(double degrees);
double sin_deg(double degrees);
// The cosine and sine of one angle. Taken side by side, with nothing between
// them, the compiler makes them in one library call.
struct CosSin {
    double c, s;
};
inline CosSin cos_sin(double radians) { return {std::cos(radians), std::sin(radians)}; }
// The same for an angle in degrees: the cosine and sine of cos_deg and sin_deg.
inline CosSin cos_sin_deg(double degrees) { return cos_sin(RAD_PER_DEG * degrees); }
// Given: |x| < 1. Returns radians in (-pi/2, pi/2).
double arc_sin(double x);
// Given: |x| < 1. Returns radians in (0, pi).
double arc_cos(double x);
// x - INT(x / mod_base) * mod_base: one subtraction, any magnitude.
inline double reduce_mod(double x, double mod_base) { return x - INT(x / mod_base) * mod_base; }
inline double reduce_360(double degrees) { return degrees - INT(degrees / 360) * 360; }
inline double reduce_2pi(double radians) { return radians - INT(radians / (PI * 2)) * 2 * PI; }
// INT(x * 10000 + 0.5) / 10000.
double round_4(double x);
// h.mmss or d.mmss -> decimal hours or degrees.
double sexa_to_dec(double x);
// Decimal hours or degrees -> h.mmss or d.mmss, truncated.
double dec_to_sexa(double x);
// Sign or house number: 13 becomes 1, 0 becomes 12, anything else unchanged.
double wrap_sign(double x);

}  // namespace orbi::astro
