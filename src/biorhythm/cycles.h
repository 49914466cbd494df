#pragma once
// The biorhythm's own calendar and its three cycles. Pure functions.
//
// The biorhythm counts whole days in the proleptic Gregorian calendar, with
// 1 January of year 1 as day 1; it needs neither the clock time nor the
// place, and it does not go through the Julian day of the charts.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orbi::bio {

struct Date {
    int day = 1, month = 1, year = 1;
    bool operator==(const Date&) const = default;
};

// February has 29 days in a year divisible by 4 and not by 100, or by 400.
bool is_leap_year(int year);
// Days of month 1-12 of the given year.
int month_length(int month, int year);

// Day number of a date: (y - 1) * 365 + the days of the months before m + d
// + INT((y - 1) / 4) + INT((y - 1) / 400) - INT((y - 1) / 100), INT the floor.
// Given:    a date whose month is 1-12
// Returns:  days, 1 January of year 1 being day 1 (a Monday)
int64_t day_number(const Date& date);
// The index into weekday_name of a day number: N mod 7, 0 Sunday.
int weekday_of(int64_t day_number);

// The part of a date that the date dialog refuses first (month, then year,
// then day), or none.
enum class DateFault { none, month, year, day };
DateFault check_date(const Date& date);

// The next day: past the month's length day 1 of the next month, past month
// 12 January of the next year.
void next_day(Date& date);

// The three cycles: physical 23, emotional 28, intellectual 33 days.
constexpr int PHYSICAL = 23, EMOTIONAL = 28, INTELLECTUAL = 33;

// The screen column of each cycle day 1 ... length; column 40 is the zero
// line. The printer takes the same numbers as its count of blanks.
extern const std::array<int, PHYSICAL> PHYSICAL_COLUMNS;
extern const std::array<int, EMOTIONAL> EMOTIONAL_COLUMNS;
extern const std::array<int, INTELLECTUAL> INTELLECTUAL_COLUMNS;

// Cycle positions p, e, i: table entries 1 ... 23, 28, 33.
struct Cycles {
    int p = 1, e = 1, i = 1;
    bool operator==(const Cycles&) const = default;
    int physical_column() const { return PHYSICAL_COLUMNS[std::size_t(p - 1)]; }
    int emotional_column() const { return EMOTIONAL_COLUMNS[std::size_t(e - 1)]; }
    int intellectual_column() const { return INTELLECTUAL_COLUMNS[std::size_t(i - 1)]; }
};

// The positions at an age of `age` days (not negative): (age mod length) + 1.
Cycles cycles_at(int64_t age);
// One day on: each position up by one, from the cycle length back to 1.
void next_day(Cycles& cycles);

}  // namespace orbi::bio
