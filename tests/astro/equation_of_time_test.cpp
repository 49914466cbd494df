// The equation of time against a worked figure, and its extremes over a year.
#include <gtest/gtest.h>

#include "astro/calendar.h"
#include "astro/sun.h"

using namespace orbi::astro;

namespace {

double centuries_of(double jde) { return (jde - JD_1900) / DAYS_PER_CENTURY; }

TEST(EquationOfTime, WorkedFigureAndTheYearsExtremes) {
    // 1992 October 13, 0 h ephemeris time: +13 min 42.6 s (0.01 min is 0.6 s).
    EXPECT_NEAR(equation_of_time(centuries_of(2448908.5)), 13.7094, 0.01);
    // Over 2001 the least value falls in mid-February (-14 min 13 s), the
    // greatest at the start of November (+16 min 26 s).
    double low = 100, high = -100, low_day = 0, high_day = 0;
    const double start = 2451910.5;  // 2001 January 1
    for (int day = 0; day < 365; ++day) {
        const double e = equation_of_time(centuries_of(start + day));
        if (e < low) low = e, low_day = day;
        if (e > high) high = e, high_day = day;
    }
    EXPECT_NEAR(low, -14.22, 0.05);
    EXPECT_NEAR(high, 16.43, 0.05);
    EXPECT_NEAR(low_day, 41, 2);    // February 11
    EXPECT_NEAR(high_day, 306, 2);  // November 3
}

}  // namespace
