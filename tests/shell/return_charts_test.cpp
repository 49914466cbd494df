// Return charts: the solar return from the pre-filled birthday, the septar
// year rule, lunar returns on either side of a return, the number of steps
// from starting dates across four centuries, and the bounded search.
#include "shell/return_charts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "platform/cp866.h"
#include "reference_fixture.h"
#include "support/figures.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// Days from the birthday, 12 April of the year in zone -1, to the moment jd:
// 0 within that day.
double days_from_birthday(double jd, int year) {
    const double start = astro::julian_day_from_ut(11, 4, year, 23).jd;
    return jd < start ? start - jd : jd > start + 1 ? jd - start - 1 : 0;
}

struct ReturnCharts : ::testing::Test, ReferenceSession {};

TEST_F(ReturnCharts, SolarReturnFromThePrefilledBirthday) {
    const double radix_sun = st.body_lon[0][0];
    bool found = false;
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { found = find_return(s, 14); }));
    ASSERT_TRUE(found);
    EXPECT_LE(days_from_birthday(st.jd, 2024), 1.0);
    EXPECT_NEAR(angle_diff(st.body_lon[0][0], radix_sun), 0, 0.00001);
    EXPECT_EQ(st.eph_mode, "n");
    EXPECT_EQ(to_utf8(st.title), "Solar");
    EXPECT_EQ(to_utf8(st.footer_text), "Solar auf den  " + to_utf8(st.data_text[2][F_DATE]) + "  " +
                                           st.data_text[2][F_TIME] + " Часы(GT)");
    EXPECT_EQ(st.data_text[2][F_DATE].substr(6), " 2024");
    // The whole chart of the found moment: the planets move on from the radix.
    EXPECT_GT(std::fabs(angle_diff(st.body_lon[5][0], st.body_lon[5][2])), 1.0);
}

TEST_F(ReturnCharts, SeptarYearRule) {
    struct Case {
        const char* typed;
        int year;
        const char* why;
    };
    const Case cases[] = {
        {"120422", 1919, "three years after birth: the first period, the birth moment itself"},
        {"120458", 1924, "39 years after birth: the sixth period, the return five years after birth"},
        {"120418", 1918, "a year before birth: the floor gives period 0, a year before birth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ReferenceSession r;
        const double radix_sun = r.st.body_lon[0][0];
        const double birth = r.jd_of(0);
        bool found = false;
        ASSERT_TRUE(r.run(reference_dated(c.typed), [&] { found = find_return(r.s, 16); }));
        ASSERT_TRUE(found);
        EXPECT_NEAR(angle_diff(r.st.body_lon[0][0], radix_sun), 0, 0.00001);
        if (c.year == 1919)
            // The search runs without ΔT: the found moment lies those 21 seconds after birth.
            EXPECT_NEAR(r.st.jd, birth, 0.001);
        else
            EXPECT_LE(days_from_birthday(r.st.jd, c.year), 1.0);
        EXPECT_EQ(r.st.set_year[2], c.year);
        EXPECT_EQ(to_utf8(r.st.footer_text).substr(0, 15), "Septar auf den ");
    }
}

TEST_F(ReturnCharts, LunarReturnsOnEitherSideOfAReturn) {
    const double radix_moon = st.body_lon[1][0];
    st.eph_mode = "l";
    st.jd = 2451646.5;  // 12 April 2000
    ASSERT_TRUE(search_return(st, 1, 27.32, radix_moon, 0).found);
    const double lunar_return = st.jd;

    st.jd = lunar_return + 0.05;
    ASSERT_TRUE(search_return(st, 1, 27.32, radix_moon, 0).found);
    EXPECT_NEAR(st.jd, lunar_return, 1e-5) << "just after a return: back to it";

    st.jd = lunar_return - 0.05;
    ASSERT_TRUE(search_return(st, 1, 27.32, radix_moon, 0).found);
    EXPECT_GT(lunar_return - st.jd, 26.5) << "just before one: nearly a period back";
    EXPECT_LT(lunar_return - st.jd, 28.5);
    EXPECT_NEAR(angle_diff(st.body_lon[1][0], radix_moon), 0, 0.000001);
}

TEST_F(ReturnCharts, LunarReturnOperationCastsTheChartAtTheReferencePlace) {
    const double radix_moon = st.body_lon[1][0];
    enter(2, "05.03. 2024", "01.0000", "-33.5200");  // main menu's today, Sydney's latitude
    bool found = false;
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { found = find_return(s, 15); }));
    ASSERT_TRUE(found);
    EXPECT_NEAR(angle_diff(st.body_lon[1][0], radix_moon), 0, 0.00001);
    EXPECT_LT(st.jd, jd_of(2) + 1e-9);
    EXPECT_GT(st.jd, jd_of(2) - 27.6);
    EXPECT_NEAR(st.geo_lat, astro::to_radians(-(33 + 52.0 / 60)), 1e-9);
    EXPECT_EQ(to_utf8(st.footer_text).substr(0, 14), "Lunar auf den ");
}

TEST_F(ReturnCharts, SearchesFromFourCenturiesEndInFewSteps) {
    // Start dates 1800-2200, for the Sun two days on as the operation starts
    // it, with the number of corrections taken.
    struct Case {
        int year, month, day;
        int body;
        int steps;
    };
    const Case cases[] = {
        {1800, 1, 1, 0, 4},  {1850, 6, 15, 0, 4},  {1900, 3, 1, 0, 4},   {1950, 12, 31, 0, 3},
        {2000, 2, 29, 0, 4}, {2100, 9, 9, 0, 4},   {2200, 12, 31, 0, 3}, {1800, 1, 1, 1, 6},
        {1850, 6, 15, 1, 5}, {1900, 3, 1, 1, 7},   {1950, 12, 31, 1, 4}, {2000, 2, 29, 1, 7},
        {2100, 9, 9, 1, 8},  {2200, 12, 31, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year << " body " << c.body);
        const double target = st.body_lon[c.body][2];
        const double start = astro::julian_day_from_ut(c.day, c.month, c.year, 1).jd;
        st.eph_mode = c.body == 0 ? "s" : "l";
        st.jd = start;
        const ReturnSearch r =
            search_return(st, c.body, c.body == 0 ? 365.25 : 27.32, target, c.body == 0 ? 2 : 0);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_NEAR(angle_diff(st.body_lon[c.body][0], target), 0, 0.000001);
        const double lead = c.body == 0 ? 2 : 0, period = c.body == 0 ? 365.25 : 27.32;
        EXPECT_LE(st.jd, start + lead + 0.01);
        EXPECT_GT(st.jd, start + lead - period - 1);
    }
}

TEST_F(ReturnCharts, SearchThatReachesItsBoundSaysSoAndRestoresTheRadix) {
    bool found = true;
    // One step is too few for any start; the key after the form answers the message.
    ASSERT_TRUE(run(REFERENCE_KEPT + "x", [&] { found = find_return(s, 14, 1); }));
    EXPECT_FALSE(found);
    EXPECT_EQ(row(25), " Момент возврата не найден: поиск остановлен. Нажмите клавишу");
    for (int b = 0; b < BODIES; ++b) EXPECT_EQ(st.body_lon[b][0], st.body_lon[b][2]) << b;
    EXPECT_EQ(st.eph_mode, "n");
}

}  // namespace
