/*
 * Checks that the date text comes out as MM-DD-YYYY, taken from ORBIMETER_TODAY when that holds
 * day.month.year and from the host otherwise, and that the seconds count stays below one day.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace orbi {
namespace {

TEST(Clock, TodayFromTheEnvironment) {
    setenv("ORBIMETER_TODAY", "24.12.1993", 1);
    EXPECT_EQ(system_date(), "12-24-1993");
    // One-digit days and months are padded to two digits.
    setenv("ORBIMETER_TODAY", "1.2.2024", 1);
    EXPECT_EQ(system_date(), "02-01-2024");
    // Not DD.MM.YYYY: the host's date is used.
    setenv("ORBIMETER_TODAY", "1993-12-24", 1);
    EXPECT_TRUE(std::regex_match(system_date(), std::regex(R"(\d\d-\d\d-\d{4})")));
    EXPECT_NE(system_date(), "12-24-1993");
    unsetenv("ORBIMETER_TODAY");
    EXPECT_TRUE(std::regex_match(system_date(), std::regex(R"(\d\d-\d\d-\d{4})")));
}

TEST(Clock, SecondsSinceMidnightWithinADay) {
    double s = seconds_since_midnight();
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 86400);
}

}  // namespace
}  // namespace orbi
