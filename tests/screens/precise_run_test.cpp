// Whole runs with the precise ephemeris: the banner names it in the free
// columns of row 1 and the chart of the fixture person carries its figures;
// a date beyond its range is said on every banner.
#include <gtest/gtest.h>

#include <string>

#include "screens/run_fixture.h"

namespace orbi::test {
namespace {

std::string person_born(const std::string& date_keys) {
    return "nIvanov<Enter>Ivan<Enter>" + date_keys +
           "<Enter>143000<Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn";
}

TEST(PreciseRun, BannerNamesTheEphemerisAndTheChartUsesIt) {
    ProgramRun classic;
    classic.run(NEW_PERSON + "1<Enter>");
    EXPECT_EQ(classic.text(1, 53, 28), std::string(28, ' '));

    ProgramRun precise;
    precise.prepare(NEW_PERSON + "1<Enter>").state().ephemeris = EphemerisKind::Precise;
    precise.run("");
    EXPECT_TRUE(precise.keys_used_up);
    EXPECT_EQ(precise.text(1, 29, 24), " ORBIMETER  Version 2.1 ");
    EXPECT_EQ(precise.text(1, 53, 28), "          Эфемериды: точные ");
    // The screen itself is the classic one below row 1.
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(precise.text(row, 1, 80), classic.text(row, 1, 80)) << row;

    // Same person, same moment: the two theories agree to a fraction of a
    // degree, but the figures are the precise ones (Delta T of April 1919:
    // about 21.2 s observed, where the classic fit gives 18.86 s).
    const ChartState& c = classic.st();
    const ChartState& p = precise.st();
    EXPECT_NEAR(p.delta_t[0], 21.2, 1.0);
    EXPECT_NEAR(c.delta_t[0], 18.86, 0.01);
    for (int b = 0; b <= 9; ++b) {
        EXPECT_NE(p.body_lon[b][0], c.body_lon[b][0]) << b;
        EXPECT_NEAR(p.body_lon[b][0], c.body_lon[b][0], 0.1) << b;
    }
    EXPECT_EQ(p.body_lon[2][0], p.body_lon[2][2]);  // the saved radix is the precise chart
}

TEST(PreciseRun, ADateBeyondThePreciseRangeIsSaid) {
    ProgramRun r;
    r.prepare(person_born("0101<BS><BS>3500") + "1<Enter>").state().ephemeris = EphemerisKind::Precise;
    r.run("");
    EXPECT_EQ(r.st().set_year[0], 3500);
    EXPECT_EQ(r.text(1, 55, 25), "Дата вне точных эфемерид!");
}

}  // namespace
}  // namespace orbi::test
