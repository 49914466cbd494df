// The chart operations of one and two persons reached from the main menu in
// whole runs: heading and chart label of each, the forms each asks for, what
// each leaves in the chart state, and the p/s question after the comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "platform/format.h"
#include "run_fixture.h"
#include "shell/position_pages.h"
#include "support/reference.h"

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
    struct Case {
        const char* keys;
        std::string forms;
        int col;
        const char *heading, *label;
        int slot;
    };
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

        // Its position page, of the first chart after a comparison: the
        // heading, the Sun's longitude, and for the combined chart the footer.
        ProgramRun page;
        page.run(NEW_PERSON + c.keys + "<Enter>" + c.forms + (c.slot == 1 ? "ep" : "e"));
        ASSERT_TRUE(page.keys_used_up);
        EXPECT_EQ(page.text(4, c.col, int(to_cp866(heading).size())), heading);
        EXPECT_EQ(page.text(7, 3, 18), "Планеты:   Долгота");
        EXPECT_EQ(page.text(8, 14, 13), to_utf8(lon_text(page.st(), page.st().body_lon[0][0])));
        const std::string footer = to_utf8(page.st().footer_text);
        if (std::string(c.keys) == "10") {
            EXPECT_EQ(footer.substr(0, 16), "Combin auf den  ");
            EXPECT_EQ(page.text(22, 5, int(to_cp866(footer).size())), footer);
        }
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
    // "s" shows the second person's chart on the pages.
    for (const char* letter : {"e", "n"}) {
        SCOPED_TRACE(letter);
        ProgramRun r;
        r.run(NEW_PERSON + "2<Enter>" + SECOND_PERSON + letter + "s");
        ASSERT_TRUE(r.keys_used_up);
        const ChartState& st = r.st();
        EXPECT_EQ(st.shown_slot, 1);
        ASSERT_NE(st.body_lon[0][1], st.body_lon[0][0]);
        if (std::string(letter) == "e") {
            EXPECT_EQ(r.text(8, 14, 13), to_utf8(lon_text(st, st.body_lon[0][1])));
        } else {
            // The planet page: the Sun's longitude in d.mmss from column 15.
            EXPECT_EQ(r.text(10, 5, 7), "Солнце ");
            EXPECT_EQ(r.text(10, 14, 8), format_using("###.####", astro::dec_to_sexa(st.body_lon[0][1])));
        }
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

namespace {

// Placidus in the configuration, a first person born at 70 north.
struct PolarRun : ProgramRun {
    explicit PolarRun(const std::string& after_the_page) {
        std::vector<std::string> config = REFERENCE_CONFIG_LINES;
        config[3] = "2";
        dir.write("KONFIGP.DAT", crlf_lines(config));
        const std::string polar_person =
            "nNordmann<Enter>Kari<Enter>120492<Enter>143000<Enter>n<Enter>Tromsoe<Enter>"
            "-010000<Enter>+700000<Enter>-0190000<Enter>n<Enter>jn";
        run(polar_person + "17<Enter>" + after_the_page);
    }
};

TEST(ChartOperations, RadixMundanAtSeventyNorthRunsToTheEnd) {
    PolarRun page("");
    ASSERT_TRUE(page.keys_used_up);  // waiting on its page
    EXPECT_EQ(page.text(4, 34, 12), "Radix-Mundan");
    int marked = 0;
    for (int row = 8; row <= 19; ++row)
        marked += (page.text(row, 19, 12) == "нет полудуги") + (page.text(row, 58, 12) == "нет полудуги");
    EXPECT_GT(marked, 0);

    // Every page afterwards shows numbers only: no overflow mark, nothing that is not a number.
    for (const char* letter : {"e", "n", "a", "h", "k", "d"}) {
        SCOPED_TRACE(letter);
        PolarRun r(std::string("<Enter>") + letter);
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.st().operation, 1);
        EXPECT_TRUE(all_finite(r.st(), 0));
        for (int row = 1; row <= 25; ++row) {
            const std::string text = r.con().row_text(row);
            EXPECT_EQ(text.find('%'), std::string::npos) << row << ": " << text;
            EXPECT_EQ(text.find("nan"), std::string::npos) << row << ": " << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << row << ": " << text;
        }
    }
    // The position page lists the chart's longitudes as they are.
    PolarRun e("<Enter>e");
    for (int b = 0; b <= 10; ++b)
        EXPECT_EQ(e.text(8 + b, 14, 13), to_utf8(lon_text(e.st(), e.st().body_lon[b][0]))) << b;
}

}  // namespace
