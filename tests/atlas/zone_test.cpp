// The clocks of the zone module against zdump's reading of the same database
// (tests/atlas/fixtures/zone_cases.txt, made by tools/make-zone-fixture), and
// the form's terms of a zone.
#include "atlas/zone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orbi::atlas {
namespace {

// One line of the fixture: a local clock in a zone and the reading expected for it. dst stays an
// int because the line holds it as a number.
struct Case {
    std::string zone, kind, abbrev;
    ClockTime clock;
    int offset = 0, dst = 0;
};

// A file that cannot be opened gives an empty vector rather than an error; the size check in the
// test turns that into a failure.
std::vector<Case> read_cases() {
    std::ifstream in(std::string(ORBI_SOURCE_DIR) + "/tests/atlas/fixtures/zone_cases.txt");
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Case c;
        std::string date, time;
        // Fields are split at blanks, so no zone, kind or abbreviation may contain one.
        words >> c.zone >> date >> time >> c.kind >> c.offset >> c.dst >> c.abbrev;
        // Fixed columns, as in 1992-04-12 and 14:30:00: the year needs four digits and the other
        // parts two. std::stoi throws on a part without digits.
        c.clock.year = std::stoi(date.substr(0, 4));
        c.clock.month = std::stoi(date.substr(5, 2));
        c.clock.day = std::stoi(date.substr(8, 2));
        c.clock.hour = std::stoi(time.substr(0, 2));
        c.clock.minute = std::stoi(time.substr(3, 2));
        c.clock.second = std::stoi(time.substr(6, 2));
        cases.push_back(c);
    }
    return cases;
}

TEST(Zone, AgreesWithZdumpAtEveryChangeOfTheClocks) {
    const std::vector<Case> cases = read_cases();
    // Without this floor an empty or truncated fixture would pass, since the loop would have
    // little or nothing to compare.
    ASSERT_GT(cases.size(), 800u);
    int gaps = 0, ambiguous = 0;
    for (const Case& c : cases) {
        ZoneAt z;
        std::string error;
        ASSERT_TRUE(zone_at(c.zone, c.clock, z, error)) << error;
        const std::string where = c.zone + " " + std::to_string(c.clock.year) + "-" +
                                  std::to_string(c.clock.month) + "-" + std::to_string(c.clock.day) + " " +
                                  std::to_string(c.clock.hour) + ":" + std::to_string(c.clock.minute) + ":" +
                                  std::to_string(c.clock.second);
        EXPECT_EQ(z.offset_seconds, c.offset) << where;
        EXPECT_EQ(z.dst, c.dst != 0) << where;
        EXPECT_EQ(z.abbrev, c.abbrev) << where;
        // A kind other than "gap" or "ambiguous" expects both flags to be false.
        EXPECT_EQ(z.gap, c.kind == "gap") << where;
        EXPECT_EQ(z.ambiguous, c.kind == "ambiguous") << where;
        EXPECT_EQ(z.lmt, c.abbrev == "LMT") << where;
        // The flags count as 0 or 1, so these are the numbers of cases of each kind.
        gaps += z.gap, ambiguous += z.ambiguous;
    }
    // Ensures that the fixture really exercises skipped and repeated clock times, not just
    // ordinary ones.
    EXPECT_GT(gaps, 100);
    EXPECT_GT(ambiguous, 100);
}

// What the form holds for a zone: UT = clock + zone - 1 h with summer time "j".
TEST(Zone, FormTermsOfHistoricalClocks) {
    // The zone's sign is that of the correction to UT, so east is negative. Berlin in July 1945:
    // 12:00 - 2 h - 1 h = 09:00 UT, a clock three hours ahead.
    struct Row {
        const char* tz;
        ClockTime clock;
        const char* form_zone;
        const char* summer;
    } rows[] = {
        {"Europe/Berlin", {1945, 7, 1, 12, 0, 0}, "-02:00:00", "j"},  // double summer time
        {"Europe/Berlin", {1949, 1, 15, 12, 0, 0}, "-01:00:00", "n"},
        {"Europe/Moscow", {1985, 7, 1, 12, 0, 0}, "-03:00:00", "j"},   // decree time and summer time
        {"Europe/Moscow", {2012, 1, 15, 12, 0, 0}, "-04:00:00", "n"},  // 2011-2014: UT+4 all year
        {"Europe/Moscow", {2015, 1, 15, 12, 0, 0}, "-03:00:00", "n"},
        {"Asia/Yekaterinburg", {1985, 7, 1, 12, 0, 0}, "-05:00:00", "j"},
        {"Europe/Samara", {2010, 6, 1, 12, 0, 0}, "-03:00:00", "j"},  // from March 2010 in Moscow time
        {"Europe/Samara", {2010, 12, 1, 12, 0, 0}, "-03:00:00", "n"},
        {"Asia/Kathmandu", {2000, 1, 1, 12, 0, 0}, "-05:45:00", "n"},
        {"Asia/Tehran", {2000, 1, 1, 12, 0, 0}, "-03:30:00", "n"},
        {"Australia/Sydney", {2009, 1, 15, 12, 0, 0}, "-10:00:00", "j"},  // southern summer
        {"America/New_York", {2000, 1, 15, 12, 0, 0}, "+05:00:00", "n"},
    };
    for (const Row& r : rows) {
        ZoneAt z;
        std::string error;
        ASSERT_TRUE(zone_at(r.tz, r.clock, z, error)) << error;
        EXPECT_EQ(form_zone_field(z), r.form_zone) << r.tz << " " << r.clock.year;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(form_summer(z), r.summer) << r.tz << " " << r.clock.year;
    }
}

TEST(Zone, UnknownOrPathLikeNamesAreRefused) {
    // The last name is a valid zone plus a newline, so a lookup that trims its input would fail
    // here.
    for (const char* name :
         {"Europe/Atlantis", "", "../../etc/passwd", "/etc/localtime", "Europe/Berlin\n"}) {
        ZoneAt z;
        std::string error;
        EXPECT_FALSE(zone_at(name, ClockTime{}, z, error)) << name;
        EXPECT_NE(error.find("unknown time zone"), std::string::npos) << error;
    }
}

TEST(Zone, FormCoordinates) {
    // Degrees, then minutes and seconds as digits: 0.75222 degrees is 45.133 minutes, and 0.133
    // minutes is 8 seconds, hence 55.4508.
    EXPECT_EQ(form_latitude(55.75222), "+55.4508");
    // Longitudes have three digits of degrees and count east as negative, the reverse of the
    // argument's sign.
    EXPECT_EQ(form_longitude(37.61556), "-037.3656");
    EXPECT_EQ(form_latitude(-33.86785), "-33.5204");
    // 0.99999 degrees is 59 minutes 59.96 seconds, which rounds to 60 seconds and must not be
    // printed as 73.5960.
    EXPECT_EQ(form_longitude(-73.99999), "+074.0000");  // the seconds carried into the degree
}

}  // namespace
}  // namespace orbi::atlas
