#pragma once
// House systems and angles: the midheaven, ascendant, vertex, east point and
// the twelve house cusps of the nine house systems, from the right ascension of
// the meridian, the obliquity and the geographic latitude. Pure functions.
#include <array>

namespace orbi::astro {

// House system numbers, as the configuration holds them.
enum HouseSystem : int {
    KOCH = 1,
    PLACIDUS = 2,
    EQUAL = 3,
    REGIOMONTANUS = 4,
    CAMPANUS = 5,
    PORPHYRY = 6,
    MORINUS = 7,
    TOPOCENTRIC = 8,
    MERIDIAN = 9,
};

// A latitude of exactly 0 is replaced by this one, d.mmss (0.1" north), so
// that tan(latitude), by which the vertex divides, is not 0.
constexpr double EQUATOR_LATITUDE_DMS = 0.00001;

// Angles and cusps of one chart.
struct Houses {
    std::array<double, 12> cusp;  // radians in [0, 2*PI): cusp[k - 1] is the cusp of house k
    double mc;                    // midheaven, radians in [0, 2*PI)
    double asc;                   // ascendant, radians in [0, 2*PI)
    double vertex;                // radians in [0, 2*PI)
    double east_point;            // equatorial ascendant, radians in [0, 2*PI)
    int system;                   // the system the cusps were computed in, 1-9
};

// How the Placidus semi-arc passes end: after ten passes, as the classic theory
// has it, or once a pass moves the right ascension by less than
// PLACIDUS_TOLERANCE radians (at most PLACIDUS_MAX_PASSES passes).
enum class Passes { Ten, Converged };
constexpr double PLACIDUS_TOLERANCE = 1e-10;
// Near the polar circles a pass shrinks the change to about 2/3 of the one
// before, so some sixty passes reach the tolerance; the bound leaves ample room.
constexpr int PLACIDUS_MAX_PASSES = 500;

// Angles and house cusps.
// Given:    ramc       right ascension of the meridian, radians
//           obliquity  obliquity of the ecliptic, radians
//           geo_lat    geographic latitude, radians, north positive
//                      (exactly 0 is read as 0.1" north, beyond +-90 degrees as +-90)
//           system     house system 1-9; any other number computes Koch
//           passes     how the Placidus passes end (the other systems have none)
// Returns:  Houses; asc is always the degree rising in the east. Where Koch or
//           Placidus have no semi-arc (beyond the polar circles for part of
//           the day), or beyond the polar circles the cusps of Koch, Placidus,
//           Regiomontanus, Campanus or Topocentric would not run in the order
//           of the zodiac, the cusps are Porphyry's and system says PORPHYRY.
//           Below the polar circles nothing of this applies. Every value is finite.
Houses compute_houses(double ramc, double obliquity, double geo_lat, int system, Passes passes = Passes::Ten);

// Display name of a house system, as headings and the chart wheel show it.
// Given:    system  1-9 (any other number: the name of Koch, the system computed)
// Returns:  UTF-8 text ("Кох ", "Плацидус", ..., "Меридиан")
const char* house_system_name(int system);

}  // namespace orbi::astro
