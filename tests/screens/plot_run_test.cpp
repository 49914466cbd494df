// Whole runs that plot: the task menu's "p" and the tripel plots of the main
// menu, each kept under the name typed and drawn as a picture beside it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_fixture.h"

using namespace orbi;
using namespace orbi::test;

namespace {

struct PlotRun : ProgramRun {
    PlotRun() { unsetenv("ORBIMETER_PLOTTER"); }
    std::string file(const std::string& name) const { return dir.read(name); }
};

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PlotRun, PInTheTaskMenuKeepsTheWheelAndComesBack) {
    PlotRun r;
    // "s" keeps the plot, 7 and then 2 typed: the last key names the copy.
    r.run(NEW_PERSON + "1<Enter>ps72<Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");
    EXPECT_FALSE(r.dir.exists("NAVO.HP"));
    EXPECT_FALSE(r.dir.exists("NAVO7.HP"));
    const std::string plot = r.file("NAVO2.HP");
    EXPECT_EQ(count(plot, "IN;"), 1);
    EXPECT_NE(plot.find("LBIvan Ivanov"), std::string::npos);  // the name line of the text page
    EXPECT_TRUE(r.dir.exists("NAVO2.svg"));
}

TEST(PlotRun, TripelPlotsReturnToTheMainMenu) {
    PlotRun r;
    r.run(NEW_PERSON + "18<Enter>s3<Enter>19<Enter>" + NEW_PERSON + "s4<Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    for (const char* name : {"NAVO3.HP", "NAVO4.HP"}) {
        SCOPED_TRACE(name);
        const std::string plot = r.file(name);
        EXPECT_EQ(count(plot, "SC-10,10,-10,10;"), 3);
        EXPECT_EQ(count(plot, "SP0;DF;"), 1);
    }
    EXPECT_TRUE(r.dir.exists("NAVO4.svg"));
    EXPECT_EQ(r.st().multi_plot, 0);
}
