// Numbers wider than the form they are written in, in whole runs: a place
// east of 100 degrees in the listing header, and the delta T of an old date
// on the position page.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// A complete first data entry; the date keys may erase the offered century.
std::string person_keys(const std::string& date_keys, const std::string& lon) {
    return "nPetrov<Enter>Ivan<Enter>" + date_keys +
           "<Enter>143000<Enter>n<Enter>Place<Enter>"
           "-100000<Enter>+430800<Enter>" +
           lon + "<Enter>n<Enter>jn";
}

// The line of a listing text that holds `marker`, without its line end.
std::string line_with(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const size_t begin = text.rfind('\n', at) + 1;  // npos + 1 is 0
    return text.substr(begin, text.find('\r', at) - begin);
}

TEST(WideNumbers, ThreeDigitLongitudeInTheListingHeader) {
    // Vladivostok, 131 deg 54' east; operation 1, natal listing printed.
    ProgramRun r;
    r.run(person_keys("120485", "-1315400") + "<Enter>lj");
    const std::string header = line_with(r.dir.read("LPT1.PRN"), "Долгота"_cp);
    ASSERT_FALSE(header.empty());
    EXPECT_TRUE(header.ends_with("  Долгота  O  131.5400"_cp)) << to_utf8(header);
    EXPECT_EQ(header.find('%'), std::string::npos);
}

TEST(WideNumbers, AgePointYearsPastTheFourDigits) {
    // Born in 9999: the 72 years of the age-point listing run up to 10071.
    ProgramRun r;
    r.run(person_keys("0101<BS><BS>9999", "-1315400") + "<Enter>rj");
    const std::string printed = r.dir.read("LPT1.PRN");
    EXPECT_NE(printed.find("9999 /   0"), std::string::npos);
    EXPECT_NE(printed.find("10000 /   1"), std::string::npos);
    EXPECT_EQ(printed.find("%10"), std::string::npos);
}

TEST(WideNumbers, CombinedChartOfAVeryOldBirth) {
    // Births in 9999 BC and AD 1990: the mean moment lies in 4005 BC.
    ProgramRun r;
    r.run(person_keys("0101<BS><BS>-9999", "-0123000") + "s<Enter>" + person_keys("010190", "-0373700") +
          "10<Enter>");
    EXPECT_EQ(r.text(14, 54, 7), " -4005 ");
    EXPECT_EQ(r.text(14, 13, 70).find('%'), std::string::npos);
}

TEST(WideNumbers, DeltaTOfAnOldDateStaysClearOfTheEastPoint) {
    // 1 January 44 BC: the delta T polynomial gives some -5.9e7 s.
    ProgramRun r;
    r.run(person_keys("0101<BS><BS>-0044", "-0123000") + "<Enter>e");
    EXPECT_EQ(r.text(6, 55, 10), "OstPunkt: ");
    const std::string dt = r.text(6, 34, 21);
    EXPECT_EQ(dt.substr(0, 4), "DT: ");
    EXPECT_EQ(dt.find('%'), std::string::npos);
    EXPECT_EQ(dt.back(), ' ');  // a blank before column 55
    EXPECT_LT(std::stod(dt.substr(3)), -5000.0);
    // A date of the twentieth century keeps the usual form.
    ProgramRun usual;
    usual.run(person_keys("120485", "-0123000") + "<Enter>e");
    EXPECT_EQ(usual.text(6, 34, 11), "DT:        ");
}

}  // namespace
