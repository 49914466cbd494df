// The batch commands: a whole chart of a known moment, the house table of the
// house systems, bad input naming its option, and one run of the built program.
#include "commands/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_outcome.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using Json = nlohmann::json;

using Outcome = test::CommandOutcome;

// The same binding to run_batch as the in-process tests need; the built program itself is started
// by run_binary further down.
Outcome run(const std::vector<std::string>& args) { return test::run_command(run_batch, args); }

// For commands that should succeed. The check is an EXPECT because ASSERT can't be used in a
// function that returns a value; if the output is not JSON, the parse throws and the test fails
// there.
Json run_json(const std::vector<std::string>& args) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return Json::parse(r.out);
}

// An ASSERT here leaves this helper, not the test that called it, so the caller's later checks
// still run. The type comes first because get<double> throws on a null or a string.
void expect_near(const Json& value, double want, double tol, const std::string& what) {
    ASSERT_TRUE(value.is_number()) << what;
    const double got = value.get<double>();
    ASSERT_TRUE(std::isfinite(got)) << what;
    EXPECT_NEAR(got, want, tol) << what;
}

// After the command, option names stand at odd indexes and their values at even ones: 2 is the
// date, 4 the time, 6 the zone, 8 the latitude, 10 the longitude. Tests below overwrite values by
// these indexes and cut the last four entries off, so the order must stay. There is no --houses,
// which leaves the default system 1.
const std::vector<std::string> J2000 = {"chart",    "--date", "01.01. 2000", "--time", "12.0000",  "--zone",
                                        "+00.0000", "--lat",  "+51.2800",    "--lon",  "+000.0000"};

TEST(BatchChart, NoonOfFirstJanuary2000) {
    const Json j = run_json(J2000);
    // Julian days begin at noon, so noon gives a whole number and jd0, the midnight before it, is
    // half a day less.
    expect_near(j["jd"], 2451545.0, 1e-9, "jd");
    expect_near(j["jd0"], 2451544.5, 1e-9, "jd0");
    // This is the source of the small excess in T noted below: 72.454 s is 0.00083859 day, and
    // divided by the 36525 days of a century about 0.000000023.
    expect_near(j["delta_t"], 72.454, 0.001, "delta_t, seconds");
    expect_near(j["sidereal_hours"], 18.697409, 0.000005, "sidereal time, hours");
    expect_near(j["obliquity"], 23.437679, 0.000005, "obliquity, degrees");
    EXPECT_EQ(j["house_system"], 1);
    EXPECT_EQ(j["house_system_name"], "Кох");

    // Positions at T = 1.0 (the chart's T is 1.0000000229: Delta T), degrees.
    struct Body {
        // The position in the chart's bodies array, which is also the row the loop below reads.
        int index;
        double lon, tol;
        const char* name;
    };
    // The Sun's row comes to 100.381 + 180 = 280.381 degrees. The tolerance is 0.02 degree
    // throughout, far more than the tiny shift in T can cause.
    const Body bodies[] = {
        {0, 100.381 + 180, 0.02, "Sun: opposite the Earth's heliocentric longitude"},
        {1, 223.315, 0.02, "Moon"},
        {2, 271.894, 0.02, "Mercury"},
        {3, 241.571, 0.02, "Venus"},
        {4, 327.968, 0.02, "Mars"},
        {5, 25.256, 0.02, "Jupiter"},
        {6, 40.391, 0.02, "Saturn"},
        {7, 314.812, 0.02, "Uranus"},
        {8, 303.200, 0.02, "Neptune"},
        {9, 251.475, 0.02, "Pluto"},
        {10, 123.924, 0.02, "true node"},
    };
    // Collected for the printed line only; what passes or fails is decided by the tolerance of the
    // row.
    double worst = 0;
    for (const Body& b : bodies) {
        const Json& body = j["bodies"][b.index];
        expect_near(body["lon"], b.lon, b.tol, b.name);
        worst = std::max(worst, std::fabs(body["lon"].get<double>() - b.lon));
    }
    std::cout << "worst deviation from the T = 1.0 figures: " << worst << " degrees\n";
    expect_near(j["bodies"][1]["lat"], 5.169, 0.02, "Moon latitude");
    expect_near(j["bodies"][9]["lat"], 10.85, 0.02, "Pluto latitude");
    EXPECT_EQ(j["bodies"][6]["retro"], true) << "Saturn is retrograde";
    EXPECT_EQ(j["bodies"][0]["name"], "Солнце");
    EXPECT_EQ(j["bodies"][3]["name"], "Венера");
    // Every body has its key; entries 11 and 12 keep the table's names.
    const char* keys[] = {"sun",      "moon",   "mercury", "venus", "mars", "jupiter",
                          "saturn",   "uranus", "neptune", "pluto", "node", "galactic_centre",
                          "mean_node"};
    // Pins the order of the array, on which the other checks rely when they pick a body by number,
    // such as 6 for Saturn.
    for (int b = 0; b < 13; ++b) EXPECT_EQ(j["bodies"][b]["key"], keys[b]) << b;
    EXPECT_EQ(j["bodies"][11]["name"], "AC");
    EXPECT_EQ(j["bodies"][12]["name"], "MC");
    // The cusps array starts with cusp 1 at index 0, so cusp 10 is at index 9. Koch puts both
    // angles on cusps, which does not hold for every system.
    expect_near(j["asc"], j["cusps"][0].get<double>(), 1e-5, "asc is Koch's cusp 1");
    expect_near(j["mc"], j["cusps"][9].get<double>(), 1e-5, "mc is Koch's cusp 10");

    ASSERT_EQ(j["bodies"].size(), 13u);
    for (const Json& body : j["bodies"]) {
        const double lon = body["lon"].get<double>();
        EXPECT_TRUE(lon >= 0 && lon < 360) << body["index"];
    }
    ASSERT_EQ(j["cusps"].size(), 12u);
    for (const Json& c : j["cusps"]) EXPECT_TRUE(c.get<double>() >= 0 && c.get<double>() < 360);
    ASSERT_EQ(j["dyn_signs"].size(), 8u);
    // A rule between the counts instead of fixed figures: the first entry must be the total of the
    // next three.
    EXPECT_EQ(j["dyn_signs"][0].get<int>(),
              j["dyn_signs"][1].get<int>() + j["dyn_signs"][2].get<int>() + j["dyn_signs"][3].get<int>());
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(j["aspects"].empty());
    for (const Json& a : j["aspects"]) {
        // With i below j a body can't be paired with itself, and a pair can't turn up a second
        // time in reversed order.
        EXPECT_LT(a["i"].get<int>(), a["j"].get<int>());
        EXPECT_TRUE(a["kind"] >= 1 && a["kind"] <= 7 && a["class"] >= 2 && a["class"] <= 7);
    }
}

// The same moment as a Julian day, with no date, time or zone. The tolerance of 1e-9 degree leaves
// no room for a different moment: the Moon covers that much in less than a millisecond.
TEST(BatchChart, JulianDayGivesTheSameChart) {
    const Json a = run_json(J2000);
    const Json b = run_json({"chart", "--jd", "2451545.0", "--lat", "+51.2800", "--lon", "+000.0000"});
    expect_near(b["jd"], 2451545.0, 1e-9, "jd");
    for (int k = 0; k < 13; ++k)
        expect_near(b["bodies"][k]["lon"], a["bodies"][k]["lon"].get<double>(), 1e-9,
                    "body " + std::to_string(k));
    expect_near(b["cusps"][0], a["cusps"][0].get<double>(), 1e-9, "ascendant");
}

// The chart's text is what the JSON library writes for the same object, in
// both layouts, over charts of many moments, places, house systems and both
// ephemerides (with the warnings of years outside the classic ones and of
// days the calendar lacks).
TEST(BatchChart, TheTextIsTheJsonLibrarysOwn) {
    // Counted so that the final check proves both loops ran in full: 2 ephemerides times 1500
    // rounds.
    int charted = 0;
    for (const char* ephemeris : {"classic", "precise"})
        for (int k = 0; k < 1500; ++k) {
            // Fresh options in each round, so no value is carried over from the one before.
            ChartOptions o;
            o.ephemeris = ephemeris;
            char text[32];
            // The input depends on k alone, so a failing round can be repeated. For k = 100 the
            // day is 11, the month 5 and the year 1700 + 700 % 500 = 1900, which gives "11.05.
            // 1900"; the same k gives the time "04.4020".
            std::snprintf(text, sizeof text, "%02d.%02d. %04d", 1 + k % 30, 1 + k % 12, 1700 + k * 7 % 500);
            o.date = text;
            std::snprintf(text, sizeof text, "%02d.%02d%02d", k % 24, k * 7 % 60, k * 11 % 60);
            o.time = text;
            o.zone = k % 2 ? "-01.0000" : "+05.3000";
            o.summer = k % 5 ? "n" : "j";
            // Degrees run from -85 to +84, so the minutes added can't carry the latitude past a
            // pole. The width of 3 counts the sign: k = 100 gives 1300 % 170 - 85 = 25, written
            // "+25.4000".
            std::snprintf(text, sizeof text, "%+03d.%02d00", k * 13 % 170 - 85, k % 60);
            o.lat = text;
            // The longitude has three digits after its sign and runs from -179 to +179 degrees; k
            // = 100 gives "+085.4000".
            std::snprintf(text, sizeof text, "%+04d.%02d00", k * 17 % 359 - 179, k % 60);
            o.lon = text;
            // Goes round the nine systems, 1 to 9.
            o.houses = std::to_string(1 + k % 9);
            BatchChart chart;
            compute_batch_chart(o, chart);
            const std::string line = batch_chart_text(chart), laid_out = batch_chart_text(chart, 2);
            // The ordered type keeps the keys as they stand in the text. The plain type sorts
            // them, and its dump would differ from the line by order alone.
            const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
            ASSERT_EQ(line, j.dump()) << *o.date << " " << ephemeris;
            // Compared with the object parsed from the one-line text, so this also proves that
            // both layouts hold the same content in the same order.
            ASSERT_EQ(laid_out, j.dump(2)) << *o.date << " " << ephemeris;
            ++charted;
        }
    EXPECT_EQ(charted, 3000);
}

// Morinus has neither angle on a cusp: asc and mc are the angles all the same,
// those of the houses command for the chart's RAMC, obliquity and latitude.
TEST(BatchChart, AscAndMcAreTheAnglesInEverySystem) {
    std::vector<std::string> args = J2000;
    args.insert(args.end(), {"--houses", "7"});
    const Json j = run_json(args);
    // The houses command takes decimal degrees, the chart degrees and minutes: +51.2800 is 51 +
    // 28/60 = 51.4666... The other two figures are passed on as the chart printed them.
    const Json h = run_json({"houses", "--ramc", j["ramc"].dump(), "--obliquity", j["obliquity"].dump(),
                             "--lat", "51.466666666666667", "--system", "7"});
    expect_near(j["asc"], h["asc"].get<double>(), 1e-6, "asc");
    expect_near(j["mc"], h["mc"].get<double>(), 1e-6, "mc");
    // More than a degree apart, so an asc or mc simply copied from cusp 1 or cusp 10 would be
    // caught.
    EXPECT_GT(std::fabs(j["asc"].get<double>() - j["cusps"][0].get<double>()), 1);
    EXPECT_GT(std::fabs(j["mc"].get<double>() - j["cusps"][9].get<double>()), 1);
}

// A date the calendar lacks is charted for the day it runs on to, and the
// chart says so; a date that exists says nothing.
TEST(BatchChart, DateWarningNamesTheDayCharted) {
    struct Case {
        const char* date;
        // Null means that the chart must not have the key at all.
        const char* warning;
        double jd0;
    };
    // 1900 was no leap year in the Gregorian calendar, so its 29 February runs on to 1 March. The
    // last row falls in the days dropped at the change of calendar in October 1582; counted as a
    // Julian date it exists, so it brings no warning.
    const Case cases[] = {
        {"29.02. 1900", "29.02.1900 is not a day of the calendar in force: charted for 01.03.1900",
         2415079.5},
        {"31.04. 1990", "31.04.1990 is not a day of the calendar in force: charted for 01.05.1990",
         2448012.5},
        {"29.02. 2000", nullptr, 2451603.5},
        {"10.10. 1582", nullptr, 2299165.5},  // a Julian date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        std::vector<std::string> args = J2000;
        args[2] = c.date;
        const Json j = run_json(args);
        expect_near(j["jd0"], c.jd0, 1e-9, "jd0");
        if (c.warning)
            EXPECT_EQ(j["date_warning"], c.warning);
        else
            EXPECT_FALSE(j.contains("date_warning"));
    }
}

// The classic theory outside the years it holds says so with the range;
// inside them, and in precise mode, nothing is added.
TEST(BatchChart, EphemerisWarningOutsideTheClassicYears) {
    struct Case {
        const char* date;
        const char* time;
        const char* ephemeris;
        bool warned;
    };
    // The last four rows stand close to the edges. At 23:59 on 31.12.2009 the theory's own time,
    // 79 s ahead, is already 00:00:19 in 2010, yet no warning is due; ten seconds into 1893 it is
    // still 23:59:42 in 1892, and again none is due.
    const Case cases[] = {
        {"15.03.-0044", "12.0000", "classic", true},
        {"15.03. 1582", "12.0000", "classic", true},
        {"15.03. 1700", "12.0000", "classic", true},
        {"15.03. 2100", "12.0000", "classic", true},
        {"15.03. 1967", "12.0000", "classic", false},
        {"15.03. 1893", "12.0000", "classic", false},
        {"15.03. 2009", "12.0000", "classic", false},
        {"15.03. 1700", "12.0000", "precise", false},
        // The edges are moments of universal time, not of the theory's own time
        // (Delta T -28 s in 1893, +79 s in 2009).
        {"31.12. 2009", "23.5900", "classic", false},
        {"01.01. 2010", "00.0100", "classic", true},
        {"01.01. 1893", "00.0010", "classic", false},
        {"31.12. 1892", "23.5950", "classic", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time + " " + c.ephemeris);
        std::vector<std::string> args = J2000;
        args[2] = c.date;
        args[4] = c.time;
        args.insert(args.end(), {"--ephemeris", c.ephemeris});
        const Json j = run_json(args);
        // Checked in both directions, and as an ASSERT, because the text is read next when a
        // warning is expected.
        ASSERT_EQ(j.contains("ephemeris_warning"), c.warned);
        if (c.warned) {
            EXPECT_NE(j["ephemeris_warning"].get<std::string>().find("1893-2009"), std::string::npos);
        }
    }
}

// At 70 degrees the place is beyond the polar circle, about 66.56 degrees, where Koch's
// construction breaks down. house_system keeps the number asked for, while the name and
// house_system_used tell which system really gave the cusps.
TEST(BatchChart, PolarKochChartSaysPorphyry) {
    std::vector<std::string> args = J2000;
    args[8] = "+70.0000";  // --lat
    const Json j = run_json(args);
    EXPECT_EQ(j["house_system"], 1);
    EXPECT_EQ(j["house_system_name"], "Порфирий");
    EXPECT_EQ(j["house_system_used"], 6);
    for (const Json& c : j["cusps"]) ASSERT_TRUE(c.is_number());
    // Only the latitude is put back, so the change from 6 to 1 comes from the place and not from
    // another option.
    args[8] = "+51.2800";  // where Koch has its cusps
    EXPECT_EQ(run_json(args)["house_system_used"], 1);
}

// The figures for one RAMC, obliquity and latitude in all nine systems. A row lists cusps 10, 11,
// 12, 1, 2, 3, since the other six follow as opposites.
TEST(BatchHouses, TheNineSystems) {
    struct Case {
        int system;
        const char* name;
        double c10, c11, c12, c1, c2, c3;
    };
    const Case cases[] = {
        {1, "Кох", 121.172, 148.925, 176.671, 204.475, 232.118, 261.524},
        {2, "Плацидус", 121.172, 155.198, 182.803, 204.475, 231.539, 264.335},
        {3, "Равн.", 114.475, 144.475, 174.475, 204.475, 234.475, 264.475},
        {4, "Региомонтанус", 121.172, 156.747, 182.612, 204.475, 228.368, 260.488},
        {5, "Кампанус", 121.172, 147.341, 174.060, 204.475, 238.728, 272.121},
        {6, "Порфирий", 121.172, 148.940, 176.708, 204.475, 236.708, 268.940},
        {7, "Моринус", 125.704, 155.324, 183.120, 211.172, 241.374, 273.705},
        {8, "Топоцентрическ", 121.172, 155.180, 182.803, 204.475, 231.692, 264.656},
        {9, "Меридиан", 121.172, 151.374, 183.705, 215.704, 245.324, 273.120},
    };
    // Rounding alone can put a figure off by up to 0.0005, so the limit lies just above that.
    const double TOL = 0.0006;  // figures rounded to 0.001 degree
    double worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const Json j = run_json({"houses", "--ramc", "123.4", "--obliquity", "23.44", "--lat", "48.1",
                                 "--system", std::to_string(c.system)});
        EXPECT_EQ(j["house_system"], c.system);
        EXPECT_EQ(j["house_system_name"], c.name);
        // Puts the row into the order of the JSON, cusp 1 first. The zeros hold the places of
        // cusps 4 to 9 and are not compared, because the loop visits six other numbers.
        const double want[12] = {c.c1, c.c2, c.c3, 0, 0, 0, 0, 0, 0, c.c10, c.c11, c.c12};
        for (int k : {10, 11, 12, 1, 2, 3}) {
            expect_near(j["cusps"][k - 1], want[k - 1], TOL, "cusp " + std::to_string(k));
            worst = std::max(worst, std::fabs(j["cusps"][k - 1].get<double>() - want[k - 1]));
            // Cusps 4-9 are the opposites of cusps 10-3.
            const int opposite = (k + 5) % 12 + 1;
            // fmod brings the sum back below 360: 204.475 + 180 = 384.475 becomes 24.475.
            expect_near(j["cusps"][opposite - 1], std::fmod(want[k - 1] + 180, 360), TOL,
                        "cusp " + std::to_string(opposite));
        }
        // The four angles must be the same in every row, also where no cusp carries them: system 3
        // has cusp 10 at 114.475 while the MC stays at 121.172.
        expect_near(j["mc"], 121.172, TOL, "MC");
        expect_near(j["asc"], 204.475, TOL, "AC");
        expect_near(j["vertex"], 53.386, TOL, "vertex");
        expect_near(j["east_point"], 215.704, TOL, "east point");
    }
    std::cout << "worst cusp deviation: " << worst << " degrees\n";
}

// A negative latitude turns the sign of the terms that contain it. Cusp 10 is the MC, which does
// not depend on latitude: tan 20 / cos 23.44 = 0.3967 gives 21.639, and in the half circle of RAMC
// 200 that is 201.639.
TEST(BatchHouses, SouthernPlacidus) {
    const Json j =
        run_json({"houses", "--ramc", "200", "--obliquity", "23.44", "--lat", "-33.9", "--system", "2"});
    expect_near(j["cusps"][0], 301.732, 0.0006, "cusp 1");
    expect_near(j["cusps"][1], 323.900, 0.0006, "cusp 2");
    expect_near(j["cusps"][2], 350.078, 0.0006, "cusp 3");
    expect_near(j["cusps"][9], 201.639, 0.0006, "cusp 10");
}

// Latitudes where house formulas are most at risk: the tangent grows without bound at the poles,
// and 66.6 is just past the polar circle for this obliquity, 90 - 23.44 = 66.56.
TEST(BatchHouses, EquatorAndPolesGiveNumbers) {
    for (const char* lat : {"0", "90", "-90", "66.6"})
        for (int system = 1; system <= 9; ++system) {
            SCOPED_TRACE(std::string(lat) + " / " + std::to_string(system));
            const Json j = run_json({"houses", "--ramc", "280.5", "--obliquity", "23.44", "--lat", lat,
                                     "--system", std::to_string(system)});
            // A NaN is written as null by the JSON library and would be caught by is_number, which
            // is why that test stands first.
            for (const Json& c : j["cusps"]) ASSERT_TRUE(c.is_number() && c >= 0 && c < 360) << c;
            for (const char* angle : {"mc", "asc", "vertex", "east_point"}) ASSERT_TRUE(j[angle].is_number());
        }
}

TEST(Batch, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        // The text that must appear in the error message, so that the user learns which option to
        // correct.
        const char* option;
    };
    // Swaps the value of an option that J2000 already has, stepping over the names at odd indexes.
    // An option missing from J2000 would leave the list as it was, so new ones go through
    // chart_plus.
    auto chart_with = [](const std::string& option, const std::string& value) {
        std::vector<std::string> a = J2000;
        for (size_t i = 1; i + 1 < a.size(); i += 2)
            if (a[i] == option) a[i + 1] = value;
        return a;
    };
    // Adds an option behind a complete and valid chart, so the added one is the only thing to
    // object to.
    auto chart_plus = [](const std::string& option, const std::string& value) {
        std::vector<std::string> a = J2000;
        a.insert(a.end(), {option, value});
        return a;
    };
    // Cuts off the last four entries, the latitude and the longitude with their values, and puts
    // the longitude back, which leaves a chart without a latitude.
    std::vector<std::string> no_lat(J2000.begin(), J2000.end() - 4);
    no_lat.insert(no_lat.end(), {"--lon", "+000.0000"});
    // Some rows look almost right: +000.6000 has 60 minutes, 12.7500 has 75, and 2451545.x starts
    // as a number. --jd is refused next to a date because the moment would be given twice. The C
    // library's strtod reads nan as a number, so a plain parse is not enough to refuse it.
    const Case cases[] = {
        {chart_with("--lat", "abc"), "--lat"},
        {chart_with("--lat", "+91.0000"), "--lat"},
        {chart_with("--lon", "+000.6000"), "--lon"},
        {chart_with("--date", "2000-01-01"), "--date"},
        {chart_with("--date", "01.13. 2000"), "--date"},
        {chart_with("--time", "12.7500"), "--time"},
        {chart_with("--time", "24.0000"), "--time"},
        {chart_with("--zone", "x"), "--zone"},
        {no_lat, "--lat"},
        {{"chart", "--date", "01.01. 2000", "--zone", "+00.0000", "--lat", "+51.2800", "--lon", "+000.0000"},
         "--time"},
        {chart_plus("--houses", "10"), "--houses"},
        {chart_plus("--summer", "x"), "--summer"},
        {chart_plus("--jd", "2451545"), "--jd"},
        {chart_plus("--frobnicate", "1"), "--frobnicate"},
        {{"chart", "--jd", "2451545.x", "--lat", "+51.2800", "--lon", "+000.0000"}, "--jd"},
        {{"chart", "--jd", "1000000000000", "--lat", "+51.2800", "--lon", "+000.0000"}, "--jd"},
        {{"chart", "--jd", "-1e300", "--lat", "+51.2800", "--lon", "+000.0000"}, "--jd"},
        {{"houses", "--obliquity", "23.44", "--lat", "48.1"}, "--ramc"},
        {{"houses", "--ramc", "1", "--obliquity", "23.44", "--lat", "91"}, "--lat"},
        {{"houses", "--ramc", "1", "--obliquity", "23.44", "--lat", "48", "--system", "0"}, "--system"},
        {{"houses", "--ramc", "nan", "--obliquity", "23.44", "--lat", "48"}, "--ramc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        // A refused command must leave standard output empty, so a program reading it can't take a
        // part of a result for the whole.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// Where the built program's standard output goes: a pipe read to its end,
// the full device, or a pipe whose reader is gone (SIGPIPE ignored, as some
// shells and services start their programs).
enum class Sink { Pipe, FullDisk, ReaderGone };

// The built program, run with execv, its standard error read through a pipe.
Outcome run_binary(const std::vector<std::string>& args, Sink sink = Sink::Pipe) {
    // In each pair index 0 is the end to read from and index 1 the end to write to.
    int out_pipe[2], err_pipe[2];
    // A status of -1 can't be an exit status, so a failure to set up is not mistaken for an answer
    // of the program.
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {-1, "", "pipe failed"};
    // Closed before the fork, so that neither process holds a reading end when the program writes.
    // If one stayed open, the writes would succeed until the pipe was full.
    if (sink == Sink::ReaderGone) close(out_pipe[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        if (sink == Sink::FullDisk) {
            // A Linux device that refuses writes with the error of a full disk.
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
        } else {
            dup2(out_pipe[1], 1);
        }
        // An ignored signal stays ignored across execv. With the default action the first write
        // would kill the program, and it could neither print its message nor return 1.
        if (sink == Sink::ReaderGone) signal(SIGPIPE, SIG_IGN);
        dup2(err_pipe[1], 2);
        // For ReaderGone this end was already closed before the fork.
        if (sink != Sink::ReaderGone) close(out_pipe[0]);
        close(err_pipe[0]);
        // execv wants writable strings and a null pointer at the end. The pointers lead into
        // program and copy, which therefore have to live until the call.
        std::vector<char*> argv;
        std::string program = ORBI_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child at once, without flushing output
        // buffers copied from the parent and without running on into the tests; 127 is the shell's
        // status for a command that can't be found.
        _exit(127);
    }
    // The parent has to give up its writing ends, because a read reports the end only when no
    // writer is left; otherwise drain would wait for ever.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Reads until the end or an error, then closes the descriptor it was given.
    auto drain = [](int fd) {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    Outcome r{};
    // With ReaderGone there is no end left to read, and out stays empty. With FullDisk nothing is
    // written to this pipe, and the read ends when the program does.
    if (sink != Sink::ReaderGone) r.out = drain(out_pipe[0]);
    r.err = drain(err_pipe[0]);
    int status = 0;
    // Waits after the pipes are read: a program with more output than a pipe holds would block on
    // its write, and waiting first would block both. The call also clears the finished child away.
    waitpid(pid, &status, 0);
    // A program ended by a signal gets -1, which keeps a crash apart from an orderly failure with
    // status 1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Repeats two figures of the Koch row from the table above, now through a real process: index 0 is
// cusp 1 and index 10 is cusp 11. The second half shows that a refusal reaches the exit status and
// standard error.
TEST(BatchBinary, HousesAndABadOption) {
    const Outcome ok =
        run_binary({"houses", "--ramc", "123.4", "--obliquity", "23.44", "--lat", "48.1", "--system", "1"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    const Json j = Json::parse(ok.out);
    expect_near(j["cusps"][0], 204.475, 0.0006, "cusp 1");
    expect_near(j["cusps"][10], 148.925, 0.0006, "cusp 11");

    const Outcome bad = run_binary({"chart", "--date", "01.01. 2000", "--time", "12.0000", "--zone",
                                    "+00.0000", "--lat", "north", "--lon", "+000.0000"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("--lat"), std::string::npos) << bad.err;
}

// Every command whose standard output cannot be written (a full disk, a
// reader gone) says so and ends with status 1, never 0: the chart, the
// houses, a calendar far longer than a pipe holds, an import's summary, the
// help and the version.
TEST(BatchBinary, OutputThatCannotBeWrittenIsAFailure) {
    // Holds both the file to import and the register it goes into, so the command works on no
    // other register.
    test::TempDir dir;
    dir.write("IN.AAF", "#A93:Mueller,Juergen,*,12.4.1992,14:30,Muenchen,*\n#B93:*,48n08,11e34,1he00,0\n");
    const std::vector<std::vector<std::string>> commands = {
        {"houses", "--ramc", "123.4", "--obliquity", "23.44", "--lat", "48.1"},
        {"chart", "--jd", "2451545", "--lat", "+51.2800", "--lon", "+000.0000"},
        {"transits", "--jd", "2451545", "--lat", "+51.2800", "--lon", "+000.0000", "--moon", "--from",
         "01.01.2000", "--to", "01.01.2010"},
        {"register", "import", "--dir", dir.path().string(), (dir / "IN.AAF").string()},
        {"chart", "--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& args : commands) {
        // Each command first has to succeed with a working pipe; after that, a status of 1 can be
        // put down to the output. The import thus meets the same directory three times and must
        // get as far as its summary on each run.
        const Outcome ok = run_binary(args);
        ASSERT_EQ(ok.status, 0) << args[0] << ": " << ok.err;
        for (Sink sink : {Sink::FullDisk, Sink::ReaderGone}) {
            SCOPED_TRACE(args[0] + (sink == Sink::FullDisk ? " to /dev/full" : " to a pipe without reader"));
            const Outcome r = run_binary(args, sink);
            // Exactly 1, since -1 would mean killed by a signal and 127 not started at all.
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("the output cannot be written"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// The birth data for the transit tests. Zone -01.0000 is an hour ahead of universal time, so 14:30
// on the clock is 13:30 UT. The zone's value stands at index 6, which a test below overwrites.
const std::vector<std::string> TRANSITS = {"transits", "--date", "12.04. 1970", "--time",
                                           "14.3000",  "--zone", "-01.0000",    "--lat",
                                           "+52.3105", "--lon",  "-013.2400"};

// Works on a copy, so the shared birth data stay as they are from one test to the next.
std::vector<std::string> transits_with(std::initializer_list<std::string> more) {
    std::vector<std::string> a = TRANSITS;
    a.insert(a.end(), more);
    return a;
}

TEST(BatchTransits, EventsOfAPeriodWithTheirKeysAndTexts) {
    const Json j =
        run_json(transits_with({"--from", "01.01.2025", "--to", "01.01.2026", "--aspects", "1,4"}));
    ASSERT_TRUE(j.is_array());
    ASSERT_GT(j.size(), 50u);
    // Counts the meetings of Pluto with Jupiter's place. A slow planet that turns retrograde can
    // cross the same point three times, and pass must number them 1, 2, 3 in the order of the
    // array.
    int loop = 0;
    for (const Json& e : j) {
        for (const char* key : {"body", "point", "kind", "abbrev", "jd", "date", "time", "retro", "pass",
                                "stationary", "orb_enter_jd", "orb_leave_jd"})
            ASSERT_TRUE(e.contains(key)) << key;
        EXPECT_TRUE(e["kind"] == 1 || e["kind"] == 4);
        // The Moon is left out because --moon was not given.
        EXPECT_NE(e["body"], "moon");
        if (e["body"] == "pluto" && e["point"] == "jupiter") {
            ++loop;
            EXPECT_EQ(e["abbrev"], "Ква");
            EXPECT_EQ(e["pass"], loop);
        }
    }
    EXPECT_EQ(loop, 3);
    // The first: Venus squares the MC on 1 January 2025 at 17:04 UT, 18:04 in Berlin.
    EXPECT_EQ(j[0]["body"], "venus");
    EXPECT_EQ(j[0]["point"], "mc");
    EXPECT_EQ(j[0]["date"], "01.01.2025");
    EXPECT_EQ(j[0]["time"], "18:04");
    // 2460676.5 is 0 h UT on 1 January 2025. An hour of tolerance is enough to tell UT from the
    // local clock's day; the minute is checked by the text above.
    EXPECT_NEAR(j[0]["jd"].get<double>(), 2460676.5 + 17.0 / 24, 1.0 / 24);
}

TEST(BatchTransits, TodayAndAYearOnByDefaultAndProgressions) {
    // Fixes the day the command takes for today, so the default period does not move with the
    // clock of the machine.
    setenv("ORBIMETER_TODAY", "05.03.2024", 1);
    const Json j = run_json(transits_with({"--aspects", "1"}));
    ASSERT_FALSE(j.empty());
    // 2460374.5 is 0 h UT on 5 March 2024, and the period starts at local midnight, an hour
    // earlier. The end is 365 days on, at 2460739.5 less the same hour, and is itself excluded.
    EXPECT_GE(j.front()["jd"].get<double>(), 2460374.5 - 1.0 / 24);
    EXPECT_LT(j.back()["jd"].get<double>(), 2460739.5 - 1.0 / 24);
    const Json p = run_json(transits_with({"--progressed", "--from", "01.01.2000", "--to", "01.01.2010"}));
    ASSERT_FALSE(p.empty());
    // Removed so that later tests without a period of their own see the real day again.
    unsetenv("ORBIMETER_TODAY");
}

// Progressions from the birth moment on: a period from the birth day is
// taken and holds nothing before 13:30 UT, one from the day before is refused.
TEST(BatchTransits, ProgressionsBeginAtTheBirthMoment) {
    // 2440688.5 is 0 h UT on 12 April 1970, and 13.5 / 24 adds the time of birth in UT.
    const double birth_jd = 2440688.5 + 13.5 / 24;
    const Json p = run_json(transits_with({"--progressed", "--from", "12.04.1970", "--to", "12.04.1980"}));
    ASSERT_FALSE(p.empty());
    for (const Json& e : p) EXPECT_GE(e["jd"].get<double>(), birth_jd);
    // One day earlier than the period accepted above, which puts the limit at the day of birth
    // although events start at its hour.
    const Outcome before = run(transits_with({"--progressed", "--from", "11.04.1970", "--to", "12.04.1980"}));
    EXPECT_EQ(before.status, 1);
    EXPECT_NE(before.err.find("--from: progressions begin at birth"), std::string::npos) << before.err;
}

// What the array cannot say goes to standard error, one line each, and the
// command still succeeds: a classic period outside the theory's years, and a
// date the calendar lacks with the day used instead.
TEST(BatchTransits, WarningsOnStandardErrorLeaveTheArrayAndTheStatus) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> warnings;  // each on a line of its own, in order
    };
    // The part of the message to look for; it also marks the rows whose warning has to offer the
    // other ephemeris.
    const std::string classic = "1893-2009 only; the period lies outside them";
    // Takes the list by value, so the change stays in this row. Index 6 is the value of --zone.
    const auto in_ut = [](std::vector<std::string> args) {
        args[6] = "+00.0000";  // --zone
        return args;
    };
    // In the birth zone a period up to 01.01.2010 ends at 23 h UT on 31 December 2009, still
    // inside the years. With zone +00.0000 it ends exactly at the edge, which is accepted as well,
    // and one day more brings the warning. February 2005 has 28 days, so the 30th runs on to 2
    // March and the 31st to 3 March.
    const Case cases[] = {
        {transits_with({"--from", "01.01.2025"}), {classic}},
        {transits_with({"--from", "01.07.2009", "--to", "02.01.2010"}), {classic}},  // reaches out
        {transits_with({"--from", "01.01.1892", "--to", "01.01.1894", "--aspects", "1"}), {classic}},
        {transits_with({"--from", "01.01.2000"}), {}},
        {transits_with({"--from", "01.01.2009", "--to", "01.01.2010"}), {}},  // the last day of 2009
        // The years are years of universal time: a radix clock of UT ends the period at 0 h UT.
        {in_ut(transits_with({"--from", "01.01.2009", "--to", "01.01.2010"})), {}},
        {in_ut(transits_with({"--from", "01.01.2009", "--to", "02.01.2010"})), {classic}},
        {in_ut(transits_with({"--from", "01.01.1893", "--to", "01.07.1893", "--aspects", "1"})), {}},
        {transits_with({"--from", "01.01.2025", "--ephemeris", "precise"}), {}},
        {transits_with({"--progressed", "--from", "01.01.2025"}), {}},  // the progressed sky of 1970
        {transits_with({"--from", "30.02.2005", "--to", "31.02.2005"}),
         {"--from: 30.02.2005 is not a day of the calendar in force: 02.03.2005 is used",
          "--to: 31.02.2005 is not a day of the calendar in force: 03.03.2005 is used"}},
        {transits_with({"--from", "29.02.2004", "--to", "29.02.2008"}), {}},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        SCOPED_TRACE(r.err);
        ASSERT_EQ(r.status, 0);
        EXPECT_TRUE(Json::parse(r.out).is_array());
        std::vector<std::string> lines;
        // Cuts the text at the line breaks. A last piece without a break would not be counted, so
        // every warning has to end its line.
        for (size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(r.err.substr(at, end - at));
        // Must hold before the loop, which uses the same index in both lists; it also catches a
        // warning that was not expected.
        ASSERT_EQ(lines.size(), c.warnings.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            // rfind with position 0 can match at the start only, so this tests how the line
            // begins.
            EXPECT_EQ(lines[k].rfind("orbimeter transits: warning: ", 0), 0u);
            EXPECT_NE(lines[k].find(c.warnings[k]), std::string::npos);
            if (c.warnings[k] == classic) {
                EXPECT_NE(lines[k].find("--ephemeris precise"), std::string::npos);
            }
        }
    }
    // The period of a date the calendar lacks starts on the day used.
    const Json j = run_json(transits_with({"--from", "30.02.2005", "--to", "31.03.2005"}));
    ASSERT_FALSE(j.empty());
    // 2453431.5 is 0 h UT on 2 March 2005; the hour taken off leads to midnight on the local
    // clock.
    EXPECT_GE(j.front()["jd"].get<double>(), 2453431.5 - 1.0 / 24);  // 02.03.2005 0 h in Berlin
}

// Dates before the era in the form's own style.
TEST(BatchTransits, DatesKeepTheFormsStyle) {
    const Json before =
        run_json(transits_with({"--from", "01.01.-0500", "--to", "01.03.-0500", "--aspects", "1"}));
    ASSERT_FALSE(before.empty());
    // Drops the five characters of day and month, so "01.01.-0500" leaves ".-0500": the year keeps
    // its sign and four digits.
    for (const Json& e : before) EXPECT_EQ(e["date"].get<std::string>().substr(5), ".-0500");
}

// Written as the period is worked through, on any number of threads: the
// same bytes.
TEST(BatchTransits, TheSameTextOnOneThreadAndOnMany) {
    // The run on one thread is the pattern for the others. --moon over two and a half years makes
    // the text long enough to be written in several blocks.
    const Outcome one =
        run(transits_with({"--from", "01.01.2025", "--to", "01.07.2027", "--moon", "--threads", "1"}));
    ASSERT_EQ(one.status, 0) << one.err;
    // 1 << 17 is 131072 bytes. A shorter text might fit into one block, and joining the blocks in
    // order would go untested.
    ASSERT_GT(one.out.size(), size_t(1) << 17);  // more than one block of text
    for (const char* threads : {"4", "15"}) {
        const Outcome many = run(
            transits_with({"--from", "01.01.2025", "--to", "01.07.2027", "--moon", "--threads", threads}));
        // Compared inside EXPECT_TRUE, so a difference does not print two texts of this size.
        EXPECT_TRUE(many.out == one.out) << threads << " threads";
    }
    // The bytes the JSON library writes for the whole array at once.
    EXPECT_TRUE(one.out == nlohmann::ordered_json::parse(one.out).dump(2) + "\n");
}

TEST(BatchTransits, HelpAndBadInputNameTheOption) {
    // Asking for help is a success: the text goes to standard output with status 0, while the bad
    // input below gives status 1 and writes to standard error.
    const Outcome help = run({"transits", "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--from", "--to", "--moon", "--aspects", "--progressed", "--ephemeris", "--date", "--threads"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The numbers stand just outside what is accepted: aspect 8 after 7, and 0 threads below 1. A
    // period of 175 years is refused as too long, 1.1.2025 lacks its leading zeros, and 1960 is
    // before the birth in 1970. The last row gives no moment of birth at all.
    const Case cases[] = {
        {transits_with({"--aspects", "1,8"}), "--aspects"},
        {transits_with({"--aspects", "x"}), "--aspects"},
        {transits_with({"--from", "01.01.2025", "--to", "01.01.2024"}), "--to"},
        {transits_with({"--from", "01.01.2025", "--to", "01.01.2200"}), "--to"},
        {transits_with({"--from", "1.1.2025"}), "--from"},
        {transits_with({"--progressed", "--from", "01.01.1960"}), "--from"},
        {transits_with({"--threads", "0"}), "--threads"},
        {transits_with({"--threads", "257"}), "--threads"},
        {{"transits", "--lat", "+52.3105", "--lon", "-013.2400"}, "--date"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace orbi
