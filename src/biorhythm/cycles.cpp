/*
 * Turns a calendar date into a running day count and an age in days into positions in three cycle
 * tables. A date should pass check_date before day_number counts it; the difference of two such
 * counts is an age that cycles_at accepts. From there the two next_day overloads carry the date
 * and the positions forward together without recounting.
 */
#include "biorhythm/cycles.h"

namespace orbi::bio {

namespace {

constexpr std::array<int, 12> MONTH_DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// INT of a quotient: the floor, also for the years before year 1.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Division in C++ truncates toward zero, so -1 / 4 gives 0; the step down makes it -1, as the
    // leap-day count for year 0 needs.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// The odd length has no day on the middle crossing: days 12 and 13 stand at 41 and 39, whereas the
// emotional table returns to 40 on day 15.
const std::array<int, PHYSICAL> PHYSICAL_COLUMNS = {40, 43, 45, 47, 48, 49, 49, 48, 47, 45, 43, 41,
                                                    39, 37, 35, 33, 32, 31, 31, 32, 33, 35, 37};
const std::array<int, EMOTIONAL> EMOTIONAL_COLUMNS = {40, 43, 45, 47, 48, 49, 50, 50, 50, 49, 48, 47, 45, 43,
                                                      40, 37, 35, 33, 32, 31, 30, 30, 30, 31, 32, 33, 35, 37};
const std::array<int, INTELLECTUAL> INTELLECTUAL_COLUMNS = {40, 43, 46, 48, 50, 51, 52, 53, 53, 53, 52,
                                                            51, 50, 48, 46, 44, 41, 39, 36, 34, 32, 30,
                                                            29, 28, 27, 27, 27, 28, 29, 30, 32, 34, 37};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_length(int month, int year) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && is_leap_year(year)) return 29;
    return MONTH_DAYS[std::size_t(month - 1)];
}

int64_t day_number(const Date& date) {
    const int64_t y = int64_t(date.year) - 1;
    // For 1 March 2000, y is 1999: 729635 + 1 + 499 + 4 - 19 = 730120, and the loop adds 31 + 29
    // to reach 730180.
    int64_t n = y * 365 + date.day + floor_div(y, 4) + floor_div(y, 400) - floor_div(y, 100);
    for (int m = 1; m < date.month && m <= 12; ++m) n += month_length(m, date.year);
    return n;
}

int weekday_of(int64_t day_number) {
    int64_t w = day_number % 7;
    // The remainder keeps the sign of a negative day number, so -1 becomes 6 and stays a valid
    // index.
    return int(w < 0 ? w + 7 : w);
}

DateFault check_date(const Date& date) {
    // The month goes first because month_length gives 0 outside 1-12, which would blame the day
    // instead.
    if (date.month > 12 || date.month < 1) return DateFault::month;
    if (date.year == 0) return DateFault::year;
    // A day below 1 is refused like day 0: it names no day of the month.
    if (date.day < 1 || date.day > month_length(date.month, date.year)) return DateFault::day;
    return DateFault::none;
}

void next_day(Date& date) {
    ++date.day;
    if (date.day > month_length(date.month, date.year)) {
        date.day = 1;
        ++date.month;
        if (date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
}

Cycles cycles_at(int64_t age) {
    Cycles c;
    // Age 0 gives 1, 1, 1 and age 23 gives 1, 24, 24; a negative age could give a position below
    // 1, outside the tables.
    c.p = int(age % PHYSICAL) + 1;
    c.e = int(age % EMOTIONAL) + 1;
    c.i = int(age % INTELLECTUAL) + 1;
    return c;
}

void next_day(Cycles& c) {
    // The remainder is taken before adding 1, so 22 goes to 23 and 23 to 1, matching cycles_at for
    // the next age.
    c.p = c.p % PHYSICAL + 1;
    c.e = c.e % EMOTIONAL + 1;
    c.i = c.i % INTELLECTUAL + 1;
}

}  // namespace orbi::bio
