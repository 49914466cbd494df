#pragma once
// Sidereal time, obliquity and nutation in obliquity: how the sky is turned at
// a place and moment, the input of the house computation. Pure functions.

namespace orbi::astro {

// Local sidereal angle (right ascension of the meridian) of a place.
// Given:    t    Julian centuries from JD 2415020, ephemeris time
//           ut   universal time, hours (not reduced below 24)
//           lon  geographic longitude, decimal degrees, west positive
// Returns:  degrees in [0, 360)
// Note:     mean sidereal time; no equation of the equinoxes, nutation in
//           longitude plays no part here.
double local_sidereal_angle(double t, double ut, double lon);

// Nutation in obliquity, from the nine leading terms.
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  arc seconds
double nutation_obliquity(double t);

// True obliquity of the ecliptic: mean obliquity plus nutation in obliquity.
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  radians
double true_obliquity(double t);

// Local sidereal time of a right ascension of the meridian.
// Given:    ramc  radians
// Returns:  hours, ramc * DEG_PER_RAD / 15
double sidereal_hours_of(double ramc);

// What compute_sidereal_and_houses needs in one call.
struct SiderealFrame {
    double ramc;            // radians in [0, 2*PI)
    double obliquity;       // radians, true obliquity
    double sidereal_hours;  // hours, the local sidereal time of ramc
};

// Right ascension of the meridian, true obliquity and local sidereal time.
// Given:    t    Julian centuries from JD 2415020, ephemeris time
//           ut   universal time, hours
//           lon  geographic longitude, decimal degrees, west positive
// Returns:  SiderealFrame
SiderealFrame sidereal_frame(double t, double ut, double lon);

// Right ascension of the meridian whose midheaven is a given ecliptic longitude
// (the inverse of the midheaven of the house computation).
// Given:    mc         midheaven, radians (reduced to [0, 2*PI) first)
//           obliquity  radians
// Returns:  radians in [0, 2*PI)
double ramc_from_mc(double mc, double obliquity);

}  // namespace orbi::astro
