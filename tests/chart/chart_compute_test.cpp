// The chart procedures: the moment from the data texts, the latitude of the
// equator, the polar fallback of the semi-arc systems, the ephemeris modes and
// a whole chart with nothing but finite values in the state.
#include "chart/chart_compute.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "platform/cp866.h"
#include "support/reference.h"

namespace orbi {
namespace {

// A data set as the entry form leaves it: the texts and their numeric copies.
void enter(ChartState& st, int d, const char* date, const char* time, const char* summer, const char* zone,
           const char* lat, const char* lon) {
    // Points at the texts of data set d inside the state, so the assignments below change st
    // itself.
    std::string* t = st.data_text[d];
    t[F_DATE] = date;
    t[F_TIME] = time;
    t[F_SUMMER] = summer;
    t[F_ZONE] = zone;
    t[F_LAT] = lat;
    t[F_LON] = lon;
    const std::string ds(date);
    // The date has fixed columns, "DD.MM. YYYY". The year takes five characters from position 6,
    // so " 2000" gives 2000 and "-9999" keeps its sign.
    st.set_day[d] = static_cast<int16_t>(std::stoi(ds.substr(0, 2)));
    st.set_month[d] = static_cast<int16_t>(std::stoi(ds.substr(3, 2)));
    st.set_year[d] = static_cast<int16_t>(std::stoi(ds.substr(6, 5)));
    // Times, zones and coordinates keep their minutes and seconds as decimal digits: "14.3000"
    // becomes 14.3 and means 14 h 30 min. std::atof stops at a blank after the sign, so "- 1.0000"
    // is stored as zero.
    st.set_time[d] = std::atof(time);
    st.set_zone[d] = std::atof(zone);
    st.set_lat[d] = std::atof(lat);
    st.set_lon[d] = std::atof(lon);
}

// GoogleTest builds a new fixture for each test, so changes to st do not carry over from one test
// to the next.
struct ChartFixture : ::testing::Test {
    ChartState st;
    void SetUp() override { test::load_reference_state(st); }
};

TEST_F(ChartFixture, MomentFromTheDataTexts) {
    // jd0 is the Julian day at 0 h of the UT date, which can differ from the date entered; jd is
    // jd0 + ut / 24.
    struct Case {
        const char *date, *time, *summer, *zone;
        double ut, jd0, jd;
        const char* why;
    };
    // UT is clock plus zone, less one hour for "j": 14:30 - 1 h - 1 h = 12.5. For 00:30 in zone -1
    // the sum is -0.5, so UT becomes 23.5 and jd0 falls back one day. The blank-after-sign case
    // needs the zone's text, because its numeric copy is zero.
    const Case cases[] = {
        {"01.01. 2000", "12.0000", "n", "+00.0000", 12, 2451544.5, 2451545.0, "noon UT"},
        {"01.03. 2000", "00.3000", "n", "-01.0000", 23.5, 2451603.5, 2451603.5 + 23.5 / 24,
         "00:30 in zone -1: the day before, 29 February"},
        {"01.03. 2000", "00.3000", "n", "- 1.0000", 23.5, 2451603.5, 2451603.5 + 23.5 / 24,
         "a blank after the sign is read as the form stores it"},
        {"01.07. 2000", "14.3000", "j", "-01.0000", 12.5, 2451726.5, 2451727.0 + 0.5 / 24, "summer time"},
        {"01.07. 2000", "14.3000", "J", "-01.0000", 13.5, 2451726.5, 2451727.0 + 1.5 / 24,
         "only the lower-case j is summer time"},
        {"15.10. 1582", "00.0000", "n", "+00.0000", 0, 2299160.5, 2299160.5, "first Gregorian day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        enter(st, 1, c.date, c.time, c.summer, c.zone, "+52.3105", "-013.2400");
        compute_julian_day(st, 1);
        EXPECT_NEAR(st.ut_hours, c.ut, 1e-9);
        EXPECT_NEAR(st.jd0, c.jd0, 1e-9);
        EXPECT_NEAR(st.jd, c.jd, 1e-9);
    }
    enter(st, 1, "01.01. 2000", "12.0000", "n", "+00.0000", "+52.3105", "-013.2400");
    compute_julian_day(st, 1);
    EXPECT_NEAR(st.delta_t[1], 72.454, 0.001) << "Delta T goes to the data set's index";
    // The centuries count from JD 2415020.0, which lies 36525 days before noon of 1 January 2000,
    // hence the 1. Delta T is added, converted from seconds to days to centuries.
    EXPECT_NEAR(st.t_cent, 1 + 72.454 / 86400 / 36525, 1e-12);
}

TEST_F(ChartFixture, DateOfAJulianDay) {
    st.jd = 2451545.0;
    // The result comes back twice: as the returned date, and in the state's ut_hours and date
    // fields.
    const astro::CalendarDate d = julian_day_to_date(st);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.year, 2000);
    EXPECT_NEAR(st.ut_hours, 12, 1e-9);
    EXPECT_EQ(st.date_day, 1);
    EXPECT_EQ(st.date_month, 1);
    EXPECT_EQ(st.date_year, 2000);
    EXPECT_NEAR(st.date_time, 12.0, 1e-9);
    // 13 h 30 min of 12 April 1992 (a fraction of a day that binary holds exactly).
    st.jd = 2448724.5 + 13.5 / 24;
    julian_day_to_date(st);
    EXPECT_EQ(st.date_day, 12);
    EXPECT_EQ(st.date_month, 4);
    EXPECT_EQ(st.date_year, 1992);
    // date_time has the form hours.minutes, so 13.5 hours reads 13.3, not 13.5.
    EXPECT_NEAR(st.date_time, 13.3, 1e-9);
}

TEST_F(ChartFixture, LatitudeZeroBecomesATenthOfASecondNorth) {
    enter(st, 0, "01.01. 2000", "12.0000", "n", "+00.0000", "+00.0000", "+000.0000");
    compute_chart(st, 0, 0);
    // In degrees.minutes-seconds notation 0.00001 is 0.1 second of arc. The vertex depends on the
    // tangent of the colatitude, which has no finite value at the equator itself.
    EXPECT_EQ(st.set_lat[0], 0.00001);
    EXPECT_EQ(st.data_text[0][F_LAT], "+00.0000") << "the entered text stays";
    EXPECT_GT(st.geo_lat, 0);
    EXPECT_TRUE(std::isfinite(st.vertex[0]));
}

TEST_F(ChartFixture, PolarSemiArcSystemsFallBackToPorphyry) {
    // At 70 degrees north with RAMC 280.5 the Koch and Placidus semi-arcs do not exist.
    // A system number outside 1-9 computes Koch.
    struct Case {
        int system;
        double lat;
        const char* name;
    };
    // With this obliquity the polar circle lies at 90 - 23.44 = 66.56 degrees. Systems 1 and 2
    // fall back at 70, while 3 keeps its own name there. 12 and -70 are outside 1-9, so they
    // become Koch first and then fall back; 0 at 48.06 stays Koch.
    const Case cases[] = {{1, 70, "Порфирий"},  {2, 70, "Порфирий"},    {3, 70, "Равн."},
                          {12, 70, "Порфирий"}, {-70, -70, "Порфирий"}, {1, 48.06, "Кох "},
                          {0, 48.06, "Кох "},   {2, -48.06, "Плацидус"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        SCOPED_TRACE(c.lat);
        st.set_lat[0] = c.lat;
        // RAMC and obliquity are set directly, in radians, so no date or time has to be entered
        // for this test.
        st.ramc = 280.5 * astro::RAD_PER_DEG;
        st.obliquity = 23.44 * astro::RAD_PER_DEG;
        st.house_system = static_cast<int16_t>(c.system);
        houses_from_ramc(st, 0);
        // The state holds the name in CP866 while this source is UTF-8. The blank after "Кох" is
        // part of the expected name.
        EXPECT_EQ(st.house_system_name, to_cp866(c.name));
        for (int k = 1; k <= 12; ++k) {
            ASSERT_TRUE(std::isfinite(st.house_cusp[k][0]));
            EXPECT_TRUE(st.house_cusp[k][0] >= 0 && st.house_cusp[k][0] < 2 * astro::PI);
        }
    }
}

TEST_F(ChartFixture, HousesRebuiltAroundAMovedMidheaven) {
    enter(st, 0, "12.04. 1992", "14.3000", "n", "-01.0000", "+52.3105", "-013.2400");
    compute_chart(st, 0, 0);
    // The sum is not reduced to one turn, so the chart chosen must have its midheaven below 320
    // degrees, or the comparison at the end would be off by a full circle.
    const double mc = st.house_cusp[10][0] + 40 * astro::RAD_PER_DEG;
    st.house_cusp[10][0] = mc;
    // Must come before houses_from_ramc, which builds the cusps from st.ramc; with the old RAMC
    // the midheaven would return to its old place, 40 degrees away.
    ramc_from_mc(st, 0);
    houses_from_ramc(st, 0);
    EXPECT_NEAR(st.house_cusp[10][0], mc, 1e-7);  // radians
}

// Every number of the slot and the scalars is finite and in its range.
void expect_sound_slot(const ChartState& st, int s) {
    // Body longitudes are in degrees, unlike the house cusps, which are in radians. A failed
    // ASSERT leaves only this helper, not the calling test.
    for (int b = 0; b < BODIES; ++b) {
        ASSERT_TRUE(std::isfinite(st.body_lon[b][s]) && std::isfinite(st.body_lat[b][s])) << b;
        EXPECT_TRUE(st.body_lon[b][s] >= 0 && st.body_lon[b][s] < 360) << b;
        EXPECT_TRUE(st.body_retro[b][s] == " " || st.body_retro[b][s] == "R") << b;
    }
    for (int k = 1; k <= 12; ++k) {
        ASSERT_TRUE(std::isfinite(st.house_cusp[k][s])) << k;
        // The sign cusps are fixed: 0 for k = 1 up to 330 for k = 12.
        EXPECT_EQ(st.sign_cusp[k][s], 30.0 * k - 30);
    }
    for (double x : {st.vertex[s], st.east_point[s], st.sidereal_hours[s], st.jd, st.jd0, st.t_cent,
                     st.ut_hours, st.obliquity, st.ramc, st.geo_lat})
        ASSERT_TRUE(std::isfinite(x));
    // The modulus is shared state, so a computation that changes it has to put 360 back.
    EXPECT_EQ(st.mod_base, 360);
}

TEST_F(ChartFixture, WholeChartsStaySound) {
    struct Case {
        const char *date, *lat;
        int system;
    };
    // The extremes of year and latitude. At 23:59:59 in zone +12 UT falls on the next day, so the
    // 31.12. 9999 case runs into the year 10000.
    const Case cases[] = {
        {"12.04. 1992", "+52.3105", 1}, {"01.01. 2000", "+89.5959", 2}, {"01.01. 2000", "-89.5959", 8},
        {"31.12. 9999", "+48.0600", 5}, {"01.01.-9999", "-33.5400", 4}, {"29.02. 1900", "+00.0000", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        enter(st, 2, c.date, "23.5959", "n", "+12.0000", c.lat, "-179.5959");
        st.house_system = static_cast<int16_t>(c.system);
        // Data set and slot have different numbers, so mixing up the two indices shows in the
        // checks below.
        compute_chart(st, 2, 1);
        EXPECT_EQ(st.data_set, 2);
        EXPECT_EQ(st.slot, 1);
        expect_sound_slot(st, 1);
    }
}

TEST_F(ChartFixture, SunOnlyAndMoonOnlyLeaveTheOtherBodies) {
    enter(st, 0, "01.01. 2000", "12.0000", "n", "+00.0000", "+51.2800", "+000.0000");
    compute_chart(st, 0, 0);
    // One body must be retrograde at the start, or the blank marks expected later would prove
    // nothing.
    ASSERT_EQ(st.body_retro[6][0], "R");
    double before[BODIES];
    // A copy is needed because compute_bodies overwrites the longitudes in place.
    for (int b = 0; b < BODIES; ++b) before[b] = st.body_lon[b][0];

    st.eph_mode = "s";
    compute_bodies(st, 0, st.t_cent + 0.001);
    // 36.5 days later, near perihelion: a little more than 36 degrees.
    EXPECT_NEAR(st.body_lon[0][0] - before[0], 37, 1.5) << "the Sun moved";
    // Exact equality is intended: a body that is left out keeps its stored value bit for bit.
    for (int b = 1; b < BODIES; ++b) EXPECT_EQ(st.body_lon[b][0], before[b]) << b;
    for (int b = 0; b <= BODIES; ++b) EXPECT_EQ(st.body_retro[b][0], " ") << b;

    st.eph_mode = "l";
    compute_bodies(st, 0, st.t_cent + 0.0001);
    // 3.65 days at 11.8 to 15.4 degrees a day.
    EXPECT_NEAR(st.body_lon[1][0] - before[1], 49, 8) << "the Moon moved";
    EXPECT_GT(std::fabs(st.body_lon[1][0] - before[1]), 1) << "the Moon moved";
    // Starts at 2 because the Sun was already moved by the "s" run and no longer matches
    // before[0].
    for (int b = 2; b < BODIES; ++b) EXPECT_EQ(st.body_lon[b][0], before[b]) << b;
}

}  // namespace
}  // namespace orbi
