// Transits, progressions and solar arcs: the text forms of the reference
// moment, the solar-arc footer, the reference date asked for again while it
// lies before birth, and the charts these operations leave in the slots.
#include "chart/time_charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "astro/angles.h"
#include "astro/sidereal.h"
#include "chart/reference_moment.h"
#include "commands/batch.h"
#include "platform/cp866.h"
#include "reference_fixture.h"
#include "shell/time_charts.h"
#include "support/figures.h"

using namespace orbi;
using namespace orbi::test;

namespace {

double degrees(double radians) { return astro::to_degrees(radians); }

TEST(ReferenceTexts, DateAndTimeFields) {
    struct Case {
        int day, month, year;
        const char* want;
    };
    const Case dates[] = {
        {12, 4, 1992, "12.04. 1992"},   {1, 1, -44, "01.01.-0044"}, {5, 3, 44, "05.03. 0044"},
        {31, 12, -4712, "31.12.-4712"}, {1, 1, 0, "01.01. 0000"},
    };
    for (const Case& c : dates) EXPECT_EQ(date_field_text(c.day, c.month, c.year), c.want);

    struct Time {
        double hms;
        const char* want;
    };
    const Time times[] = {
        {14.3, "14.3000"},   {1.5, "01.5000"},      {0, "00.0000"},       {23.5959, "23.5959"},
        {9.0001, "09.0001"}, {14.30004, "14.3000"}, {7.12345, "07.1235"},
    };
    for (const Time& t : times) EXPECT_EQ(time_field_text(t.hms), t.want) << t.hms;
}

TEST(ReferenceTexts, MomentWrittenBackIntoDataSetTwo) {
    ChartState st;
    struct Case {
        double jd;
        const char *date, *time;
        int day, month, year;
    };
    const Case cases[] = {
        {2451545.0, "01.01. 2000", "12.0000", 1, 1, 2000},
        {0.0, "01.01.-4712", "12.0000", 1, 1, -4712},
        {2451545.0 + 1.0 / 24 / 60 * 90.5, "01.01. 2000", "13.3030", 1, 1, 2000},
        // The last fraction of a second is taken to the whole second, never shown as 60.
        {2451545.0 + (3600 * 9.5 + 59.7) / 86400, "01.01. 2000", "21.3100", 1, 1, 2000},
        {2451545.0 + (43200 - 0.3) / 86400, "01.01. 2000", "23.5959", 1, 1, 2000},
    };
    for (const Case& c : cases) {
        st.jd = c.jd;
        reference_date_from_jd(st);
        EXPECT_EQ(st.data_text[2][F_DATE], c.date);
        EXPECT_EQ(st.data_text[2][F_TIME], c.time);
        EXPECT_EQ(st.set_day[2], c.day);
        EXPECT_EQ(st.set_month[2], c.month);
        EXPECT_EQ(st.set_year[2], c.year);
        EXPECT_NEAR(st.set_time[2], std::atof(c.time), 1e-6);
    }
}

TEST(SolarArcFooter, DegreesMinutesSecondsAndTheShortDigitCases) {
    struct Case {
        double arc;
        const char* want;
        const char* why;
    };
    const Case cases[] = {
        {39 + 12.0 / 60 + 34.0 / 3600, "Истинные солн.дуги: 39°12'34\"", "two digits each"},
        {5 + 7.0 / 60 + 3.0 / 3600, "Истинные солн.дуги: 5°07'03\"", "leading zeros kept"},
        {12.49995, "Истинные солн.дуги: 12°3'\"", "d.mmss exactly 12.3: one digit, no seconds"},
        {6.99995, "Истинные солн.дуги: 7°'\"", "a whole number: no minutes, no seconds"},
        {0, "Истинные солн.дуги: 0°00'00\"", "no arc: the 0.00005 shows as 0.18 seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_utf8(solar_arc_footer(c.arc)), c.want) << c.why;
}

struct TimeCharts : ::testing::Test, ReferenceSession {};

TEST_F(TimeCharts, ReferenceBeforeBirthIsAskedForAgain) {
    // The reference lies a year before birth; the second pass types a later date.
    enter(2, "12.04. 1918", "01.0000");
    const double birth = jd_of(0);
    const std::string keys_script = REFERENCE_KEPT + reference_dated("010150");
    double reference = 0;
    ASSERT_TRUE(run(keys_script, [&] { reference = ask_later_date(s); }));
    EXPECT_NEAR(reference, 2433282.5, 1e-9);  // 1 January 1950, 0 h UT
    EXPECT_EQ(st.data_set, 0);
    EXPECT_NEAR(st.jd, birth, 1e-9);

    // Both progressions and solar arcs ask through it.
    for (int op : {12, 13}) {
        SCOPED_TRACE(op);
        ReferenceSession r;
        r.enter(2, "12.04. 1918", "01.0000");
        ASSERT_TRUE(r.run(keys_script, [&] {
            if (op == 12)
                progressions(r.s, 12);
            else
                solar_arcs(r.s);
        }));
        // 30.7 years after birth: the progressed day lies 30.7 days after it.
        EXPECT_EQ(r.st.data_text[2][F_DATE], "13.05. 1919");
    }
}

TEST_F(TimeCharts, ReferenceAtTheBirthMomentGivesTheRadix) {
    // Same moment, another latitude: only the houses may differ.
    for (int op : {12, 13}) {
        SCOPED_TRACE(op);
        ReferenceSession r;
        r.enter(2, "12.04. 1919", "14.3000", "+48.0000");
        ASSERT_TRUE(r.run(REFERENCE_KEPT, [&] {
            if (op == 12)
                progressions(r.s, 12);
            else
                solar_arcs(r.s);
        }));
        // The progressed chart is taken without the 21 seconds of ΔT of 1919:
        // the Moon moves 0.003 degrees in that time.
        for (int b = 0; b < BODIES; ++b)
            EXPECT_NEAR(angle_diff(r.st.body_lon[b][0], r.st.body_lon[b][2]), 0, b == 1 ? 0.005 : 0.0005)
                << b;
        EXPECT_NEAR(angle_diff(degrees(r.st.house_cusp[10][0]), degrees(r.st.house_cusp[10][2])), 0, 0.0005);
        EXPECT_GT(std::fabs(angle_diff(degrees(r.st.house_cusp[1][0]), degrees(r.st.house_cusp[1][2]))), 0.5)
            << "the houses stand at the reference latitude";
        EXPECT_EQ(r.st.data_text[2][F_DATE], "12.04. 1919");
        EXPECT_EQ(r.st.data_text[2][F_TIME], "13.3000");
    }
}

TEST_F(TimeCharts, ProgressionsThirtyYearsOn) {
    enter(2, "12.04. 1949", "13.3000");
    const double years = (jd_of(2) - jd_of(0)) / 365.25;
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { progressions(s, 12); }));
    EXPECT_NEAR(years, 30.0, 0.01);
    EXPECT_NEAR(angle_diff(degrees(st.house_cusp[10][0]), degrees(st.house_cusp[10][2])), years, 1e-6);
    // Thirty days after birth the Sun has gone about 29 degrees.
    EXPECT_NEAR(angle_diff(st.body_lon[0][0], st.body_lon[0][2]), 29.3, 0.5);
    EXPECT_EQ(to_utf8(st.footer_text),
              "Прогрессии на        12.05. 1919  " + to_utf8(st.data_text[2][F_TIME]) + " Часы(GT)");
    EXPECT_EQ(st.slot, 0);
}

TEST_F(TimeCharts, Operation21ProgressesIntoSlotOneFromTheRadixMidheaven) {
    enter(2, "12.04. 1949", "13.3000");
    const double years = (jd_of(2) - jd_of(0)) / 365.25;
    st.house_cusp[10][1] = 1.0;  // a second person's chart in slot 1 plays no part
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { progressions(s, 21); }));
    EXPECT_EQ(st.slot, 1);
    EXPECT_NEAR(angle_diff(degrees(st.house_cusp[10][1]), degrees(st.house_cusp[10][0])), years, 1e-6);
    EXPECT_NEAR(angle_diff(st.body_lon[0][1], st.body_lon[0][0]), 29.3, 0.5);
    for (int b = 0; b < BODIES; ++b)
        EXPECT_EQ(st.body_lon[b][0], st.body_lon[b][2]) << "radix kept, body " << b;
    // The page's sidereal time is that of the progressed angles, its Delta T
    // that of the progressed moment, as `orbimeter chart` gives it.
    EXPECT_NEAR(st.sidereal_hours[1],
                astro::sidereal_hours_of(astro::ramc_from_mc(st.house_cusp[10][1], st.obliquity)), 1e-9);
    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart", "--jd",     std::to_string(st.jd), "--lat", "+52.3105",
                                           "--lon", "-013.2400"};
    ASSERT_EQ(run_batch(args, out, err), 0) << err.str();
    EXPECT_NEAR(st.delta_t[1], nlohmann::json::parse(out.str())["delta_t"].get<double>(), 1e-3);
}

TEST_F(TimeCharts, SolarArcsMoveEveryPointByTheArc) {
    enter(2, "12.04. 1949", "13.3000");
    st.body_retro[6][0] = "R";  // a retrograde mark of the radix stays
    st.body_retro[6][2] = "R";
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { solar_arcs(s); }));
    const double arc = astro::reduce_360(st.body_lon[0][0] - st.body_lon[0][2]);
    EXPECT_NEAR(arc, 29.3, 0.5);
    for (int b = 1; b < BODIES; ++b) {
        EXPECT_NEAR(angle_diff(st.body_lon[b][0], st.body_lon[b][2]), arc, 1e-9) << b;
        EXPECT_EQ(st.body_lat[b][0], st.body_lat[b][2]) << b;
        EXPECT_EQ(st.body_retro[b][0], st.body_retro[b][2]) << b;
    }
    EXPECT_NEAR(angle_diff(degrees(st.house_cusp[10][0]), degrees(st.house_cusp[10][2])), arc, 1e-6);
    EXPECT_EQ(st.footer_text, solar_arc_footer(arc));
    EXPECT_EQ(st.eph_mode, "n");
    EXPECT_EQ(st.data_text[2][F_DATE], "12.05. 1919") << "data set 2 shows the progressed date";
}

// The transit chart has the angles of the reference moment at the reference
// place, as `orbimeter chart` gives them for that moment and place; the saved
// radix keeps its own Delta T.
TEST_F(TimeCharts, TransitsCastTheReferenceSkyAndAnglesIntoSlotOne) {
    enter(2, "05.03. 2024", "01.0000");
    for (int k = 1; k <= 12; ++k) st.house_cusp[k][1] = 0.1 * k;  // a second person's chart before
    const double radix_delta_t = st.delta_t[2];
    ASSERT_TRUE(run(REFERENCE_KEPT, [&] { transits(s); }));
    EXPECT_EQ(st.slot, 1);
    EXPECT_EQ(to_utf8(st.footer_text), "Транзиты на       05.03. 2024  00.0000 Часы(GT)");
    // The Sun on 5 March 2024 stands at about 345 degrees; the radix is kept.
    EXPECT_NEAR(st.body_lon[0][1], 344.9, 0.2);
    for (int b = 0; b < BODIES; ++b) EXPECT_EQ(st.body_lon[b][0], st.body_lon[b][2]) << b;
    EXPECT_EQ(st.delta_t[2], radix_delta_t);

    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart",    "--date", "05.03. 2024", "--time",
                                           "01.0000",  "--zone", "-01.0000",    "--lat",
                                           "+52.3105", "--lon",  "-013.2400"};
    ASSERT_EQ(run_batch(args, out, err), 0) << err.str();
    const nlohmann::json chart = nlohmann::json::parse(out.str());
    for (int k = 1; k <= 12; ++k)
        EXPECT_NEAR(angle_diff(degrees(st.house_cusp[k][1]), chart["cusps"][size_t(k - 1)]), 0, 1e-9) << k;
    EXPECT_NEAR(angle_diff(degrees(st.vertex[1]), chart["vertex"]), 0, 1e-9);
    EXPECT_NEAR(angle_diff(degrees(st.east_point[1]), chart["east_point"]), 0, 1e-9);
    EXPECT_NEAR(st.sidereal_hours[1], chart["sidereal_hours"].get<double>(), 1e-9);
    EXPECT_NEAR(st.delta_t[1], chart["delta_t"].get<double>(), 1e-9);

    int transit_aspects = 0;
    for (auto& row : st.aspect_kind)
        for (int16_t k : row) transit_aspects += k != 0;
    EXPECT_GT(transit_aspects, 0);
}

}  // namespace
