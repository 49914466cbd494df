// "orbimeter chart" with the choice of ephemeris: the same output as always
// without it, the precise figures with their source for the years the files
// cover and beyond, and a clear refusal outside the library's range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch.h"
#include "support/command_outcome.h"

namespace orbi {
namespace {

using Json = nlohmann::json;

using Outcome = test::CommandOutcome;

// Ties the shared helper to run_batch, so a test hands over a list of arguments and reads back the
// status, the standard output and the standard error.
Outcome run(const std::vector<std::string>& args) { return test::run_command(run_batch, args); }

// The fixed part is midnight in zone +00.0000 with house system 2, and the date is the one thing
// that varies. Extra options go to the end of the list, after the fixed ones.
std::vector<std::string> chart_of(const std::string& date, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"chart", "--date",   date,    "--time",    "00.0000",  "--zone", "+00.0000",
                                  "--lat", "+59.5600", "--lon", "-030.1900", "--houses", "2"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(BatchEphemeris, WithoutTheChoiceTheChartIsClassicAsBefore) {
    // The variable decides when the option is missing, so a value inherited from the shell that
    // runs the tests would change this result.
    unsetenv("ORBIMETER_EPHEMERIS");
    const Outcome plain = run(chart_of("13.10. 1992"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    Json j = Json::parse(plain.out);
    EXPECT_EQ(j["ephemeris"], "classic");
    EXPECT_FALSE(j.contains("ephemeris_source"));

    Json classic = Json::parse(run(chart_of("13.10. 1992", {"--ephemeris", "classic"})).out);
    EXPECT_EQ(classic["ephemeris"], "classic");
    EXPECT_FALSE(classic.contains("ephemeris_source"));
    // Compares the whole objects: naming the default must change no figure and add no key.
    EXPECT_EQ(classic, j);
}

TEST(BatchEphemeris, TheEnvironmentChoosesWhenTheOptionIsNotGiven) {
    // The last argument, 1, replaces a value that is already set. The variable belongs to the
    // whole process, so later tests would see it until it is removed below.
    setenv("ORBIMETER_EPHEMERIS", "precise", 1);
    const Json env = Json::parse(run(chart_of("13.10. 1992")).out);
    EXPECT_EQ(env["ephemeris"], "precise");
    EXPECT_EQ(env["ephemeris_source"], "files /usr/share/libswe/ephe");
    // The variable still says precise here, so this shows that the option wins over it.
    const Json option = Json::parse(run(chart_of("13.10. 1992", {"--ephemeris", "classic"})).out);
    EXPECT_EQ(option["ephemeris"], "classic");
    // A bad word in the variable fails the run, and the message has to name the variable, since no
    // option was given that could be blamed.
    setenv("ORBIMETER_EPHEMERIS", "modern", 1);
    const Outcome bad = run(chart_of("13.10. 1992"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("ORBIMETER_EPHEMERIS"), std::string::npos) << bad.err;
    // Removed before the bad option is tried, so that the failure below can come from the option
    // alone.
    unsetenv("ORBIMETER_EPHEMERIS");
    const Outcome bad_option = run(chart_of("13.10. 1992", {"--ephemeris", "exact"}));
    EXPECT_EQ(bad_option.status, 1);
    EXPECT_NE(bad_option.err.find("--ephemeris"), std::string::npos) << bad_option.err;
    EXPECT_TRUE(bad_option.out.empty());
}

// The type is tested first because get<double> throws on anything but a number; the JSON library
// writes NaN as null, which fails here too. The range is half open: 0 passes, 360 does not.
bool finite_angle(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 && v.get<double>() < 360;
}

// 1800 to 2400 every 25 years: finite figures from the files, which end early
// in January 2400; at the edges from the built-in ephemeris, said so.
TEST(BatchEphemeris, PreciseChartsFrom1800To2400) {
    // Pairs of a date and the source the chart has to report.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"01.01. 1800", "built-in analytical ephemeris"}, {"31.12. 2399", "files /usr/share/libswe/ephe"}};
    // Gives 24 dates, from 1800 to 2375; with the three named by hand the loop below draws 27
    // charts.
    for (int year = 1800; year < 2400; year += 25)
        cases.emplace_back("15.06. " + std::to_string(year), "files /usr/share/libswe/ephe");
    cases.emplace_back("15.06. 2400", "built-in analytical ephemeris");
    for (const auto& [date, source] : cases) {
        SCOPED_TRACE(date);
        const Outcome r = run(chart_of(date, {"--ephemeris", "precise"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const Json j = Json::parse(r.out);
        EXPECT_EQ(j["ephemeris_source"], source);
        for (const Json& b : j["bodies"]) {
            EXPECT_TRUE(finite_angle(b["lon"])) << b;
            // The bound of 20 degrees leaves room for Pluto, whose orbit is tilted by about 17
            // degrees.
            EXPECT_TRUE(b["lat"].is_number() && std::fabs(b["lat"].get<double>()) < 20) << b;
        }
        for (const Json& c : j["cusps"]) EXPECT_TRUE(finite_angle(c)) << c;
        for (const char* key : {"ramc", "vertex", "east_point"}) EXPECT_TRUE(finite_angle(j[key])) << key;
        EXPECT_EQ(j["house_system"], 2);
    }
}

TEST(BatchEphemeris, BeyondTheFilesAndBeyondTheLibrary) {
    // The year 2700 is past the files but inside the library's range, so the chart is still drawn
    // and names the other source.
    const Json far = Json::parse(run(chart_of("01.01. 2700", {"--ephemeris", "precise"})).out);
    EXPECT_EQ(far["ephemeris_source"], "built-in analytical ephemeris");

    // One date on either side of the range: 3500 is after its end in 3003, -4000 before its start
    // in -3001. Both must be refused with the same text.
    for (const auto& args : {chart_of("01.01. 3500", {"--ephemeris", "precise"}),
                             chart_of("01.01.-4000", {"--ephemeris", "precise"})}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("--date: the moment lies outside the range; the precise ephemeris covers"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("01.03.-3001 to 28.04. 3003"), std::string::npos) << r.err;
    }
    // The classic theory gives every year, as it always did.
    EXPECT_EQ(run(chart_of("01.01. 3500")).status, 0);
}

}  // namespace
}  // namespace orbi
