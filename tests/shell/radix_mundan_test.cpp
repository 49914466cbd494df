// Mundane positions: the four angles of the semi-arc system on both sides of
// the wrap of the right ascensions, points without a semi-arc, and the
// operation's page and chart for bodies placed on the ascendant and midheaven.
#include "shell/radix_mundan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/mundane_position.h"
#include "support/session.h"

namespace orbi {
namespace {

constexpr double DEG = 3.14159265 / 180;
// The program's arccosine carries a 32-bit half circle: semi-arcs are off by up
// to 2e-5 degrees from the exact ones, a tenth of an arc second.
constexpr double TOLERANCE = 1e-4;  // degrees

// The nocturnal semi-arc of a declination at a latitude, degrees.
double semi_arc(double decl, double lat) {
    return std::acos(std::tan(lat * DEG) * std::tan(decl * DEG)) / DEG;
}

// Distance on the circle, so that 359.9999999 counts as near 0.
double circle_gap(double a, double b) {
    const double d = std::fabs(std::fmod(a - b + 720, 360));
    return std::min(d, 360 - d);
}

TEST(MundanePosition, AnglesOfTheSemiArcSystem) {
    struct Case {
        double lower_meridian, decl, lat;
    };
    // 200: rising below setting in right ascension (the wrap case); 10 and 350: the other way round.
    const Case cases[] = {{200, 10, 50}, {10, 10, 50}, {350, -15, 48}, {200, -20, -40}, {95, 0, 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower_meridian << " " << c.decl << " " << c.lat);
        const double n = semi_arc(c.decl, c.lat), r = c.lower_meridian;
        struct Point {
            double ra, m;
            const char* what;
        };
        const Point points[] = {
            {r - n, 0, "ascendant"},           {r, 90, "lower meridian"},
            {r + n, 180, "descendant"},        {r - 180, 270, "midheaven"},
            {r - n / 2, 45, "house 2 middle"}, {r - n - (180 - n) / 2, 315, "house 11 end"}};
        for (const Point& p : points) {
            SCOPED_TRACE(p.what);
            const MundanePosition got =
                mundane_position(astro::reduce_360(p.ra), c.decl, c.lower_meridian, c.lat * DEG);
            ASSERT_TRUE(got.defined);
            EXPECT_LT(circle_gap(got.m, p.m), TOLERANCE);
            EXPECT_GE(got.m, 0);
            EXPECT_LT(got.m, 360);
        }
    }
}

TEST(MundanePosition, NoSemiArcBeyondThePolarLimit) {
    // At 70 north a declination above 20 degrees never sets (or never rises below -20).
    for (double decl : {23.0, -23.0, 20.1})
        EXPECT_FALSE(mundane_position(100, decl, 200, 70 * DEG).defined) << decl;
    EXPECT_TRUE(mundane_position(100, 19.9, 200, 70 * DEG).defined);
    // tan 45 * tan 45 is 1 within rounding: no semi-arc, no division by zero.
    const MundanePosition edge = mundane_position(100, 45, 200, 45 * DEG);
    EXPECT_TRUE(!edge.defined || std::isfinite(edge.m));
}

struct MundanChart : ::testing::Test, test::TestSession {
    void birth(const char* lat) {
        std::string* t = st.data_text[0];
        t[F_DATE] = "12.04. 1992";
        t[F_TIME] = "14.3000";
        t[F_SUMMER] = "n";
        t[F_ZONE] = "-01.0000";
        t[F_LAT] = lat;
        t[F_LON] = "-013.2400";
        st.set_day[0] = 12;
        st.set_month[0] = 4;
        st.set_year[0] = 1992;
        st.set_lat[0] = std::atof(lat);
        st.set_lon[0] = -13.24;
        st.house_system = 2;
        st.operation = 17;
        compute_chart(st, 0, 0);
    }
    // The operation with Enter for its page; the page is put back on the
    // console afterwards, as it stood while it waited for that key.
    void run_operation() {
        copy_slot(st, 2, 0);
        type("\r");
        bool kept = false;
        ScreenImage page;
        keys.on_poll = [&] {
            if (!kept) page = con.save_screen();
            kept = true;
        };
        radix_mundan(s);
        keys.on_poll = nullptr;
        con.restore_screen(page);
    }
};

TEST_F(MundanChart, BodiesOnAscendantAndMidheaven) {
    birth("+52.3105");
    st.body_lon[2][0] = st.house_cusp[1][0] / DEG;  // Mercury on the ascendant
    st.body_lat[2][0] = 0;
    st.body_lon[3][0] = st.house_cusp[10][0] / DEG;  // Venus on the midheaven
    st.body_lat[3][0] = 0;
    run_operation();

    EXPECT_LT(circle_gap(st.body_lon[2][0], 0), TOLERANCE);
    EXPECT_LT(circle_gap(st.body_lon[3][0], 270), TOLERANCE);
    EXPECT_EQ(st.operation, 1);
    EXPECT_EQ(to_utf8(st.title), "Radix-Mundan");
    EXPECT_EQ(to_utf8(st.body_name[11]), to_utf8(test::TestSession().st.body_name[11]));  // restored
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(st.house_cusp[i][0], (30.0 * i - 30) * DEG, 1e-12);
    // The page as it was left: heading, then Mercury's line on row 10.
    EXPECT_EQ(at(7, 8, 64), "Планета     Мунд. позиция                Зодиак    Мундан       ");
    const std::string mercury = at(10, 8, 26);
    EXPECT_TRUE(mercury == "Меркур.:     0°00   1.дом " || mercury == "Меркур.:    30°00  12.дом ")
        << mercury;
    EXPECT_EQ(at(11, 8, 26), "Венера :     0°00  10.дом ");
    EXPECT_EQ(at(8, 34, 20), "               0:00 ");
}

TEST_F(MundanChart, CircumpolarPointsAreMarkedAndKeepTheirLongitude) {
    birth("+70.0000");
    run_operation();
    int marked_bodies = 0, marked_signs = 0;
    for (int i = 0; i < 12; ++i) {
        marked_bodies += at(8 + i, 19, 12) == "нет полудуги";
        marked_signs += at(8 + i, 58, 12) == "нет полудуги";
    }
    EXPECT_GT(marked_bodies, 0);
    EXPECT_GT(marked_signs, 0);
    // Cancer (row 11) rises circumpolar at 70 north; Aries and Libra have a semi-arc.
    EXPECT_EQ(at(11, 58, 12), "нет полудуги");
    EXPECT_NE(at(8, 58, 12), "нет полудуги");
    EXPECT_NEAR(st.sign_cusp[4][0], 90, 1e-12);  // its ecliptic place
    for (int b = 0; b < BODIES; ++b) EXPECT_TRUE(std::isfinite(st.body_lon[b][0])) << b;
    for (int i = 1; i <= 12; ++i) EXPECT_TRUE(std::isfinite(st.sign_cusp[i][0])) << i;
    int kept = 0;
    for (int b = 0; b <= 10; ++b)
        if (at(8 + b, 19, 12) == "нет полудуги") {
            EXPECT_EQ(st.body_lon[b][0], st.body_lon[b][2]) << b;
            ++kept;
        }
    EXPECT_EQ(kept + (at(19, 19, 12) == "нет полудуги"), marked_bodies);
}

TEST_F(MundanChart, BirthFrameWhateverChartWasComputedLast) {
    birth("+52.3105");
    ChartState clean_state = st;
    // A comparison before it leaves the second person's moment and place behind.
    st.ut_hours = 3.25;
    st.t_cent = 0.9;
    st.obliquity = 23.0 * DEG;
    st.ramc = 1.0;
    st.geo_lat = 55.75 * DEG;
    st.data_set = 1;
    run_operation();
    const std::string page_after_comparison = at(8, 8, 64);
    std::swap(st, clean_state);
    run_operation();
    EXPECT_EQ(page_after_comparison, at(8, 8, 64));
    for (int b = 0; b <= 10; ++b) EXPECT_EQ(clean_state.body_lon[b][0], st.body_lon[b][0]) << b;
}

TEST_F(MundanChart, OtherHouseSystemsOnlyGetTheMessage) {
    birth("+52.3105");
    st.house_system = 1;
    copy_slot(st, 2, 0);
    const ChartState before = st;
    type("\r");
    radix_mundan(s);
    EXPECT_EQ(at(25, 1, 46), "Радикс-Мундан работает с домами Плацидуса!    ");
    EXPECT_EQ(st.operation, 17);
    EXPECT_EQ(st.body_lon[0][0], before.body_lon[0][0]);
    EXPECT_EQ(st.body_name[11], before.body_name[11]);
}

}  // namespace
}  // namespace orbi
