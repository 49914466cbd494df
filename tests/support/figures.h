#pragma once
// Helpers of the tests against reference figures of the astronomy.
#include <cmath>

namespace orbi::test {

// Julian centuries from JD 2415020 of a Julian day of ephemeris time.
inline double centuries(double jd) { return (jd - 2415020) / 36525; }

// Difference of two angles in degrees, folded into (-180, 180].
inline double angle_diff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace orbi::test
