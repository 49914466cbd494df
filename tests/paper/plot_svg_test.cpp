// Plot files drawn as SVG: facts about what the pen would have drawn.
#include "paper/plot_svg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

const std::string ETX = "\x03";
// A sheet of 1000 x 1000 plotter units with the chart window -10 ... 10.
const std::string SHEET = "IN;DT" + ETX + ";IP0,0,1000,1000;SC-10,10,-10,10;SP1;";

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(PlotSvg, CirclesLinesAndDotsInPlotterUnits) {
    PlotPicture p = plot_to_svg(SHEET + "PU;PA0,0;\r\nPD;PU;\r\nCI5,2;\r\nPA-10,-10;PD;PA10,10;\r\nPU;\r\n");
    EXPECT_TRUE(p.problems.empty());
    EXPECT_EQ(p.circles, 1);
    // radius 5 of 20 chart units over 1000 plotter units, about the centre 500,500
    EXPECT_NE(p.svg.find("<ellipse cx=\"500\" cy=\"500\" rx=\"250\" ry=\"250\""), std::string::npos);
    EXPECT_NE(p.svg.find("d=\"M0 0L1000 1000\""), std::string::npos);
    EXPECT_EQ(count(p.svg, "<circle "), 1);  // the dot of PD;PU; at the centre
    EXPECT_NE(p.svg.find("<circle cx=\"500\" cy=\"500\""), std::string::npos);
}

TEST(PlotSvg, PensColoursAndDashedLines) {
    PlotPicture p =
        plot_to_svg(SHEET + "SP2;LT2,3;PA0,0;PD;PA5,0;LT;PU;SP3;PA0,0;PD;PA0,5;PU;SP0;PA1,1;PD;PA2,2;PU;");
    ASSERT_TRUE(p.problems.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        p.svg, m, std::regex("M500 500L750 500\" fill=\"none\" stroke=\"([^\"]*)\" stroke-dasharray")));
    EXPECT_EQ(m[1], "#d01010");  // pen 2: red
    ASSERT_TRUE(
        std::regex_search(p.svg, m, std::regex("M500 500L500 750\" fill=\"none\" stroke=\"([^\"]*)\"/>")));
    EXPECT_EQ(m[1], "#1030d0");  // pen 3: blue, solid again after LT;
    EXPECT_EQ(p.strokes, 2);     // with the pen put away nothing is drawn
}

TEST(PlotSvg, LabelsInEachCharacterSet) {
    struct Case {
        std::string plot;
        std::string shown;
    };
    const Case cases[] = {
        {"CS33;PA0,0;LBH{user" + ETX + ";", ">Häuser<"},
        {"CS0;PA0,0;LBHauser" + ETX + ";", ">Hauser<"},
        {"CS0;PA0,0;LBH{user" + ETX + ";", ">H{user<"},
        // set 2: the base letter, a step back, then "{" as the dots over it
        {"CS2;PA0,0;LBHa" + ETX + ";CP-.08,0;LB{user" + ETX + ";", ">Häuser<"},
        {"CS33;PA0,0;LB[\\]|}~&<" + ETX + ";", ">ÄÖÜöüß&amp;&lt;<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        PlotPicture p = plot_to_svg(SHEET + "SR1,2;" + c.plot);
        EXPECT_TRUE(p.problems.empty());
        EXPECT_NE(p.svg.find(c.shown), std::string::npos) << p.svg;
    }
    // The umlaut closes up: one text of six cells (15 units each) from the
    // label's start, with no cell left between "a" and "user".
    PlotPicture two = plot_to_svg(SHEET + "SR1,2;CS2;PA0,0;LBHa" + ETX + ";CP-.08,0;LB{user" + ETX + ";");
    EXPECT_NE(two.svg.find("matrix(1 0 0 -1 500 500)\" font-size=\"27.4\" textLength=\"90\""),
              std::string::npos)
        << two.svg;
    EXPECT_EQ(two.labels, 1);
    // Dots over a letter that has no umlaut, or far from the text before, stand on their own.
    for (const std::string& plot :
         {"LBHx" + ETX + ";CP-.08,0;LB{y" + ETX + ";", "LBHa" + ETX + ";CP3,0;LB{y" + ETX + ";"}) {
        PlotPicture apart = plot_to_svg(SHEET + "SR1,2;CS2;PA0,0;" + plot);
        EXPECT_NE(apart.svg.find(">\xc2\xa8<"), std::string::npos) << plot;
        EXPECT_NE(apart.svg.find(">y<"), std::string::npos) << plot;
    }
}

TEST(PlotSvg, LabelCellsAndCharacterMoves) {
    // SR1,2 on 1000 units: characters 10 wide and 20 high, cells 15 wide, lines 40 apart.
    PlotPicture p =
        plot_to_svg(SHEET + "SR1,2;PA0,0;LBAB" + ETX + ";LBC" + ETX + ";PA0,0;CP2,-1;LBD" + ETX + ";");
    ASSERT_TRUE(p.problems.empty());
    EXPECT_NE(p.svg.find("matrix(1 0 0 -1 500 500)\" font-size=\"27.4\" textLength=\"30\""),
              std::string::npos);
    EXPECT_NE(p.svg.find("matrix(1 0 0 -1 530 500)"), std::string::npos);  // after two cells
    EXPECT_NE(p.svg.find("matrix(1 0 0 -1 530 460)"), std::string::npos);  // two cells on, one line down
}

TEST(PlotSvg, NegativeSizesMirrorTheCells) {
    // Scaling points in reverse order make the relative size negative: a tripel
    // wheel's labels (DI-1,0 with both sizes negative) read left to right, and
    // a negative width alone mirrors the cell and its user-defined character.
    const std::string REVERSED = "IN;DT" + ETX + ";IP0,1000,1000,0;SC-10,10,-10,10;SP1;";
    PlotPicture turned = plot_to_svg(REVERSED + "DI-1,0;SR-1,2;PA0,0;LBAB" + ETX + ";LBC" + ETX + ";");
    ASSERT_TRUE(turned.problems.empty());
    EXPECT_NE(turned.svg.find("matrix(1 0 0 -1 500 500)"), std::string::npos) << turned.svg;
    EXPECT_NE(turned.svg.find("matrix(1 0 0 -1 530 500)"),
              std::string::npos);  // the next label further right

    PlotPicture mirrored = plot_to_svg(SHEET + "SR-1,2;PA0,0;UC99,4,0;");
    EXPECT_NE(mirrored.svg.find("d=\"M500 500L490 500\""), std::string::npos) << mirrored.svg;
}

TEST(PlotSvg, UserCharacterInItsGrid) {
    // a grid unit is a quarter of the character width and an eighth of its height
    PlotPicture p = plot_to_svg(SHEET + "SR1,2;PA0,0;UC-99,4,8,99,4,0,-99,0,-8,99,-4,0;");
    ASSERT_TRUE(p.problems.empty());
    EXPECT_NE(p.svg.find("d=\"M510 520L520 520M520 500L510 500\""), std::string::npos) << p.svg;
}

TEST(PlotSvg, LabelsAlongTheSpokeTurnThePicture) {
    // Most characters run upwards on the sheet: the picture is turned so they read across.
    PlotPicture p =
        plot_to_svg(SHEET + "DI0,1;SR1,2;PA0,0;LBLong label text" + ETX + ";DI1,0;LBx" + ETX + ";");
    EXPECT_NE(p.svg.find("matrix(0 1 1 0 0 0)"), std::string::npos);
    // A template sheet has no labels: its text page's direction turns it the same way.
    PlotPicture blank = plot_to_svg(SHEET + "CI5;DI1,0;DI0,1;SP0;DF;");
    EXPECT_NE(blank.svg.find("matrix(0 1 1 0 0 0)"), std::string::npos);
}

TEST(PlotSvg, DamagedFilesGiveAMessageAndThePictureSoFar) {
    const std::string damaged[] = {
        SHEET + "PA0,0;PD;PA5,5;PU;LBno end mark", SHEET + "PA0,0;PD;PA5,5;PU;PA3,",
        SHEET + "PA0,0;PD;PA5,5;PU;IP1,2;",        SHEET + "PA0,0;PD;PA5,5;PU;CIx;",
        SHEET + "PA0,0;PD;PA5,5;PU;PA1e999,0;",    SHEET + "PA0,0;PD;PA5,5;PU;SC1,1,2,2;",
    };
    for (const std::string& plot : damaged) {
        SCOPED_TRACE(plot);
        PlotPicture p = plot_to_svg(plot);
        EXPECT_FALSE(p.problems.empty());
        EXPECT_NE(p.svg.find("M500 500L750 750"), std::string::npos);
        EXPECT_EQ(p.svg.find("nan"), std::string::npos);
        EXPECT_EQ(p.svg.find("inf"), std::string::npos);
    }
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 256);
    PlotPicture p = plot_to_svg(noise);
    EXPECT_NE(p.svg.find("</svg>"), std::string::npos);
    EXPECT_TRUE(plot_to_svg("").problems.empty());
}

TEST(PlotSvg, CommandWritesThePictureBesideThePlot) {
    test::TempDir dir;
    dir.write("NAVO.HP", SHEET + "PA0,0;CI5;SP0;DF;\r\n");
    std::string cmd = std::string(ORBI_BINARY) + " plot2svg " + (dir / "NAVO.HP").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(dir.read("NAVO.svg").find("<ellipse"), std::string::npos);
    std::string other = std::string(ORBI_BINARY) + " plot2svg " + (dir / "NAVO.HP").string() + " " +
                        (dir / "wheel.svg").string();
    EXPECT_EQ(std::system(other.c_str()), 0);
    EXPECT_TRUE(dir.exists("wheel.svg"));
    // "-": the picture on standard output, no file of that name.
    std::string piped = "cd " + dir.path().string() + " && " + ORBI_BINARY + " plot2svg NAVO.HP - >piped.svg";
    EXPECT_EQ(std::system(piped.c_str()), 0);
    EXPECT_FALSE(dir.exists("-"));
    EXPECT_EQ(dir.read("piped.svg"), dir.read("NAVO.svg"));
    // An option in the place of OUT is refused, not taken for the picture's name.
    const test::CommandOutcome option = test::run_binary(dir, {"plot2svg", "NAVO.HP", "--bogus"});
    EXPECT_NE(option.status, 0);
    EXPECT_FALSE(dir.exists("--bogus"));
    EXPECT_NE(option.err.find("--bogus"), std::string::npos);
    std::string missing =
        std::string(ORBI_BINARY) + " plot2svg " + (dir / "NAVO9.HP").string() + " 2>/dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
    dir.write("LINE.HP", SHEET + "PA0,0;CI5;\r\n");  // cut after a whole line: no end of the sheet
    std::string line = std::string(ORBI_BINARY) + " plot2svg " + (dir / "LINE.HP").string() + " 2>/dev/null";
    EXPECT_NE(std::system(line.c_str()), 0);
    EXPECT_TRUE(dir.exists("LINE.svg"));
    dir.write("CUT.HP", SHEET + "PA0,0;LBcut");
    std::string cut = std::string(ORBI_BINARY) + " plot2svg " + (dir / "CUT.HP").string() + " 2>/dev/null";
    EXPECT_NE(std::system(cut.c_str()), 0);
    EXPECT_TRUE(dir.exists("CUT.svg"));
}

// 16 MB of one-letter labels, of pen moves and of user characters: each
// picture stops at its bound with a problem line, and stays of a size a
// viewer opens.
TEST(PlotSvg, RunawayFilesAreDrawnUpToTheBound) {
    const size_t size = size_t(16) << 20;
    const struct {
        const char* what;
        std::string repeated;
    } cases[] = {{"labels", "LBa" + ETX + ";"}, {"moves", "PD1,1,2,2;"}, {"characters", "UC99,1,1,-1,-1;"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string plot = SHEET;
        while (plot.size() < size) plot += c.repeated;
        const PlotPicture picture = plot_to_svg(plot);
        ASSERT_FALSE(picture.problems.empty());
        EXPECT_NE(picture.problems.back().find("more than a picture may hold"), std::string::npos)
            << picture.problems.back();
        EXPECT_LE(picture.labels + picture.strokes + picture.circles, 200001);
        EXPECT_LT(picture.svg.size(), size_t(120) << 20);
    }
}

// A plot file named .svg whose picture would go beside it under its own
// name, or an output named as the input: refused, the plot kept.
TEST(PlotSvg, AnOutputThatIsThePlotItselfIsRefused) {
    test::TempDir dir;
    const std::string plot = SHEET + "PA0,0;CI5;SP0;DF;\r\n";
    dir.write("plot.svg", plot);
    dir.write("NAVO.HP", plot);
    const std::string bin = std::string(ORBI_BINARY) + " plot2svg ";
    EXPECT_NE(std::system((bin + (dir / "plot.svg").string() + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(
        std::system(
            (bin + (dir / "NAVO.HP").string() + " " + (dir / "NAVO.HP").string() + " 2>/dev/null").c_str()),
        0);
    EXPECT_EQ(dir.read("plot.svg"), plot);
    EXPECT_EQ(dir.read("NAVO.HP"), plot);
}

}  // namespace
}  // namespace orbi
