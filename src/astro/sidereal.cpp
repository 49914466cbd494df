#include "astro/sidereal.h"

namespace orbi::astro {

// Placeholders until the sidereal time lands.
double local_sidereal_angle(double, double, double) { return 0; }
double nutation_obliquity(double) { return 0; }
double true_obliquity(double) { return 0.409; }
double sidereal_hours_of(double) { return 0; }
SiderealFrame sidereal_frame(double, double, double) { return {0, 0.409, 0}; }
double ramc_from_mc(double, double) { return 0; }

}  // namespace orbi::astro
