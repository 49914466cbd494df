#pragma once
// Calendar and Julian day. Pure functions.

namespace orbi::astro {

// Julian day of 0 h of a civil date: Gregorian from 15 October 1582, Julian before.
double day_number(int day, int month, int year);
// 0 Sunday ... 6 Saturday, from the Julian day of 0 h.
int weekday_index(double jd0);

}  // namespace orbi::astro
