// Charts of two persons and of another place: the composite midpoints, the
// mean moment and place of the combined chart and its texts, the local houses,
// and the second person's chart.
#include "shell/combined_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/composite.h"
#include "support/fixture_person.h"
#include "support/session.h"

namespace orbi {
namespace {

constexpr double DEG = 3.14159265 / 180;

struct TwoCharts : ::testing::Test, test::TestSession {
    // The first radix computed into slot 0 and saved in slot 2, as the program start leaves it.
    void first_radix() {
        compute_chart(st, 0, 0);
        copy_slot(st, 2, 0);
    }
};

TEST(CompositeMidpoints, ShorterArcAndExactOpposition) {
    struct Case {
        double first, second, want;
        const char* why;
    };
    const Case cases[] = {
        {10, 350, 0, "across 0 Aries, forwards"},
        {350, 10, 0, "across 0 Aries, backwards"},
        {100, 140, 120, "plain midpoint"},
        {0, 180, 270, "exactly opposite: 90 degrees behind the first chart's body"},
        {200, 20, 110, "exactly opposite again"},
        {300, 60, 0, "the shorter of the two arcs"},
    };
    ChartState st;
    for (int b = 0; b < 6; ++b) {
        st.body_lon[b][0] = cases[b].first;
        st.body_lon[b][1] = cases[b].second;
    }
    st.body_lon[11][0] = 77;  // bodies 11 and 12 keep the first radix's values
    st.body_lon[11][1] = 13;
    st.house_cusp[10][0] = 350 * DEG;
    st.house_cusp[10][1] = 30 * DEG;
    composite_midpoints(st);
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(cases[b].why);
        EXPECT_NEAR(st.body_lon[b][0], cases[b].want, 1e-9);
    }
    EXPECT_EQ(st.body_lon[11][0], 77);
    EXPECT_NEAR(st.house_cusp[10][0], 10 * DEG, 1e-9);
}

TEST(CombinedTexts, AngleFieldsWithoutPlusSign) {
    struct Case {
        double dms;
        int digits;
        const char* want;
    };
    const Case cases[] = {
        {52.3105, 2, "52.3105"},                           // a positive latitude has no "+"
        {-33.5212, 2, "-33.5212"},  {5.05, 2, "05.0500"},  // the fraction padded with zeros
        {0, 2, "00.0000"},          {-13.24, 3, "-013.2400"}, {150.0001, 3, "150.0001"},
        {54.0802, 2, "54.0802"},     // not "54.0801" from the print form .08019999...
        {54.9999999, 2, "54.0000"},  // a fraction rounded up to 1 shows no digits
    };
    for (const Case& c : cases) EXPECT_EQ(angle_field_text(c.dms, c.digits), c.want) << c.dms;
}

TEST(CombinedTexts, MeanMomentAsDateAndTimeFields) {
    struct Case {
        const char *date0, *time0, *date1, *time1, *zone, *want_date;
        std::vector<std::string> want_time;
    };
    const Case cases[] = {
        {"12.04. 1992", "14.3000", "12.04. 1992", "14.3000", "-01.0000", "12.04. 1992", {"13.3000"}},
        {"31.12. 1999", "23.0000", "02.01. 2000", "01.0000", "+00.0000", "01.01. 2000", {"12.0000"}},
        {"01.01.-0044", "00.0000", "01.01.-0044", "00.0000", "+00.0000", "01.01.-0044", {"00.0000"}},
        // Half a second: the nearest whole second either way, never 60 seconds ("09.2960").
        {"01.01. 2000",
         "09.2959",
         "01.01. 2000",
         "09.3000",
         "+00.0000",
         "01.01. 2000",
         {"09.2959", "09.3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date0);
        ChartState st;
        test::enter_data_set(st, 0, c.date0, c.time0, c.zone, "+52.3105", "-013.2400");
        test::enter_data_set(st, 1, c.date1, c.time1, c.zone, "+52.3105", "-013.2400");
        combined_data(st);
        EXPECT_EQ(st.data_text[2][F_DATE], c.want_date);
        const std::string& time = st.data_text[2][F_TIME];
        EXPECT_NE(std::find(c.want_time.begin(), c.want_time.end(), time), c.want_time.end()) << time;
        EXPECT_NEAR(st.set_time[2], std::atof(time.c_str()), 1e-9);
    }
}

TEST_F(TwoCharts, CombinedChartOfOneMomentAndPlaceIsTheRadixWithoutDeltaT) {
    test::enter_data_set(st, 0, "12.04. 1992", "14.3000", "-01.0000", "+52.3105", "-013.2400");
    test::enter_data_set(st, 1, "12.04. 1992", "14.3000", "-01.0000", "+52.3105", "-013.2400");
    first_radix();
    const ChartState radix = st;
    type("\r");  // the result screen
    combined_operation(s);

    EXPECT_EQ(st.data_text[2][F_LAT], "52.3105");
    EXPECT_EQ(st.data_text[2][F_LON], "-013.2400");
    EXPECT_EQ(st.data_text[2][F_DATE], "12.04. 1992");
    EXPECT_EQ(st.data_text[2][F_TIME], "13.3000");  // universal time
    EXPECT_EQ(to_utf8(st.footer_text), "Combin auf den  12.04. 1992  13.3000 Часы(GT)");
    EXPECT_NEAR(st.t_cent, (radix.jd - 2415020) / 36525, 1e-12);
    EXPECT_LT(st.t_cent, radix.t_cent);  // the radix carries delta T

    // The radix computed at the moment without delta T: bodies, sidereal time and houses.
    ChartState want = radix;
    want.t_cent = (radix.jd - 2415020) / 36525;
    compute_bodies(want, 0, want.t_cent);
    compute_sidereal_and_houses(want, 0);
    for (int b = 0; b < BODIES; ++b) EXPECT_NEAR(st.body_lon[b][0], want.body_lon[b][0], 1e-9) << b;
    for (int k = 1; k <= 12; ++k) EXPECT_NEAR(st.house_cusp[k][0], want.house_cusp[k][0], 1e-9) << k;
    // The Moon moves about half an arc second in a second of time: delta T shows.
    EXPECT_GT(std::fabs(st.body_lon[1][0] - radix.body_lon[1][0]), 0.001);

    // The result screen: the mean latitude through "+###.####", the date and the UT time.
    EXPECT_EQ(at(10, 32, 17), "Gemittelte Werte:");
    EXPECT_EQ(at(14, 13, 61), " +52.3105         -13.2400         12. 4. 1992        13.3000");
}

TEST_F(TwoCharts, CombinedChartAveragesMomentAndPlace) {
    test::enter_data_set(st, 0, "01.01. 2000", "00.0000", "+00.0000", "+50.0000", "-010.0000");
    test::enter_data_set(st, 1, "03.01. 2000", "12.0000", "+00.0000", "-10.3000", "+020.0000");
    combined_data(st);
    EXPECT_EQ(st.data_text[2][F_DATE], "02.01. 2000");
    EXPECT_EQ(st.data_text[2][F_TIME], "06.0000");
    EXPECT_EQ(st.data_text[2][F_LAT], "19.4500");  // (50 - 10.5) / 2 = 19.75
    EXPECT_EQ(st.data_text[2][F_LON], "005.0000");
    EXPECT_NEAR(st.set_lat[2], 19.45, 1e-9);
    EXPECT_NEAR(st.set_lon[2], 5, 1e-9);
}

TEST_F(TwoCharts, LocalHousesDependOnlyOnTheBirthPlace) {
    // The midheaven's right ascension is the east longitude: 13 24 east. The
    // obliquity of the moment (nutation) moves the cusps by hundredths of an arc second.
    const double arc_second = DEG / 3600;
    std::array<double, 13> cusps_first{};
    for (const char* time : {"03.1500", "21.4000"}) {
        SCOPED_TRACE(time);
        test::enter_data_set(st, 0, "12.04. 1992", time, "-01.0000", "+52.3105", "-013.2400");
        first_radix();
        local_houses_operation(s);
        EXPECT_NEAR(st.ramc, 13.4 * DEG, 1e-12);
        if (cusps_first[1] == 0)
            for (int k = 1; k <= 12; ++k) cusps_first[size_t(k)] = st.house_cusp[k][0];
        else
            for (int k = 1; k <= 12; ++k)
                EXPECT_NEAR(st.house_cusp[k][0], cusps_first[size_t(k)], 0.1 * arc_second) << k;
        // The bodies are the radix's of that birth time.
        EXPECT_EQ(st.body_lon[1][0], st.body_lon[1][2]);
    }
}

TEST_F(TwoCharts, SecondPersonIntoSlotOneAtItsOwnPlace) {
    test::enter_data_set(st, 0, "12.04. 1992", "14.3000", "-01.0000", "+52.3105", "-013.2400");
    test::enter_data_set(st, 1, "01.01. 1990", "08.3000", "-03.0000", "-33.5500", "-151.1200");
    first_radix();
    compute_second(st, 1);
    EXPECT_EQ(st.slot, 1);
    EXPECT_EQ(st.data_set, 1);
    EXPECT_NEAR(st.geo_lat, -astro::sexa_to_dec(33.55) * DEG, 1e-12);
    EXPECT_NE(st.body_lon[0][1], st.body_lon[0][0]);
    EXPECT_EQ(st.body_lon[0][0], st.body_lon[0][2]);  // slot 0 untouched
}

}  // namespace
}  // namespace orbi
