// The plot file's text: set-up by plotter type, pens, lines, labels and their umlaut rules.
#include "graphics/hpgl_plot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/reference.h"

namespace orbi::gfx {
namespace {

// Cuts the plot text at each CR LF and drops the terminators. Empty lines stay as empty strings,
// so they count in the indexes the tests use. A last piece without CR LF fails the expectation and
// is left out.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Gives every type the same limits, so differences in the results come from the type alone. The
// cset "0" is only a starting value: sheet_for replaces it for some types, such as 1 with "33" and
// 7 with "2".
PlotterConfig config_of(int type, int pens = 4) {
    PlotterConfig pc;
    pc.type = type;
    pc.pens = pens;
    pc.limit9 = 10300;
    pc.limit10 = 7650;
    pc.cset = "0";
    pc.size_factor = 1;
    return pc;
}

// The print form drops the zero before the point and the zeros at the end of the fraction.
TEST(PlotNumber, FourDecimalsInThePrintForm) {
    EXPECT_EQ(plot_number(10), "10");
    EXPECT_EQ(plot_number(-0.25), "-.25");
    EXPECT_EQ(plot_number(0.095), ".095");
    EXPECT_EQ(plot_number(1.23456), "1.2346");
    // Rounding to four decimals carries into the whole part: -9.99999 becomes -10.0000 and prints
    // without its fraction.
    EXPECT_EQ(plot_number(-9.99999), "-10");
    EXPECT_EQ(plot_number(0), "0");
    // A value that rounds to zero must lose its minus sign too, or the file would hold "-0".
    EXPECT_EQ(plot_number(-0.00004), "0");
    // values a double holds only nearly keep their four decimals
    EXPECT_EQ(plot_number(8.4805), "8.4805");
    EXPECT_EQ(plot_number(-5.29919), "-5.2992");
    EXPECT_EQ(plot_number(3361.5), "3361.5");
    EXPECT_EQ(plot_number(-10.0578), "-10.0578");  // a zero of the whole part stays
    EXPECT_EQ(plot_number(20.25), "20.25");
    EXPECT_EQ(plot_number(16158), "16158");
}

// Worked for type 6: A = 8179 gives m = round(72.3) = 72, and D is the 10300 of limit9. So P1 =
// (8179 - 72, 10300 - 8179 + 72) = (8107, 2193) and P2 = (72, 10228).
TEST(PlotSetup, HeaderAndScalingPointsOfEachPlotterType) {
    struct Case {
        int type;
        std::string header, ip1, ip2, cset;
    };
    // m = round(A x 0.008840865); P1 = (A - m + o, D - A + m), P2 = (m + o, D - m)
    const Case cases[] = {
        {1, "PS4;IN;RO90;PS3;DT\x03;", "IP8107,8051,", "72,16086;", "33"},
        {2, "PS4;IN;PS3;DT\x03;", "IP8063,72,", "72,8063;", "33"},
        {3, "PS4;IN;PS3;DT\x03;", "IP8392,322,", "594,8120;", "0"},   // o = 524
        {4, "PS4;IN;PS3;DT\x03;", "IP8107,-457,", "72,7578;", "33"},  // D = entry 10
        {5, "PS4;IN;RO90;PS3;DT\x03;", "IP8107,8051,", "72,16086;", "33"},
        {6, "PS4;IN;RO90;PS3;DT\x03;", "IP8107,2193,", "72,10228;", "0"},
        {7, "PS4;IN;PS3;DT\x03;", "IP8063,72,", "72,8063;", "2"},
        {8, "PS4;IN;PS3;DT\x03;", "IP7582,68,", "68,7582;", "0"},  // A = round(entry 10 x F)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlotterConfig pc = config_of(c.type);
        Sheet sheet;
        // sheet_for fills the sheet and also changes pc, so it has to run before the character set
        // is compared and the PlotFile is built.
        ASSERT_TRUE(sheet_for(pc, sheet));
        EXPECT_EQ(pc.cset, c.cset);
        PlotFile plot(pc, sheet, false);
        plot.setup(1);
        std::vector<std::string> l = lines_of(plot.text());
        ASSERT_EQ(l.size(), 6u);
        EXPECT_EQ(l[0], c.header);
        EXPECT_EQ(l[1], c.ip1);
        EXPECT_EQ(l[2], c.ip2);
        EXPECT_EQ(l[3], "IW;SP1;");
        // SC gives P1 the user point -10,-10 and P2 the point 10,10. P1 has the larger plotter x,
        // so the chart's x grows towards smaller plotter x: on type 2, -10 lies at 8063 and 10 at
        // 72.
        EXPECT_EQ(l[4], "SC-10,10,-10,10;");
        EXPECT_EQ(l[5], "SR-.75,1.5;");
    }
    // Types outside 1 to 8 are refused by the return value.
    for (int type : {0, 9, -1}) {
        PlotterConfig pc = config_of(type);
        Sheet sheet;
        EXPECT_FALSE(sheet_for(pc, sheet)) << type;
    }
}

// The three squares of side S share a sheet of 11402 x 8135: the first is centred at the low y
// edge, the second lies at high x and high y, the third at low x and high y.
TEST(PlotSetup, TripelWheelsOnOneSheet) {
    PlotterConfig pc = config_of(2);
    Sheet sheet;
    ASSERT_TRUE(sheet_for(pc, sheet));
    // S = round(8135 x 0.6) = 4881, m = round(4881 x 0.008840865) = 43
    PlotFile first(pc, sheet, true), second(pc, sheet, true), third(pc, sheet, true);
    first.setup(1);
    second.setup(3);
    third.setup(5);
    EXPECT_TRUE(first.creates_file(1));
    EXPECT_FALSE(second.creates_file(3));
    EXPECT_FALSE(third.creates_file(6));
    std::vector<std::string> a = lines_of(first.text()), b = lines_of(second.text()),
                             c = lines_of(third.text());
    EXPECT_EQ(a[0], "PS4;IN;PS3;DT\x03;");
    EXPECT_EQ(a[1], "IP3303.5,4838,");  // C/2 - S/2 + m, E - m + S
    EXPECT_EQ(a[2], "8098.5,43;");
    EXPECT_EQ(b[0], "IP6564,8092,");  // appended: no header line
    // 11402 - 43 = 11359 and 8135 - 4881 + 43 = 3297.
    EXPECT_EQ(b[1], "11359,3297;");
    EXPECT_EQ(c[0], "IP43,8092,");
    EXPECT_EQ(c[1], "4838,3297;");
}

TEST(PlotPens, ColoursToPensWithWrap) {
    PlotterConfig pc = config_of(2, 4);
    Sheet sheet;
    sheet_for(pc, sheet);
    PlotFile plot(pc, sheet, false);
    // With four pens the colours after 10 wrap round: 12 comes back to pen 1 and 14 to pen 2.
    for (int colour : {0, 4, 9, 10, 12, 14, 8}) plot.set_pen(colour);
    EXPECT_EQ(plot.text(), "SP1;\r\nSP2;\r\nSP3;\r\nSP4;\r\nSP1;\r\nSP2;\r\nSP1;\r\n");
    pc.pens = 0;  // no pens configured: every colour on the one pen
    PlotFile one(pc, sheet, false);
    one.set_pen(14);
    EXPECT_EQ(one.text(), "SP1;\r\n");
}

TEST(PlotPens, NoPenChangesLeavesOnlyTheFirstAndTheLast) {
    PlotterConfig pc = config_of(2, 6);
    pc.no_pen_changes = true;
    Sheet sheet;
    sheet_for(pc, sheet);
    PlotFile plot(pc, sheet, false);
    plot.setup(1);
    for (int colour : {4, 9, 14}) plot.set_pen(colour);
    plot.text_page();
    plot.frame();
    plot.finish();
    std::string t = plot.text();
    size_t count = 0;
    for (size_t at = t.find("SP"); at != std::string::npos; at = t.find("SP", at + 1)) ++count;
    // The two are SP1 from setup and SP0 from finish, which puts the pen away. The set_pen calls,
    // text_page and frame must add none.
    EXPECT_EQ(count, 2u);
    EXPECT_NE(t.find("IW;SP1;"), std::string::npos);
    EXPECT_NE(t.find("SP0;DF;"), std::string::npos);
}

TEST(PlotPrimitives, LinesDotsCirclesAndGlyphs) {
    PlotterConfig pc = config_of(2);
    Sheet sheet;
    sheet_for(pc, sheet);
    PlotFile plot(pc, sheet, false);
    // The fifth argument asks for a broken line: LT2,3 switches the pattern on, and the bare LT
    // afterwards restores the solid line for whatever is drawn next.
    plot.line(1, 2, -3.25, 4, true);
    // The sixth argument leaves out the closing PU, so the pen stays down at 1,1 and a following
    // PA draws on from there.
    plot.line(0, 0, 1, 1, false, true);
    plot.dot(0.5, -0.5);
    plot.circle(0.82);
    plot.body_glyph(0, 1, 1, "");
    plot.body_glyph(3, -1, 1, "UC-99, 0,-20,99;");
    // CP3,-1.2 moves three character widths right and 1.2 lines down from the body's point before
    // the R is written. Byte 3 ends the label, as the DT of the header set it.
    plot.retro_mark(2, 2);
    EXPECT_EQ(plot.text(),
              "LT2,3;\r\nPA1,2;PD;PA-3.25,4;\r\nLT;\r\nPU;\r\n\r\n"
              "PA0,0;PD;PA1,1;\r\n\r\n"
              "PA.5,-.5;PD;PU;\r\n"
              "CI.82,2;\r\n"
              "PA1,1;\r\nCI.39;CI.095;\r\n"
              "PA-1,1;\r\nUC-99, 0,-20,99;\r\n"
              "PA2,2;CP3,-1.2;LBR\x03;\r\n");
}

TEST(PlotLabels, UmlautsByCharacterSet) {
    const std::string hauser = "H\x84user";  // "Häuser" with the CP437 ä
    EXPECT_EQ(transliterated_label("33", 1, 2, hauser), "PA1,2;LBH{user\x03;");
    EXPECT_EQ(transliterated_label("0", 1, 2, hauser), "PA1,2;LBHauser\x03;");
    // Set 2 builds the umlaut from two labels: "Ha" is closed, CP-.08,0 steps back slightly, and a
    // second label goes on with the accent "{" and the rest of the word.
    EXPECT_EQ(transliterated_label("2", 1, 2, hauser), "PA1,2;LBHa\x03;CP-.08,0;LB{user\x03;");
    // set 2 handles one umlaut only, the first of its search order: Ä before ü
    EXPECT_EQ(transliterated_label("2", 0, 0,
                                   "\x81"
                                   "ber \x8E"
                                   "r"),
              "PA0,0;LB\x81"
              "ber A\x03;CP-.08,0;LB{r\x03;");
    // Only the Ä is rebuilt; the ü behind it goes out as its raw byte 0x81.
    EXPECT_EQ(transliterated_label("2", 0, 0, "x\x8E\x81"), "PA0,0;LBxA\x03;CP-.08,0;LB{\x81\x03;");
    EXPECT_EQ(transliterated_label("33", 0, 0, "x\x8E\x99\x9A\x84\x94\x81\xE1"), "PA0,0;LBx[\\]{|}~\x03;");
    // Russian words (CP866) keep their letters, though "с" is the byte of "ß" and "Д" that of "ä"
    const std::string heading = "Радкс <-карта"_cp, caption = "H\x84user" + " <-Дом"_cp;
    for (const char* cset : {"0", "2", "33"}) {
        SCOPED_TRACE(cset);
        EXPECT_EQ(transliterated_label(cset, 0, 0, heading), "PA0,0;LB" + heading + "\x03;");
        EXPECT_EQ(transliterated_label(cset, 0, 0, "Омск"_cp), "PA0,0;LB" + "Омск"_cp + "\x03;");
    }
    // The caption holds byte 0x84 twice. In the Latin word it is replaced, in "Дом" it stays, so
    // one decision for the whole label would spoil one of the two.
    EXPECT_EQ(transliterated_label("0", 0, 0, caption), "PA0,0;LBHauser" + " <-Дом"_cp + "\x03;");
    EXPECT_EQ(transliterated_label("2", 0, 0, caption),
              "PA0,0;LBHa\x03;CP-.08,0;LB{user" + " <-Дом"_cp + "\x03;");
    EXPECT_EQ(transliterated_label("33", 0, 0,
                                   "Stra\xE1"
                                   "e"),
              "PA0,0;LBStra~e\x03;");
}

TEST(PlotLabels, SizeByRowAndColumnOnTheSingleWheelPage) {
    PlotterConfig pc = config_of(2);
    Sheet sheet;
    sheet_for(pc, sheet);
    PlotFile plot(pc, sheet, false);
    // Each label on the single-wheel page sets its own size first, so none depends on the size
    // left by the label before it.
    plot.label(1, 1, "ORBIMETER V2.1");
    plot.label(2, 50, "Radix");
    EXPECT_EQ(plot.text(),
              "SR1,2;\r\nPA1,1;LBORBIMETER V2.1\x03;\r\n\r\nSR.75,1.5;\r\nPA2,50;LBRadix\x03;\r\n\r\n");
    // On the Tripel sheet no SR is written, and the label keeps the size in force.
    PlotFile tripel(pc, sheet, true);
    tripel.label(0, 7, "x");
    EXPECT_EQ(tripel.text(), "PA0,7;LBx\x03;\r\n\r\n");
}

// The single-wheel page scales x to 0-26 and y to 0-63 and turns the writing along y with DI0,1.
// The Tripel page scales x to 0-91 and y to 0-26 and writes along x. CS and CA both take the set
// chosen by sheet_for.
TEST(PlotPage, TextPageFrameAndEnd) {
    PlotterConfig pc = config_of(3);
    pc.frame = true;
    Sheet sheet;
    sheet_for(pc, sheet);
    PlotFile plot(pc, sheet, false);
    plot.text_page();
    plot.frame();
    plot.finish();
    EXPECT_EQ(plot.right_edge(), 62);
    EXPECT_EQ(plot.text(),
              "IP0,252,11402,8190;\r\nIW;\r\nSC0,26,0,63;\r\nDI0,1;\r\nSR.75,1.5;\r\nCS0;CA0;\r\n"
              "SP1;\r\nPU;PA0,63;PD;\r\nPA26,63;\r\nPA26,0;\r\nPA0,0;\r\nPA0,63;PU;\r\n"
              "PA0,63;\r\nSP0;DF;\r\n\x04;\r\n");
    PlotterConfig p2 = config_of(2);
    Sheet s2;
    sheet_for(p2, s2);
    PlotFile tripel(p2, s2, true);
    tripel.text_page();
    tripel.finish();
    EXPECT_EQ(tripel.right_edge(), 91);
    EXPECT_EQ(
        tripel.text(),
        "IP0,0,11402,8135;\r\nIW;\r\nSC0,91,0,26;\r\nDI1,0;\r\nCS33;CA33;\r\nPA0,26;\r\nSP0;DF;\r\n\r\n");
}

}  // namespace
}  // namespace orbi::gfx
