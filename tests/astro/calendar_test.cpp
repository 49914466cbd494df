#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"

using namespace orbi::astro;

namespace {

struct JdCase {
    const char* what;
    int day, month, year;
    double ut;
    double jd0, jd, ut_after;
};

const JdCase kJdCases[] = {
    {"2000-01-01 0h", 1, 1, 2000, 0, 2451544.5, 2451544.5, 0},
    {"2000-01-01 12h", 1, 1, 2000, 12, 2451544.5, 2451545.0, 12},
    // 00:30 in zone -1 is -0.5 h UT: 23.5 h of day 0 of March, the 29 February.
    {"negative ut onto day 0", 1, 3, 2000, -0.5, 2451603.5, 2451604.479166667, 23.5},
    {"first Gregorian day", 15, 10, 1582, 0, 2299160.5, 2299160.5, 0},
    {"last Julian day", 4, 10, 1582, 0, 2299159.5, 2299159.5, 0},
    {"skipped day 10 October 1582 counts as Julian", 10, 10, 1582, 0, 2299165.5, 2299165.5, 0},
    {"origin of the Julian day", 1, 1, -4712, 12, -0.5, 0, 12},
    {"1900 January 0.5", 31, 12, 1899, 12, 2415019.5, 2415020.0, 12},
    {"ut of 24 h is not reduced", 1, 1, 2000, 24, 2451544.5, 2451545.5, 24},
    {"12 April 1992", 12, 4, 1992, 0, 2448724.5, 2448724.5, 0},
    {"31 April runs on to 1 May", 31, 4, 1992, 0, 2448743.5, 2448743.5, 0},
};

}  // namespace

TEST(Calendar, JulianDayTable) {
    for (const JdCase& c : kJdCases) {
        SCOPED_TRACE(c.what);
        const JulianDay j = julian_day_from_ut(c.day, c.month, c.year, c.ut);
        ASSERT_TRUE(std::isfinite(j.jd) && std::isfinite(j.t_cent) && std::isfinite(j.delta_t));
        EXPECT_EQ(j.jd0, c.jd0);
        EXPECT_NEAR(j.jd, c.jd, 1e-8);  // days
        EXPECT_NEAR(j.ut_hours, c.ut_after, 1e-12);
        EXPECT_EQ(day_number(c.day, c.month, c.year) == j.jd0, c.ut >= 0);
    }
}

TEST(Calendar, NoonOfJanuaryFirst2000) {
    const JulianDay j = julian_day_from_ut(1, 1, 2000, 12);
    EXPECT_EQ(j.jd, 2451545.0);
    EXPECT_NEAR(j.delta_t, 72.454, 0.0005);  // seconds
    // T of universal time is exactly 1; the ephemeris T adds delta_t.
    EXPECT_NEAR(j.t_cent, 1 + 72.454 / 86400 / 36525, 1e-14);  // centuries
}

TEST(Calendar, DeltaTPolynomial) {
    struct Case {
        double t, want;
    };
    const Case cases[] = {{0, -7.396}, {1, 72.454}, {-1, -2196.8}, {2, -918.0}};
    double worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const double got = delta_t(c.t);
        ASSERT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, c.want, 0.1);  // seconds: the figures of -1 and 2 are given to 0.1 s
        if (c.t == 0 || c.t == 1) {
            EXPECT_NEAR(got, c.want, 0.0005);
        }
        worst = std::max(worst, std::fabs(got - c.want));
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

TEST(Calendar, UniversalTimeFromTheClock) {
    EXPECT_NEAR(ut_from_clock(0.3, -1, false), -0.5, 1e-12);
    EXPECT_NEAR(ut_from_clock(14.3, -1, true), 12.5, 1e-12);
    EXPECT_NEAR(ut_from_clock(8.1530, 5.3, false), 8.25 + 5.5 + 0.5 / 60, 1e-9);
}

TEST(Calendar, DateOfAJulianDay) {
    struct Case {
        double jd;
        int day, month, year;
        double ut;
    };
    const Case cases[] = {
        {2451545.0, 1, 1, 2000, 12},   {2299160.0, 4, 10, 1582, 12}, {2299161.0, 15, 10, 1582, 12},
        {2415020.0, 31, 12, 1899, 12}, {0, 1, 1, -4712, 12},         {2451544.5, 1, 1, 2000, 0},
        {2451604.25, 29, 2, 2000, 18}, {2448724.5, 12, 4, 1992, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jd);
        const CalendarDate d = julian_day_to_date(c.jd);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.year, c.year);
        EXPECT_NEAR(d.ut_hours, c.ut, 1e-6);  // hours
        EXPECT_NEAR(d.time_hms, dec_to_sexa(c.ut), 1e-6);
    }
    EXPECT_NEAR(julian_day_to_date(2451545.0625).time_hms, 13.3, 1e-9);  // 13:30 as h.mmss
    // Day counts beyond 32 bits give a year outside every range, not an overflow.
    EXPECT_EQ(julian_day_to_date(1e12).year, FAR_YEAR);
    EXPECT_EQ(julian_day_to_date(-1e12).year, -FAR_YEAR);
    EXPECT_EQ(julian_day_to_date(FAR_JULIAN_DAY).year, 2733194);  // the last one computed
}

TEST(Calendar, DayNumberAndDateAgreeOverTheCenturies) {
    // Dates go to their day number and back, in the Julian calendar before the
    // reform and the Gregorian after: every third day from 4713 BC to AD 3000,
    // and every 37th day over the whole range of a 16-bit year.
    struct Range {
        double from, to, step;
    };
    const Range ranges[] = {{-0.5, 2817152.5, 3}, {day_number(1, 1, -32768), day_number(31, 12, 32767), 37}};
    int failures = 0;
    for (const Range& r : ranges)
        for (double jd0 = r.from; jd0 <= r.to && failures < 5; jd0 += r.step) {
            const CalendarDate d = julian_day_to_date(jd0);
            if (day_number(d.day, d.month, d.year) != jd0 || d.ut_hours != 0) {
                ADD_FAILURE() << "jd0 " << jd0 << " -> " << d.day << "." << d.month << "." << d.year;
                ++failures;
            }
        }
}

TEST(Calendar, Weekday) {
    EXPECT_EQ(weekday_index(2451544.5), 6);                 // Saturday, 1 January 2000
    EXPECT_EQ(weekday_index(2448724.5), 0);                 // Sunday, 12 April 1992
    EXPECT_EQ(weekday_index(day_number(15, 10, 1582)), 5);  // Friday
    EXPECT_EQ(weekday_index(day_number(4, 10, 1582)), 4);   // Thursday, the day before
    EXPECT_EQ(weekday_index(-0.5), 1);                      // Monday, 1 January 4713 BC
    // A Julian day that does not end in .5 still gives an index of the table.
    for (double j = 2451540; j < 2451550; j += 0.25) {
        const int w = weekday_index(j);
        EXPECT_TRUE(w >= 0 && w <= 6) << j;
    }
}

// Dates the calendar in force lacks run on into the next month; the days of
// both calendars around the switch, and leap years of each, exist.
TEST(Calendar, DatesTheCalendarLacksAndTheDayCharted) {
    struct Case {
        int day, month, year;
        bool exists;
        int charted_day, charted_month;
    };
    const Case cases[] = {
        {29, 2, 1900, false, 1, 3}, {29, 2, 2000, true, 29, 2},   {29, 2, 1700, false, 1, 3},
        {29, 2, 1500, true, 29, 2}, {29, 2, 1991, false, 1, 3},   {29, 2, 1992, true, 29, 2},
        {30, 2, 1990, false, 2, 3}, {31, 4, 1990, false, 1, 5},   {31, 6, 1990, false, 1, 7},
        {31, 7, 1990, true, 31, 7}, {10, 10, 1582, true, 20, 10}, {4, 10, 1582, true, 4, 10},
        {29, 2, -44, true, 29, 2},  {29, 2, -45, false, 1, 3},    {31, 12, -1, true, 31, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        EXPECT_EQ(date_exists(c.day, c.month, c.year), c.exists);
        const CalendarDate d = charted_date(c.day, c.month, c.year);
        EXPECT_EQ(d.day, c.charted_day);
        EXPECT_EQ(d.month, c.charted_month);
        EXPECT_EQ(d.year, c.year);
    }
    EXPECT_EQ(day_number(29, 2, 1900), 2415079.5);  // the Julian day of 1 March 1900
}
