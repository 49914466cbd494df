#pragma once
// The transit calendar: every moment of a period at which a moving body
// stands at the exact angle of one of the seven aspect kinds to a point of
// the radix, with the pass of a retrograde loop, the station that touches
// the angle, and the moments the aspect enters and leaves its orb. The
// moving sky is the sky of each moment (transits) or the progressed sky of
// a day after birth for each year of life (secondary progressions).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "astro/planets.h"
#include "ephemeris/ephemeris.h"
#include "state/chart_state.h"

namespace orbi {

// The radix points: the bodies 0-10 of slot 0, the ascendant and the midheaven.
constexpr int CALENDAR_POINTS = 13;
constexpr int POINT_ASC = 11;
constexpr int POINT_MC = 12;
using RadixPoints = std::array<double, CALENDAR_POINTS>;  // longitudes, degrees

// A station whose longitude lies this close to the exact angle is one
// contact (degrees: one second of arc).
constexpr double STATION_CONTACT = 1.0 / 3600;
// The longest period one calendar covers, days (a hundred years).
constexpr double CALENDAR_MAX_DAYS = 36525;

enum class CalendarSky { Transits, Progressions };

struct CalendarRequest {
    double from_jd = 0, to_jd = 0;  // universal time; events with from_jd <= jd < to_jd
    bool moon = false;              // transits: the Moon as well (progressions always have it)
    std::array<bool, 8> kinds{false, true, true, true, true, true, true, true};  // kinds 1-7
    CalendarSky sky = CalendarSky::Transits;
    double birth_jd = 0;  // progressions: the radix moment, universal time
};

struct CalendarEvent {
    int body = 0;             // the moving body, 0-10
    int point = 0;            // the radix point, 0-12 (POINT_ASC, POINT_MC)
    int kind = 0;             // 1-7
    double jd = 0;            // the exact aspect, universal time (progressions: the calendar moment)
    bool retro = false;       // the moving body's retrograde mark at jd
    int pass = 1;             // 1, 2, 3 for the crossings of one retrograde loop
    bool stationary = false;  // the body turns at the exact angle: one contact
    // Entering and leaving the orb around jd; NaN where that lies beyond the
    // stretch the search looked at.
    double orb_enter_jd = 0, orb_leave_jd = 0;
};

// The longitudes of the radix points of slot 0.
RadixPoints radix_points(const ChartState& st);

// The orb of a moving body and a radix point for an aspect kind, as the
// aspect computation takes it: the larger of the two table orbs; where one
// of the two is the node or an angle (AC, MC), the other's orb.
double pair_orb(const float (&orb_table)[12][7], int body, int point, int kind);

// A moving body's place at a moment of the search's own time; with `motion`
// false the retrograde mark may be left out (the searches ask for it only at
// the events).
using BodyAt = std::function<astro::Ecliptic(double u, bool motion)>;

// Step between samples and the stretch searched beyond the period, days,
// for a moving body: suited to its speed, its stations and its orb windows.
struct BodyGrid {
    double step;
    double margin;
};
BodyGrid body_grid(int body);

// The events of one moving body over [from_u, to_u) of its time u, without
// the calendar's moment conversion (jd and the orb moments are values of u).
// Given:    at      the body's place at u; called for samples and refinement
//           body    0-10, for the orbs and the grid
//           points  radix longitudes
//           orbs    the orb table
//           kinds   which kinds, 1-7
// Returns:  the events in the order of u
std::vector<CalendarEvent> body_events(const BodyAt& at, int body, double from_u, double to_u,
                                       const RadixPoints& points, const float (&orbs)[12][7],
                                       const std::array<bool, 8>& kinds);

// Takes the events of a calendar one by one, in their order.
using CalendarSink = std::function<void(const CalendarEvent&)>;

// The most threads one calendar is worked on.
constexpr int CALENDAR_MAX_THREADS = 256;

// The threads a calendar is worked on by default: one per core the process
// may use, and fewer for a short period.
int calendar_threads(const CalendarRequest& r);

// The whole calendar with the run's ephemeris, sorted by moment (then body,
// point, kind), handed to `sink` event by event as the period is worked
// through, on `threads` threads (0: calendar_threads). The events, their
// order and every digit are the same on any number of threads; memory stays
// flat however long the period.
void transit_calendar(Ephemeris& eph, const RadixPoints& points, const float (&orbs)[12][7],
                      const CalendarRequest& r, int threads, const CalendarSink& sink);
// The same calendar as a list.
std::vector<CalendarEvent> transit_calendar(Ephemeris& eph, const RadixPoints& points,
                                            const float (&orbs)[12][7], const CalendarRequest& r);

// The time argument (Julian centuries of ephemeris time) of a moment of
// universal time with the ephemeris's Delta T, as a chart of that moment has it.
double ephemeris_time_of(Ephemeris& eph, double jd_ut);

// Whether the classic theory serves a calendar of `kind` at a moment outside
// the years it holds: the first or the last moment of the period (of the
// progressed time, for progressions) before CLASSIC_FIRST_YEAR or after
// CLASSIC_LAST_YEAR. False for the precise ephemeris.
bool calendar_outside_classic_years(EphemerisKind kind, const CalendarRequest& r);

// Progressions run from the birth moment on. False when the period begins on
// a day before the birth day (`birth_day_jd`: 0 h of that day on the radix's
// clock, as the period's days are taken); a period that begins on the birth
// day itself begins at the birth moment (r.from_jd moved there).
bool progressions_from_birth(CalendarRequest& r, double birth_day_jd);

// A moment as the calendar shows it, in a zone, taken to the minute.
struct CalendarMoment {
    std::string date;  // "DD.MM.YYYY", before the era "DD.MM.-YYYY" as the form writes it
    std::string time;  // "hh:mm"
};
// Given:    jd        universal time
//           zone_hms  the data set's zone, h.mmss, added to the clock to give UT
CalendarMoment calendar_moment(double jd, double zone_hms);
// "DD.MM.YYYY - DD.MM.YYYY": the first day of the period from_jd .. to_jd
// and the day of its last minute, in the zone.
std::string calendar_period(double from_jd, double to_jd, double zone_hms);

// The keys of the JSON: the chart's body keys, and "asc" and "mc" for the angles.
const char* point_key(int point);

}  // namespace orbi
