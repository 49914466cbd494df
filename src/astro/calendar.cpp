#include "astro/calendar.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi::astro {

namespace {

// Dates from this key on (year * 10000 + month * 100 + day) are Gregorian.
constexpr long GREGORIAN_KEY = 15821015;
// First Julian day number of the Gregorian calendar (15 October 1582).
constexpr double GREGORIAN_JD = 2299161;
// Mean month length of the day-number formula, single value (30.6000996): every
// month start lands just above its integer, which the INT needs.
const float MONTH_DAYS_F = 30.6001f;
const double MONTH_DAYS = double(30.6001f);

// Julian day of 0 h of a civil date. The month product and the century division
// are formed in 32-bit floats, as the day-number formula is defined. The year
// product is formed in 64 bits: for every year from -6700 to 6700 that is the
// same number as the 32-bit product, and beyond those years a 32-bit float can
// no longer hold the quarter days, so the day would come out one too early or late.
double jd0_of(int day, int month, int year) {
    const long key = long(year) * 10000 + long(month) * 100 + day;
    double b = -63.5;
    int yp = year + 4712, mp = month + 1;
    if (mp <= 3) {  // January and February count as months 13 and 14 of the year before
        mp += 12;
        yp -= 1;
    }
    if (key >= GREGORIAN_KEY) {
        const double a = INT(double((float(yp) + 88.0f) / 100.0f));
        b = 38 - a + b + INT(a / 4);
    }
    return INT(yp * 365.25) + INT(double(float(mp) * MONTH_DAYS_F)) + b + day;
}

}  // namespace

double ut_from_clock(double clock_hms, double zone_hms, bool summer) {
    double ut = sexa_to_dec(clock_hms) + sexa_to_dec(zone_hms);
    if (summer) ut -= 1;
    return ut;
}

double delta_t(double t) {
    // Coefficients are single values of the decimals.
    return (((double(-361.1f) * t + double(895.4f)) * t - double(693.7f)) * t + double(239.25f)) * t -
           double(7.396f);
}

JulianDay julian_day_from_ut(int day, int month, int year, double ut_hours) {
    JulianDay r{};
    if (ut_hours < 0) {  // one step onto the day before; day 0 is the last of the month before
        ut_hours += 24;
        day -= 1;
    }
    r.ut_hours = ut_hours;
    r.jd0 = jd0_of(day, month, year);
    const double days = r.jd0 - JD_1900 + ut_hours / 24;
    r.delta_t = delta_t(days / DAYS_PER_CENTURY);
    r.t_cent = (r.delta_t / 86400 + days) / DAYS_PER_CENTURY;
    r.jd = ut_hours / 24 + r.jd0;
    return r;
}

double day_number(int day, int month, int year) { return jd0_of(day, month, year); }

bool date_exists(int day, int month, int year) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool gregorian = long(year) * 10000 + long(month) * 100 + day >= GREGORIAN_KEY;
    // Years are counted astronomically (year 0 is 1 BC): every fourth is a leap
    // year, Gregorian centuries only when divisible by 400.
    const bool leap = year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

CalendarDate charted_date(int day, int month, int year) {
    return julian_day_to_date(day_number(day, month, year));
}

CalendarDate julian_day_to_date(double jd) {
    CalendarDate d{};
    if (!std::isfinite(jd)) jd = 0;  // no date to find: the origin, not undefined integer casts
    if (std::fabs(jd) > FAR_JULIAN_DAY) {
        // Beyond any calendar the program shows: a year no caller accepts.
        d.day = d.month = 1;
        d.year = jd > 0 ? FAR_YEAR : -FAR_YEAR;
        return d;
    }
    const double z = INT(jd - 0.5) + 1;
    double b;
    if (z < GREGORIAN_JD) {
        b = z + 1524;
    } else {
        const double alpha = INT((z - 1867216.25) / 36524.25);
        b = z + alpha - INT(alpha / 4) + 1525;
    }
    const double c = INT((b - double(122.1f)) / 365.25);  // 122.1 single
    const double ep = INT(365.25 * c);
    const double e = INT((b - ep) / MONTH_DAYS);
    d.day = int(std::lround(b - ep - INT(MONTH_DAYS * e)));
    d.month = int(e - 1 - 12 * INT(e / 14));  // 14 and 15 are January and February
    d.year = int(c - 4715 - INT((d.month + 7) / 10.0));
    d.ut_hours = (jd + 0.5 - INT(jd + 0.5)) * 24;
    d.time_hms = dec_to_sexa(d.ut_hours);
    return d;
}

int weekday_index(double jd0) {
    if (!std::isfinite(jd0)) return 0;
    const double x = jd0 + 1.5;
    const int w = int(std::lround(x - 7 * INT(x / 7)));
    return w == 7 ? 0 : w;  // a Julian day not ending in .5 can round up to 7: that is Sunday again
}

}  // namespace orbi::astro
