#pragma once
// Lunar theory: the Moon's apparent longitude and latitude and the true
// ascending node from mean elements, long-period additive corrections and
// periodic series. It runs in three stages so that a search that needs only
// the Sun or only the Moon's longitude can stop early:
//   stage 1  lunar_elements        mean elements, additive corrections, short nutation
//   stage 2  moon_longitude        71-term series in longitude
//   stage 3  moon_latitude_node    17-term argument of latitude, latitude, true node
// Stage 1 also supplies the Sun's mean elements for sun_place (astro/sun.h).
// Pure functions; every angle is in degrees.

namespace orbi::astro {

// The quantities of stage 1, all in degrees. Mean elements are in [0, 360);
// the corrected l, D, l' and F are not reduced again.
struct LunarElements {
    double t;           // Julian centuries from JD 2415020, ephemeris time
    double node;        // mean longitude of the ascending node (Omega), [0, 360)
    double sun_lon;     // mean longitude of the Sun (L sun), [0, 360)
    double sun_anom;    // mean anomaly of the Sun (M sun), [0, 360), uncorrected
    double perigee;     // mean longitude of the Moon's perigee (Gamma), [0, 360)
    double moon_lon;    // mean longitude of the Moon (L), with its additive correction
    double moon_anom;   // mean anomaly of the Moon (l = L - Gamma), corrected
    double elong;       // mean elongation of the Moon from the Sun (D), corrected
    double sun_anom_l;  // anomaly of the Sun used by the lunar series (l'), corrected
    double arg_lat;     // argument of latitude (F = L - Omega), corrected
    double nutation;    // short nutation in longitude (delta psi), degrees
};

// The slowly varying factor A of the additive corrections.
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  A = sin(51.2 + 20.2 t) (argument in degrees), -1 <= A <= 1
// Note:     the long-period term of the Moon's mean motions with a period of
//           about 1780 years; the same argument, shifted by 180 degrees, drives
//           the Sun's long-period correction (astro/sun.h).
double lunar_slow_factor(double t);

// Stage 1: mean elements, additive corrections and short nutation.
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  the stage-1 quantities, degrees, with A = lunar_slow_factor(t)
LunarElements lunar_elements(double t);

// Stage 1 with the slowly varying factor given by the caller.
// Given:    t            Julian centuries from JD 2415020, ephemeris time
//           slow_factor  A, -1 <= A <= 1
// Returns:  the stage-1 quantities, degrees
LunarElements lunar_elements(double t, double slow_factor);

// Stage 2: the Moon's apparent longitude.
// Given:    el  stage-1 quantities of the moment
// Returns:  degrees in [0, 360), referred to the true equinox of date
//           (the short nutation is included)
double moon_longitude(const LunarElements& el);

// Results of stage 3, degrees.
struct MoonLatNode {
    double lat;        // the Moon's latitude, negative south of the ecliptic
    double true_node;  // true ascending node, [0, 360)
};

// Stage 3: the Moon's latitude and the true ascending node.
// Given:    el  stage-1 quantities of the moment
// Returns:  latitude in degrees (within about +-5.3), true node in [0, 360)
MoonLatNode moon_latitude_node(const LunarElements& el);

// Stages 2 and 3 of one moment together, from one set of the series'
// multiple angles (a whole chart).
struct MoonPlace {
    double lon;            // as moon_longitude
    MoonLatNode lat_node;  // as moon_latitude_node
};
// Given:    el  stage-1 quantities of the moment
// Returns:  the Moon's longitude, latitude and the true node, degrees
MoonPlace moon_place(const LunarElements& el);

}  // namespace orbi::astro
