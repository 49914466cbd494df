#pragma once
// A tally of the trigonometric calls (sin, cos, tan, atan, atan2) made by the
// position routines, for the benchmark. Off unless switched on; the routines
// give the same results either way.
#include <cmath>
#include <cstdint>

#include "astro/angles.h"

namespace orbi::astro {

// Given:    on  true to count from now on, false to stop counting
// Returns:  nothing; the tally is set to zero
void start_trig_tally(bool on);

// Returns:  the number of trigonometric calls counted since start_trig_tally(true)
std::uint64_t trig_tally();

// The counted calls used inside the position routines (lunar, sun, planets).
namespace counted {

extern bool tally_on;
extern std::uint64_t tally_calls;

inline void note(int calls = 1) {
    if (tally_on) tally_calls += calls;
}
inline double sind(double degrees) { note(); return sin_deg(degrees); }
inline double cosd(double degrees) { note(); return cos_deg(degrees); }
inline double sin(double radians) { note(); return std::sin(radians); }
inline double cos(double radians) { note(); return std::cos(radians); }
inline double tan(double radians) { note(); return std::tan(radians); }
inline double atan(double x) { note(); return std::atan(x); }
inline double atan2(double y, double x) { note(); return std::atan2(y, x); }

// The cosine and sine of one angle. They count as two calls; taken side by
// side, with nothing between them, the compiler makes them in one library call.
struct CosSin {
    double c, s;
};
inline CosSin cos_sin(double radians) {
    note(2);
    return {std::cos(radians), std::sin(radians)};
}
// The same for an angle in degrees: the cosine and sine of cos_deg and sin_deg.
inline CosSin cos_sin_deg(double degrees) { return cos_sin(RAD_PER_DEG * degrees); }

}  // namespace counted
}  // namespace orbi::astro
