// Main-menu operation 22 in a whole run: the reference form, the calendar of
// a year in the viewer under the chart heading, scrolling, the print question,
// the printed stream with its PDF page, and back to the main menu.
#include <gtest/gtest.h>

#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::string YEAR = NEW_PERSON + "22<Enter>" + NEW_REFERENCE;

TEST(TransitYearRun, FirstPageScrollsPrintsAndReturnsToTheMainMenu) {
    unsetenv("ORBIMETER_PRINTER");
    ProgramRun first;
    first.run(YEAR);
    ASSERT_TRUE(first.keys_used_up);
    EXPECT_EQ(first.text(4, 33, 15), "Транзиты за год");
    EXPECT_EQ(first.text(4, 68, 10), "Карта1 ***");
    EXPECT_EQ(first.text(5, 20, 41), "Транзиты 05.03.2024 - 05.03.2025 (время п");
    EXPECT_EQ(first.text(6, 3, 30), "Дата       Время  Планета  Асп");
    // One event a line, in the order of the moments, from the reference day on.
    EXPECT_EQ(first.text(7, 3, 10), "05.03.2024");
    EXPECT_EQ(first.text(25, 1, 17), " Транзиты  1-14 /");

    ProgramRun scrolled;
    scrolled.run(YEAR + "<PgDn>");
    EXPECT_EQ(scrolled.text(25, 1, 18), " Транзиты  15-28 /");
    EXPECT_EQ(scrolled.text(4, 33, 15), "Транзиты за год");

    ProgramRun asked;
    asked.run(YEAR + "<Esc>");
    EXPECT_EQ(asked.text(22, 8, 15), "Печатать? (j/n)");
    EXPECT_EQ(asked.text(7, 3, 10), "05.03.2024");  // the first page stays behind the question

    ProgramRun printed;
    printed.run(YEAR + "<Esc>j<Enter>");
    ASSERT_TRUE(printed.keys_used_up);
    EXPECT_EQ(printed.text(4, 36, 10), "Работа с: ");
    const std::string stream = printed.dir.read("LPT1.PRN");
    EXPECT_NE(stream.find("Ivanov Ivan"), std::string::npos);  // the listing header
    EXPECT_NE(stream.find("Транзиты 05.03.2024 - 05.03.2025"_cp), std::string::npos);
    EXPECT_EQ(stream.find("Прогрессии"_cp), std::string::npos);
    EXPECT_TRUE(printed.dir.exists("LPT1-001.pdf"));
    EXPECT_NE(printed.con().row_text(25).find("LPT1-001.pdf"), std::string::npos);

    ProgramRun both;
    both.run(YEAR + "<Esc>jj");
    const std::string with = both.dir.read("LPT1.PRN");
    EXPECT_NE(with.find("Прогрессии 05.03.2024 - 05.03.2025"_cp), std::string::npos);

    ProgramRun not_printed;
    not_printed.run(YEAR + "<Esc>n");
    EXPECT_EQ(not_printed.text(4, 36, 10), "Работа с: ");
    EXPECT_FALSE(not_printed.dir.exists("LPT1.PRN"));
}

}  // namespace
