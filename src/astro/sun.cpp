#include "astro/sun.h"

namespace orbi::astro {

SunPlace sun_place(const LunarElements&) { return {0, 0, 0}; }
double sun_longitude(const LunarElements& el) { return sun_place(el).lon; }
double sun_aberration(double true_lon, double) { return true_lon; }

}  // namespace orbi::astro
