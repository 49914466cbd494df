#include "astro/planets.h"

namespace orbi::astro {

EphMode eph_mode_of(std::string_view text) {
    if (text == "s") return EphMode::SunOnly;
    if (text == "l") return EphMode::MoonOnly;
    return EphMode::All;
}

void compute_positions(double, EphMode, BodyPositions& out) { out = BodyPositions{}; }
double kepler(double mean_anomaly, double) { return mean_anomaly; }
Offset outer_perturbation(Orbit, double) { return {0, 0, 0}; }
Heliocentric heliocentric(Orbit, double) { return {0, 0, 0, 0, 0}; }
Ecliptic geocentric(const Heliocentric&, const Heliocentric&, double) { return {0, 0, false}; }
double heliocentric_longitude(const Heliocentric&) { return 0; }
double galactic_centre(double) { return 0; }
double mean_node(double) { return 0; }

}  // namespace orbi::astro
