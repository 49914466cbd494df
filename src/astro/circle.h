#pragma once
// Longitudes of the position routines, reduced to [0, 360).
#include "astro/angles.h"

namespace orbi::astro {

// The single subtraction of reduce_360, and 0 where a value a hair below zero
// (less than about 3e-14) would round up to exactly 360: a longitude is always
// in [0, 360).
inline double reduce_circle(double degrees) {
    const double r = reduce_360(degrees);
    return r >= 360 ? 0 : r;
}

}  // namespace orbi::astro
