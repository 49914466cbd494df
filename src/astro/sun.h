#pragma once
// The Sun's apparent longitude: Kepler's equation for the Earth's mean orbit,
// a long-period correction, periodic perturbations by Venus, Mars, Jupiter,
// Saturn and the Moon, the short nutation and the aberration. Pure functions;
// angles in degrees.
#include "astro/lunar.h"

namespace orbi::astro {

// The Sun at one moment, degrees.
struct SunPlace {
    double true_lon;  // longitude with perturbations and nutation, before aberration, [0, 360)
    double anomaly;   // the Sun's mean anomaly with the long-period correction (M')
    double lon;       // apparent longitude (aberration applied), [0, 360)
};

// The Sun from the stage-1 quantities of the lunar theory.
// Given:    el  stage-1 quantities (astro/lunar.h) of the moment
// Returns:  the Sun's true and apparent longitude and its corrected anomaly, degrees
SunPlace sun_place(const LunarElements& el);

// The Sun's apparent longitude.
// Given:    el  stage-1 quantities (astro/lunar.h) of the moment
// Returns:  degrees in [0, 360)
double sun_longitude(const LunarElements& el);

// Aberration of the Sun.
// Given:    true_lon  longitude before aberration, degrees in [0, 360)
//           anomaly   the Sun's anomaly M', degrees
// Returns:  true_lon - (20.47 + 0.342 cos M') arc seconds, reduced to [0, 360)
double sun_aberration(double true_lon, double anomaly);

// The equation of time: apparent (true) solar time minus mean solar time,
// from the Sun's apparent longitude, the true obliquity and the Sun's mean
// longitude with the nutation in right ascension.
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  minutes of time, within about -14.5 ... +16.5
double equation_of_time(double t);

}  // namespace orbi::astro
