#include "astro/lunar.h"

namespace orbi::astro {

double lunar_slow_factor(double) { return 0; }
LunarElements lunar_elements(double t) { return lunar_elements(t, 0); }
LunarElements lunar_elements(double t, double) { return LunarElements{t, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
double moon_longitude(const LunarElements&) { return 0; }
MoonLatNode moon_latitude_node(const LunarElements&) { return {0, 0}; }

}  // namespace orbi::astro
