#pragma once
// Positions of the bodies of a chart: the Sun, the Moon, Mercury to Pluto, the
// true lunar node, the galactic-centre point and the mean lunar node (body
// indices 0-12). The planets come from mean orbital elements, Kepler's
// equation, a rotation into the ecliptic of date, perturbation series of the
// outer planets, the Earth's orbit, light-time and the short nutation. Pure
// functions of the time: no heap, no state, fixed iteration counts.
#include <string_view>

namespace orbi::astro {

// A geocentric ecliptic position.
struct Ecliptic {
    double lon;  // degrees, [0, 360), true equinox of date
    double lat;  // degrees, negative south of the ecliptic
    bool retro;  // true while the longitude decreases
};

// Body indices of a chart.
enum BodyIndex {
    B_SUN = 0,
    B_MOON = 1,
    B_MERCURY = 2,
    B_VENUS = 3,
    B_MARS = 4,
    B_JUPITER = 5,
    B_SATURN = 6,
    B_URANUS = 7,
    B_NEPTUNE = 8,
    B_PLUTO = 9,
    B_NODE = 10,
    B_GALACTIC_CENTRE = 11,
    B_MEAN_NODE = 12
};
constexpr int BODY_COUNT = 13;

// Which bodies a computation produces: all, the Sun only, the Moon's longitude only.
enum class EphMode { All, SunOnly, MoonOnly };

// Given:    text  the chart's ephemeris mode: "s" Sun only, "l" Moon only,
//                 any other text all bodies ("n" is the usual one)
// Returns:  the mode
EphMode eph_mode_of(std::string_view text);

// The positions of one moment. lon_set[b] / lat_set[b] say which entries the
// mode produced; the others hold 0 and must not be copied into a chart.
// Every retro flag is false unless the body is retrograde (all false in the
// Sun-only and Moon-only modes).
struct BodyPositions {
    Ecliptic body[BODY_COUNT];
    bool lon_set[BODY_COUNT];
    bool lat_set[BODY_COUNT];
};

// Largest |t| for which positions are produced: a million years either side
// of 1900, far beyond any date of a chart; the results are finite up to it.
constexpr double MAX_CENTURIES = 10000;

// All positions of a chart.
// Given:    t     Julian centuries from JD 2415020, ephemeris time
//           mode  All: bodies 0-12 (no latitude for the galactic-centre point);
//                 SunOnly: the Sun's longitude; MoonOnly: the Moon's longitude
// Returns:  the positions (degrees) in out, with the flags of what was produced;
//           nothing (every flag false) when |t| > MAX_CENTURIES or t is not a number
void compute_positions(double t, EphMode mode, BodyPositions& out);

// Daily motions in longitude from the positions half an hour before and half an
// hour after the moment (the difference taken across 0 degrees).
// Given:    t  Julian centuries from JD 2415020, ephemeris time
// Returns:  in motion[b], degrees per day, bodies 0-12; 0 where compute_positions
//           gives nothing
constexpr double MOTION_HALF_STEP_DAYS = 1.0 / 48;
void motions_by_difference(double t, double motion[BODY_COUNT]);

// One body alone, as compute_positions gives it in the mode All, computing
// only what that body needs (the searches over many moments of one body).
// Given:    t  Julian centuries from JD 2415020, ephemeris time
//           b  body index 0-12
// Returns:  the position; lon 0, lat 0, not retrograde when |t| > MAX_CENTURIES,
//           t is not a number or b is no body
Ecliptic body_position(double t, int b);

// The bodies of the orbital element table, in its order.
enum class Orbit { Earth, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };
constexpr int ORBIT_COUNT = 9;

// Eccentricities of the element polynomials are held within +-0.99 so that the
// orbit stays an ellipse; the bound is reached only tens of thousands of
// years away (Pluto's at about T = 256).
constexpr double MAX_ECCENTRICITY = 0.99;

// Given:    e  eccentricity from an element polynomial
// Returns:  e limited to [-MAX_ECCENTRICITY, MAX_ECCENTRICITY]
double bounded_eccentricity(double e);

// Kepler's equation, five fixed passes E = M + e sin E from E = M.
constexpr int KEPLER_PASSES = 5;
// Given:    mean_anomaly  M, radians
//           e             eccentricity, 0 <= e < 1
// Returns:  eccentric anomaly E, radians
double kepler(double mean_anomaly, double e);

// Heliocentric ecliptic place and motion of a body of the element table.
struct Heliocentric {
    double x, y, z;  // AU, ecliptic and mean equinox of date, x towards the equinox
    double vx, vy;   // AU per day (the perturbations do not change the motion)
};

// Perturbation corrections of an outer planet.
struct Offset {
    double dx, dy, dz;  // AU
};

// Given:    body  Jupiter to Pluto (Earth to Mars: all zero)
//           t     Julian centuries from JD 2415020, ephemeris time
// Returns:  corrections to the heliocentric rectangular coordinates, AU
Offset outer_perturbation(Orbit body, double t);

// Heliocentric place from the mean elements: Kepler's equation, the orbit
// plane, the rotation into the ecliptic, and for Jupiter to Pluto the
// perturbation corrections.
// Given:    body  row of the element table
//           t     Julian centuries from JD 2415020, ephemeris time
// Returns:  position in AU and motion in AU per day
Heliocentric heliocentric(Orbit body, double t);

// Geocentric place of a planet, corrected for light-time and nutation.
// Given:    planet    heliocentric place of the planet
//           earth     heliocentric place of the Earth
//           nutation  short nutation in longitude, degrees
// Returns:  longitude in [0, 360) and latitude in degrees; retro when the
//           geocentric motion in longitude is negative
Ecliptic geocentric(const Heliocentric& planet, const Heliocentric& earth, double nutation);

// Heliocentric ecliptic longitude of a place.
// Given:    h  heliocentric place
// Returns:  degrees in [0, 360)
double heliocentric_longitude(const Heliocentric& h);

// Given:    t  Julian centuries from JD 2415020
// Returns:  the galactic-centre point, degrees in [0, 360)
double galactic_centre(double t);

// Given:    t  Julian centuries from JD 2415020
// Returns:  the mean lunar node, degrees in [0, 360)
double mean_node(double t);

}  // namespace orbi::astro
