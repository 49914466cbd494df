// The charts against another moment in whole runs: each operation from the
// main menu through its reference form to the task menu and the position page
// of its chart, with the heading on row 4 and the footer on row 22.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

namespace {

struct Case {
    int op;
    const char* title;
    const char* footer;  // the start of the footer line at row 22, column 5
    bool two_charts;     // the p/s question before the page; "s" shows slot 1
};

TEST(TimeChartRuns, EachOperationReachesItsPositionPage) {
    // Born 12.04.1919 14:30 in zone -1; today 05.03.2024, the reference form at 01:00.
    const Case cases[] = {
        {11, "Транзиты", "Транзиты на       05.03. 2024  00.0000 Часы(GT)", true},
        {12, "Прогрессии ", "Прогрессии на        26.07. 1919  ", false},
        {13, "Солн. дуги ", "Истинные солн.дуги: 100°", false},
        {14, "Solar", "Solar auf den  10.04. 2024  23.5", false},
        {15, "Lunar", "Lunar auf den  ", false},
        {16, "Septar", "Septar auf den  ", false},
        {21, "Прогрессии ", "Прогрессии на        26.07. 1919  ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const std::string title = c.title;
        const int heading_col = 40 - int(to_cp866(title).size()) / 2;

        ProgramRun menu;
        menu.run(NEW_PERSON + std::to_string(c.op) + "<Enter>" + NEW_REFERENCE);
        ASSERT_TRUE(menu.keys_used_up);
        EXPECT_EQ(menu.text(4, heading_col, int(to_cp866(title).size())), title);
        EXPECT_EQ(menu.text(5, 37, 7), "Задание");

        ProgramRun ask;
        ask.run(NEW_PERSON + std::to_string(c.op) + "<Enter>" + NEW_REFERENCE + "e");
        if (c.two_charts)
            EXPECT_EQ(ask.text(22, 8, 40), "для первого или второго гороскопа? (p/s)");
        else
            EXPECT_EQ(ask.text(4, heading_col, int(to_cp866(title).size())), title);

        // The footer on the position page, on the planet page for operation 21.
        const std::string page = c.op == 21 ? "n" : "e";
        ProgramRun shown;
        shown.run(NEW_PERSON + std::to_string(c.op) + "<Enter>" + NEW_REFERENCE + page +
                  (c.two_charts ? "s" : ""));
        ASSERT_TRUE(shown.keys_used_up);
        EXPECT_EQ(shown.text(4, heading_col, int(to_cp866(title).size())), title);
        const std::string footer = c.footer;
        EXPECT_EQ(shown.text(22, 5, int(to_cp866(footer).size())), footer);
        EXPECT_EQ(shown.st().shown_slot, c.two_charts ? 1 : 0);
    }
}

TEST(TimeChartRuns, AReturnChartEndsBackInTheMainMenuAfterZ) {
    ProgramRun r;
    r.run(NEW_PERSON + "14<Enter>" + NEW_REFERENCE + "z");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    // The main menu has put today at 01:00 back into the reference data.
    EXPECT_EQ(r.st().data_text[2][F_DATE], "05.03. 2024");
    EXPECT_EQ(r.st().data_text[2][F_TIME], "01.0000");
}

}  // namespace

namespace {

// The page of the transit chart (slot 1) shows the angles of the reference
// moment, those `orbimeter chart` gives for 05.03.2024 00:00 UT at Berlin:
// sidereal time 11.7756 h (11.4632), Delta T 75.9 s, the ascendant 0°09' Sagittarius,
// no longer 0.0000 and 0°00'00" Aries.
TEST(TimeChartRuns, TransitPageShowsTheReferenceAngles) {
    ProgramRun r;
    r.run(NEW_PERSON + "11<Enter>" + NEW_REFERENCE + "es");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(5, 34, 18), "Зв. время: 11.4632");
    EXPECT_EQ(r.text(6, 34, 18), "DT:        +0.0076");
    EXPECT_EQ(r.text(8, 62, 16), "AC  0°09'46\" Стр");
}

}  // namespace
