// Main-menu operation 20 in a whole run: the biorhythm of the first person,
// printed, and back to the main menu.
#include <gtest/gtest.h>

#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

TEST(BiorhythmRun, OperationTwentyPrintsAndReturnsToTheMainMenu) {
    unsetenv("ORBIMETER_PRINTER");
    ProgramRun r;
    // The first person was entered as 12.04.19, the year 1919 (a Saturday).
    r.run(NEW_PERSON + "20<Enter>" + "1<Enter>5<Enter>1919<Enter>" + "d2<Enter><Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(20, 8, 8), "Биоритмы");  // the main menu again
    EXPECT_EQ(r.text(22, 8, 10), "   Цифра  ");
    const std::string printed = r.dir.read("LPT1.PRN");
    EXPECT_NE(printed.find(" Дата рождения Суббота,  12. 4. 1919"_cp), std::string::npos);
    EXPECT_NE(printed.find("       1. 5.1919"), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 16), "*** E n d e ***\f");
}
