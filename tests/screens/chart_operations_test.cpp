// The chart operations of one and two persons reached from the main menu in
// whole runs: heading and chart label of each, the forms each asks for, what
// each leaves in the chart state, and the p/s question after the comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::string SECOND_PERSON =
    "nPetrov<Enter>Petr<Enter>010190<Enter>083000<Enter>n<Enter>Moskva<Enter>"
    "-030000<Enter>+554500<Enter>-0373700<Enter>n<Enter>jn";
// The place of residence: place, zone, latitude, longitude, not stored, "ok".
const std::string RESIDENCE = "Moskva<Enter>-030000<Enter>+554500<Enter>-0373700<Enter>nj";

constexpr double DEG = 3.14159265 / 180;

bool all_finite(const ChartState& st, int slot) {
    for (int b = 0; b < BODIES; ++b)
        if (!std::isfinite(st.body_lon[b][slot]) || !std::isfinite(st.body_lat[b][slot])) return false;
    for (int k = 1; k <= 12; ++k)
        if (!std::isfinite(st.house_cusp[k][slot]) || !std::isfinite(st.sign_cusp[k][slot])) return false;
    return true;
}

TEST(ChartOperations, EachReachedFromTheMainMenuWithItsHeading) {
    struct Case { const char* keys; std::string forms; int col; const char *heading, *label; int slot; };
    const Case cases[] = {
        {"1", "", 34, "Радкс <-карта", "Карта1", 0},
        {"2", SECOND_PERSON, 33, "Радкс-сравнить", "Карта 2 ", 1},
        {"3", "", 33, "Дома   <-карта", "Карта1", 0},
        {"4", SECOND_PERSON, 33, "Дома  -сравнить", "Карта 2 ", 1},
        {"5", "", 31, "Лунный     <-карта", "Карта1", 0},
        {"6", SECOND_PERSON, 31, "Лунный    -сравнить", "Карта 2 ", 1},
        {"7", "", 31, "Мест. дома <-карта", "Карта1", 0},
        {"8", SECOND_PERSON + RESIDENCE, 36, "Composite", "Bezugs", 0},
        {"9", RESIDENCE, 31, "Relokations <-карта", "Bezugs", 0},
        {"10", SECOND_PERSON + "<Enter>", 37, "Combin", "Карта 2 ", 0},  // Enter leaves the result screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun r;
        r.run(NEW_PERSON + c.keys + "<Enter>" + c.forms);
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(5, 37, 7), "Задание");
        const std::string heading = c.heading;
        EXPECT_EQ(r.text(4, c.col, int(to_cp866(heading).size())), heading);
        const std::string label = std::string(c.label) + " *** ";
        EXPECT_EQ(r.text(4, 79 - int(to_cp866(label).size()), int(to_cp866(label).size())), label);
        EXPECT_EQ(r.st().slot, c.slot);
        EXPECT_TRUE(all_finite(r.st(), 0));
        EXPECT_TRUE(all_finite(r.st(), 1));
        // Only the combined chart has a footer line.
        EXPECT_EQ(r.st().footer_text.empty(), std::string(c.keys) != "10");
    }
}

TEST(ChartOperations, ComparisonsAskWhichChartThePagesShow) {
    for (const char* op : {"2", "4", "6"}) {
        SCOPED_TRACE(op);
        ProgramRun r;
        r.run(NEW_PERSON + op + "<Enter>" + SECOND_PERSON + "e");
        EXPECT_EQ(r.text(22, 8, 40), "для первого или второго гороскопа? (p/s)");
        EXPECT_EQ(r.text(22, 50, 2), "p_");
    }
    // After a one-person chart the pages show it without a question.
    ProgramRun one;
    one.run(NEW_PERSON + "3<Enter>e");
    EXPECT_NE(one.text(22, 8, 40), "для первого или второго гороскопа? (p/s)");
}

TEST(ChartOperations, ComparisonsComputeTheSecondPersonIntoSlotOne) {
    ProgramRun r;
    r.run(NEW_PERSON + "2<Enter>" + SECOND_PERSON + "z4<Enter>");
    const ChartState& st = r.st();
    // Operation 4: both charts are house horoscopes, the ascendants at 0.
    EXPECT_NEAR(st.house_cusp[1][0], 0, 1e-12);
    EXPECT_NEAR(st.house_cusp[1][1], 0, 1e-12);
    EXPECT_NEAR(st.house_cusp[4][1], 90 * DEG, 1e-12);
    EXPECT_NE(st.body_lon[0][1], st.body_lon[0][0]);
    EXPECT_NEAR(st.geo_lat, astro::sexa_to_dec(55.45) * DEG, 1e-12);  // the second person's place
}

TEST(ChartOperations, RelocationKeepsTheBodiesAndMovesTheHouses) {
    ProgramRun r;
    r.run(NEW_PERSON + "9<Enter>" + RESIDENCE);
    const ChartState& st = r.st();
    for (int b = 0; b < BODIES; ++b) EXPECT_NEAR(st.body_lon[b][0], st.body_lon[b][2], 1e-9) << b;
    EXPECT_NEAR(st.geo_lat, astro::sexa_to_dec(55.45) * DEG, 1e-12);
    // 24 13 further east: the local sidereal time moves on by 24 13 / 15 hours.
    const double east = astro::sexa_to_dec(37.37) - astro::sexa_to_dec(13.24);
    EXPECT_NEAR(std::fmod(st.sidereal_hours[0] - st.sidereal_hours[2] + 24, 24), east / 15, 1e-9);
    EXPECT_NEAR(st.ramc / DEG, std::fmod(st.sidereal_hours[0] * 15, 360), 1e-6);
}

TEST(ChartOperations, CompositeHasNoLatitudesAndTheResidenceLatitude) {
    ProgramRun r;
    r.run(NEW_PERSON + "8<Enter>" + SECOND_PERSON + RESIDENCE);
    const ChartState& st = r.st();
    for (int b = 0; b < BODIES; ++b) {
        EXPECT_EQ(st.body_lat[b][0], 0) << b;
        EXPECT_EQ(st.body_retro[b][0], " ") << b;
    }
    EXPECT_NEAR(st.geo_lat, astro::sexa_to_dec(55.45) * DEG, 1e-12);
    EXPECT_EQ(st.data_set, 2);
}

TEST(ChartOperations, CombinedChartShowsItsMeanValuesThenTheTaskMenu) {
    ProgramRun r;
    r.run(NEW_PERSON + "10<Enter>" + SECOND_PERSON);
    EXPECT_EQ(r.text(4, 37, 6), "Combin");
    EXPECT_EQ(r.text(10, 32, 17), "Gemittelte Werte:");
    EXPECT_EQ(r.text(12, 7, 15), "Широта грд.мн//");
    // Latitudes 52 31 05 and 55 45 00: the mean 54 08 02.5, in d.mmss 54.08025.
    EXPECT_EQ(r.text(14, 13, 9), " +54.0803");
    EXPECT_EQ(r.st().data_text[2][F_LAT].substr(0, 6), "54.080");
}

}  // namespace
