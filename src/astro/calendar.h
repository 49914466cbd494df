#pragma once
// Calendar and Julian day: civil date and universal time to the Julian day and
// the time argument of ephemeris time (with Delta T), the Julian day back to a
// date and time, and the weekday. Pure functions.

namespace orbi::astro {

// Julian day 2415020: 1899 December 31, 12 h (1900 January 0.5), the origin of T.
constexpr double JD_1900 = 2415020;
// Days of a Julian century.
constexpr double DAYS_PER_CENTURY = 36525;

// Universal time of a moment on the local clock.
// Given:    clock_hms  clock time, h.mmss
//           zone_hms   hours added to the clock time to give universal time,
//                      h.mmss, east of Greenwich negative
//           summer     true when the clock ran one hour ahead
// Returns:  hours, sexa_to_dec(clock) + sexa_to_dec(zone) - 1 if summer;
//           may be negative or 24 and above (julian_day_from_ut handles that)
double ut_from_clock(double clock_hms, double zone_hms, bool summer);

// The moment of a chart in the forms the rest of the computation uses.
struct JulianDay {
    double ut_hours;  // hours, after one step of +24 h (with the day before) if it was negative
    double jd0;       // days, Julian day of 0 h of the (possibly shifted) date; ends in .5
    double jd;        // days, jd0 + ut_hours / 24
    double t_cent;    // Julian centuries of ephemeris time from JD 2415020 (includes delta_t)
    double delta_t;   // seconds, ephemeris minus universal time
};

// Julian day of a civil date and universal time.
// Given:    day, month, year  civil date (year may be negative; day 0 is the
//                             last day of the month before; invalid days run on)
//           ut_hours          universal time, hours; a negative value takes one
//                             step of +24 h onto the day before; 24 and above
//                             is not reduced
// Returns:  JulianDay; Gregorian calendar from 15 October 1582, Julian before
JulianDay julian_day_from_ut(int day, int month, int year, double ut_hours);

// Julian day of 0 h of a civil date: Gregorian from 15 October 1582, Julian before.
// Given:    day, month, year  civil date, no time shift
// Returns:  days, ending in .5
double day_number(int day, int month, int year);

// Whether the calendar in force has a civil date: the day lies within its
// month, February having 29 days in a leap year (the Gregorian rule from
// 15 October 1582, the Julian rule before, so that 5-14 October 1582 are
// Julian dates and exist). The Julian day of a date it lacks runs on into the
// next month (29.02.1900 is charted for 01.03.1900: see charted_date).
// Given:    day, month, year  civil date, month 1-12
bool date_exists(int day, int month, int year);

// Delta T, ephemeris minus universal time: a fit to the twentieth century,
// applied to every date.
// Given:    t  Julian centuries of universal time from JD 2415020
// Returns:  seconds (-7.396 at t = 0, 72.454 at t = 1)
double delta_t(double t);

// A date and time of day found from a Julian day.
struct CalendarDate {
    int day, month, year;  // civil date, Gregorian from JD 2299161, Julian before
    double ut_hours;       // hours in [0, 24)
    double time_hms;       // the same time of day, h.mmss (truncated)
};

// The Julian days the inverse takes: far beyond the years -9999 ... 9999,
// and near enough that every step stays inside a 32-bit integer.
constexpr double FAR_JULIAN_DAY = 1e9;

// Civil date and time of a Julian day (the classical inverse).
// Given:    jd  Julian day, universal time
// Returns:  CalendarDate; for |jd| beyond FAR_JULIAN_DAY the date 1 January
//           of the year +-FAR_YEAR (outside every caller's range) at 0 h
CalendarDate julian_day_to_date(double jd);
constexpr int FAR_YEAR = 99999999;

// The day a civil date is charted for: the date of its day number (the date
// itself where it exists).
CalendarDate charted_date(int day, int month, int year);

// Weekday of a Julian day of 0 h.
// Given:    jd0  Julian day of 0 h (ending in .5)
// Returns:  0 Sunday ... 6 Saturday, the index into the weekday names
int weekday_index(double jd0);

}  // namespace orbi::astro
