// The plot file around a plotted wheel: start, keeping a copy, output now, the
// readiness dialog and the picture drawn where no plotter is set up.
#include "shell/plot_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "astro/angles.h"
#include "support/session.h"

namespace orbi {
namespace {

using test::TestSession;

// A small finished sheet of the configured plotter.
gfx::PlotFile finished_sheet(TestSession& t) {
    // Builds the plot in the order of a real sheet, from setup to finish. The tests compare files
    // on disk with its text().
    gfx::PlotterConfig pc = gfx::plotter_config(t.st);
    gfx::Sheet sheet;
    EXPECT_TRUE(gfx::sheet_for(pc, sheet));
    gfx::PlotFile plot(pc, sheet, false);
    plot.setup(1);
    plot.centre_dot();
    plot.circle(0.82);
    plot.text_page();
    plot.label(1, 1, "ORBIMETER V2.1");
    plot.finish();
    return plot;
}

// Declared first in a test, it makes the output take the path without a plotter, whatever the
// environment held. It does not restore the variable.
struct NoPlotter {
    NoPlotter() { unsetenv("ORBIMETER_PLOTTER"); }
};

TEST(PlotStart, NoPlotterOrAnUnknownTypeWritesNothing) {
    struct Case {
        const char* type;
        int row, col;
        const char* text;
    };
    const Case cases[] = {{"0", 12, 21, "Sie haben keinen Plotter konfiguriert!"},
                          {"9", 12, 14, "Неизвестный тип плоттера \"9\""},
                          {"x", 12, 14, "Неизвестный тип плоттера \"x\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The single key answers the message, which waits before plot_start returns.
        TestSession t("a");
        t.st.config[CFG_PLOTTER] = c.type;
        gfx::PlotterConfig pc;
        gfx::Sheet sheet;
        EXPECT_FALSE(plot_start(t.s, pc, sheet));
        EXPECT_EQ(t.at(c.row, c.col, int(to_cp866(c.text).size())), c.text);
        EXPECT_TRUE(t.dir.list(".HP").empty());
    }
    TestSession t;
    t.st.config[CFG_PLOTTER] = "2";
    gfx::PlotterConfig pc;
    gfx::Sheet sheet;
    // A known type returns true, with pc and sheet filled, and needs no key.
    EXPECT_TRUE(plot_start(t.s, pc, sheet));
    EXPECT_EQ(t.at(12, 26, 28), "     Bitte etwas Geduld!    ");
    // The text starts at column 26 with five blanks, so column 31 holds its first letter.
    EXPECT_EQ(t.con.cell(12, 31).fg, 2);  // green, blinking
    EXPECT_TRUE(t.con.cell(12, 31).blink);
}

TEST(PlotOutput, KeptUnderTheLastKeyBeforeEnter) {
    NoPlotter none;
    TestSession t;
    // A copy from an earlier run must be replaced, not kept or appended to.
    t.root.write("NAVO5.HP", "old copy");
    gfx::PlotFile plot = finished_sheet(t);
    ASSERT_TRUE(write_plot(t.s, plot, 1));
    // "s", then 3, a slash and a dot (refused), 5, Enter
    t.type("s3/.5\r");
    // The 3 is accepted and then replaced by the 5, so no NAVO3.HP is made. The slash stands
    // directly before "0" in the character set and tests the edge of the digit range. The plot is
    // moved, not copied, so NAVO.HP is gone afterwards.
    EXPECT_EQ(plot_output_choice(t.s, plot), "NAVO5.HP");
    EXPECT_EQ(t.sink.beeps, 2);
    EXPECT_FALSE(t.root.exists("NAVO.HP"));
    EXPECT_EQ(t.root.read("NAVO5.HP"), plot.text());
    // the key typed last stands in place of the x
    EXPECT_EQ(t.at(22, 4, 39), "Сохранение в файле NAVO5.HP  x=0 ... 9 ");
    EXPECT_EQ(t.at(25, 1, 51), "Ваша графика будет сохранена в файле       NAVO5.HP");
}

TEST(PlotOutput, SevenAndEnterKeepsNavo7AndDrawsItsPicture) {
    NoPlotter none;
    TestSession t;
    gfx::PlotFile plot = finished_sheet(t);
    ASSERT_TRUE(write_plot(t.s, plot, 1));
    t.type("s7\r");
    // plot_output asks for the choice itself and then draws the picture from the kept file, under
    // the same name with the ending svg.
    plot_output(t.s, plot);
    EXPECT_TRUE(t.root.exists("NAVO7.HP"));
    std::string svg = t.root.read("NAVO7.svg");
    EXPECT_NE(svg.find("<ellipse"), std::string::npos);
    EXPECT_NE(svg.find(">ORBIMETER V2.1<"), std::string::npos);
    EXPECT_EQ(t.row(25), "Плот в файле NAVO7.HP, его рисунок: NAVO7.svg (в каталоге данных)");
}

TEST(PlotOutput, OutputNowGoesToThePlotterWhereOneIsSetUp) {
    TestSession t;
    gfx::PlotFile plot = finished_sheet(t);
    ASSERT_TRUE(write_plot(t.s, plot, 1));
    // The variable holds the path the plot is sent to; an ordinary file in the test folder takes
    // the place of the device.
    std::string target = (t.root / "plotter.out").string();
    setenv("ORBIMETER_PLOTTER", target.c_str(), 1);
    t.type("p");  // type 3: "QMS-Принтер готов?", keys other than j ignored
    t.type("nxj");
    plot_output(t.s, plot);
    // Cleared again, because the environment is shared by all tests of the process.
    unsetenv("ORBIMETER_PLOTTER");
    EXPECT_EQ(t.root.read("plotter.out"), plot.text());
    // A picture is drawn only as a substitute for a plotter, so none may appear here.
    EXPECT_FALSE(t.root.exists("NAVO.svg"));
    EXPECT_EQ(t.at(12, 28, 25), "QMS-Принтер готов?  (j/n)");
}

TEST(PlotOutput, PinPlotterFilesLiveInTheirFolder) {
    NoPlotter none;
    TestSession t;
    t.st.config[CFG_PLOTTER] = "4";
    gfx::PlotterConfig pc;
    gfx::Sheet sheet;
    // plot_start fills pc and sheet, so it must succeed before the plot file is built from them.
    ASSERT_TRUE(plot_start(t.s, pc, sheet));
    gfx::PlotFile plot(pc, sheet, false);
    plot.setup(1);
    plot.finish();
    ASSERT_TRUE(write_plot(t.s, plot, 1));
    EXPECT_TRUE(t.root.exists("PINPLOT/NAVO.HP"));
    t.type("s3\r");
    plot_output(t.s, plot);
    // Both the kept copy and its picture stay in the folder of the plot.
    EXPECT_TRUE(t.root.exists("PINPLOT/NAVO3.HP"));
    EXPECT_TRUE(t.root.exists("PINPLOT/NAVO3.svg"));
}

TEST(DeviceReady, TheSheetToInsert) {
    struct Case {
        const char* blank;
        const char* coloured;
        bool tripel;
        int operation;
        const char* sheet;
    };
    // The questions are settled in this order: "l" asks for a clean sheet whatever else is set,
    // then a tripel plot has its own template, and only then do colour and operation count. The
    // sign of the ascendant is named only for the coloured radix template.
    const Case cases[] = {
        {"l", "j", true, 1, "чистый лист"},
        {"v", "n", true, 1, "Vorlageblatt fuer einen Tripel-Plot"},
        {"v", "j", false, 1, "Vorlageblatt mit farbigen Zeichen fuer Radix-Horoskope mit AC = Рак"},
        {"v", "n", false, 9, "Vorlageblatt ohne farbige Zeichen fuer Radix-Horoskope"},
        {"v", "n", false, 5, "Vorlageblatt ohne farbige Zeichen fuer Haeuser-/Mondknoten-Horoskope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        TestSession t("j");
        t.st.config[CFG_PLOTTER] = "2";
        t.st.config[CFG_BLANK_SHEET] = c.blank;
        t.st.config[CFG_COLOURED_TEMPLATE] = c.coloured;
        t.st.operation = int16_t(c.operation);
        // House cusps are held in radians, unlike body longitudes; 95 degrees lies in Cancer's
        // span of 90 to 120.
        t.st.house_cusp[1][0] = 95 * astro::RAD_PER_DEG;  // the ascendant in Cancer
        gfx::PlotterConfig pc = gfx::plotter_config(t.st);
        gfx::Sheet sheet;
        gfx::sheet_for(pc, sheet);
        gfx::PlotFile plot(pc, sheet, c.tripel);
        device_ready_dialog(t.s, plot);
        std::string text = c.sheet;
        // The leading blanks are cut off because the position on the row is not what is tested.
        EXPECT_EQ(t.row(11).substr(t.row(11).find_first_not_of(' ')), text);
        EXPECT_EQ(t.at(10, 34, 9), "Заправьте");
        EXPECT_EQ(t.at(14, 35, 9), "ok? (j/n)");
    }
}

}  // namespace
}  // namespace orbi

namespace orbi {
namespace {

// Links where the plot goes: NAVO.HP and NAVO.svg pointing elsewhere are
// replaced, not written through; a PINPLOT that is a link to another folder
// is refused with a message on row 25 and nothing reaches that folder.
TEST(PlotOutput, PlotsAreNeverWrittenThroughALink) {
    NoPlotter none;
    test::TempDir elsewhere;
    elsewhere.write("victim", "precious");
    {
        TestSession t;
        std::filesystem::create_symlink(elsewhere / "victim", t.root / "NAVO.HP");
        std::filesystem::create_symlink(elsewhere / "victim", t.root / "NAVO.svg");
        gfx::PlotFile plot = finished_sheet(t);
        ASSERT_TRUE(write_plot(t.s, plot, 1));
        // "p" asks for output now and "j" confirms that the device is ready; without a plotter
        // this draws NAVO.svg, the second link.
        t.type("p");
        t.type("j");
        plot_output(t.s, plot);
        EXPECT_EQ(t.root.read("NAVO.HP"), plot.text());
        EXPECT_NE(t.root.read("NAVO.svg").find("<svg"), std::string::npos);
        // The name must now be a regular file: equal contents alone would also be read through a
        // link.
        EXPECT_FALSE(std::filesystem::is_symlink(t.root / "NAVO.HP"));
    }
    {
        // The key answers the message of the refusal. The first session is closed by now, so this
        // one starts with its own folder.
        TestSession t("x");
        std::filesystem::create_directory_symlink(elsewhere.path(), t.root / "PINPLOT");
        t.st.config[CFG_PLOTTER] = "4";
        gfx::PlotterConfig pc;
        gfx::Sheet sheet;
        EXPECT_FALSE(plot_start(t.s, pc, sheet));
        EXPECT_NE(t.row(25).find("not a folder of the data directory"), std::string::npos) << t.row(25);
    }
    EXPECT_EQ(elsewhere.read("victim"), "precious");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(elsewhere.path())) ++entries;
    // Only "victim" may be there, so no plot, picture or temporary file was left in the other
    // folder.
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace orbi
