#include "astro/calendar.h"

namespace orbi::astro {

// Placeholders until the calendar lands.
double ut_from_clock(double, double, bool) { return 0; }
JulianDay julian_day_from_ut(int, int, int, double ut_hours) { return {ut_hours, 0, 0, 0, 0}; }
double day_number(int, int, int) { return 0; }
double delta_t(double) { return 0; }
CalendarDate julian_day_to_date(double) { return {1, 1, 2000, 0, 0}; }
int weekday_index(double) { return 0; }

}  // namespace orbi::astro
