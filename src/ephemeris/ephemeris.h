#pragma once
// Where the positions of a chart come from. The chart procedures ask one
// Ephemeris for Delta T, the bodies, the sidereal frame and the houses; there
// are two: the system's own classic theory (astro/) and the precise modern
// library. The run's choice is made once at start (ChartState::ephemeris).
#include <string>

#include "astro/calendar.h"
#include "astro/houses.h"
#include "astro/planets.h"
#include "astro/sidereal.h"
#include "state/ephemeris_kind.h"

namespace orbi {

// What the last computation of a moment rested on.
enum class EphemerisSource {
    Theory,              // the classic theory
    TheoryOutsideYears,  // the classic theory, for a moment outside the years
                         // it holds (CLASSIC_FIRST_YEAR ... CLASSIC_LAST_YEAR)
    Files,               // the precise library with its ephemeris files
    BuiltIn,             // the precise library's built-in analytical ephemeris
    OutOfRange,          // the moment lies outside what the precise library covers:
                         // the classic theory's figures stand in, and the batch
                         // command refuses the chart
};

class Ephemeris {
public:
    virtual ~Ephemeris() = default;

    virtual EphemerisKind kind() const = 0;

    // The moment of a civil date and universal time with this ephemeris's
    // Delta T: the classic theory returns `classic` unchanged, the precise one
    // replaces delta_t and t_cent.
    // Given:    classic  the calendar's result (ut_hours, jd0, jd, the classic
    //                    Delta T and t_cent)
    // Returns:  the moment the chart procedures store
    virtual astro::JulianDay moment(const astro::JulianDay& classic) = 0;

    // Positions of one moment.
    // Given:    t     Julian centuries from JD 2415020, ephemeris time
    //           mode  all bodies, the Sun only or the Moon only
    // Returns:  in out, as astro::compute_positions gives them
    virtual void positions(double t, astro::EphMode mode, astro::BodyPositions& out) = 0;

    // One body of the positions, as positions() gives it in the mode All, for
    // the searches that follow one body over many moments.
    // Given:    t  Julian centuries from JD 2415020, ephemeris time
    //           b  body index 0-12
    virtual astro::Ecliptic body_position(double t, int b) = 0;
    // The same place without the motion: the retrograde mark is not given
    // (false), and the precise library is spared the work of the speed.
    virtual astro::Ecliptic body_place(double t, int b) = 0;

    // Right ascension of the meridian, obliquity and local sidereal time.
    // Given:    t    Julian centuries from JD 2415020, ephemeris time
    //           ut   universal time of day, hours
    //           jd   Julian day, universal time, of the same moment
    //           lon  geographic longitude, decimal degrees, west positive
    virtual astro::SiderealFrame sidereal(double t, double ut, double jd, double lon) = 0;

    // The house computation of the program with this ephemeris's precision of
    // the iterated systems. Arguments as astro::compute_houses.
    virtual astro::Houses houses(double ramc, double obliquity, double geo_lat, int system) = 0;

    // Daily motions in longitude of the bodies at one moment.
    // Given:    t  Julian centuries from JD 2415020, ephemeris time
    // Returns:  in motion[b], degrees per day, for bodies 0-12 (all modes)
    virtual void daily_motions(double t, double motion[astro::BODY_COUNT]) = 0;

    // What the last call of positions or sidereal rested on.
    virtual EphemerisSource source() const = 0;

    // Where the precise library found its files ("" for the classic theory).
    virtual std::string files_dir() const = 0;
};

// The years in which the classic theory keeps the Sun and Moon within 1' and
// the planets Mercury to Pluto within 5' of the precise ephemeris, each with
// its own Delta T (measured year by year on a grid of 1.3 days). Outside them
// its Delta T, a fit to the twentieth century, and its series drift away.
constexpr int CLASSIC_FIRST_YEAR = 1893;
constexpr int CLASSIC_LAST_YEAR = 2009;

// Whether a moment lies in those years, which are years of universal time
// (31.12.2009 23:59 UT lies inside).
// Given:    jd_ut  Julian day, universal time
bool within_classic_years_ut(double jd_ut);
// The same for a moment of the classic theory.
// Given:    t  Julian centuries of ephemeris time from JD 2415020 (with the theory's Delta T)
bool within_classic_years(double t);

// "1893-2009"
std::string classic_years_text();

// The run's ephemeris of a kind: one object per kind and thread (the precise
// library keeps its state per thread, so each thread points its own at the
// files and reads its own source).
Ephemeris& ephemeris_of(EphemerisKind kind);

// The text the JSON of a chart gives for a source, e.g. "files /usr/share/libswe/ephe".
std::string source_text(const Ephemeris& e);

// What the title banner shows of the run's ephemeris, CP866, at the right of
// row 1: which precise source the last chart rested on; for the classic
// theory nothing, or, for a chart outside its years, the end of the notice
// that screen_mark_left begins ("точнее: --ephemeris precise").
std::string screen_mark(EphemerisKind kind);
// The left of row 1: "Классич. эф. вне 1893-2009," for a classic chart outside
// the years, else nothing.
std::string screen_mark_left(EphemerisKind kind);
// The short mark of the pages and the listing header: "Классич. эф. вне 1893-2009".
std::string classic_years_mark();

// What the precise library covers, for the messages that name it.
std::string precise_range_text();

}  // namespace orbi
