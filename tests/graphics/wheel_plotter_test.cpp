// The wheel written into a plot file: the order of the plotter's own
// commands, the pen kept down along continuous paths, the template sheets and
// the label directions.
#include "graphics/wheel_plotter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "graphics/glyph_data.h"
#include "graphics/wheel.h"
#include "page_run.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::string ETX = "\x03";

std::vector<std::string> plot_lines(PageRun& r) {
    setenv("ORBIMETER_TODAY", "05.03.2024", 1);
    gfx::PlotterConfig pc = gfx::plotter_config(r.st);
    gfx::Sheet sheet;
    EXPECT_TRUE(gfx::sheet_for(pc, sheet));
    gfx::PlotFile file(pc, sheet, r.st.multi_plot == 1);
    file.setup(r.st.operation);
    gfx::WheelPlotter out(r.st, file);
    r.st.to_plotter = 1;
    draw_wheel(r.s, &out);
    std::vector<std::string> lines;
    const std::string& t = file.text();
    for (size_t at = 0; at < t.size();) {
        size_t end = t.find("\r\n", at);
        if (end == std::string::npos) end = t.size();
        lines.push_back(t.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

size_t find_line(const std::vector<std::string>& lines, const std::string& what, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(what) != std::string::npos) return i;
    return std::string::npos;
}

bool has(const std::vector<std::string>& lines, const std::string& what) {
    return find_line(lines, what) != std::string::npos;
}

}  // namespace

TEST(WheelPlotter, SingleWheelInTheOrderOfThePlotFile) {
    PageRun r;
    // Born 1994: age 30 marks the sixth division of house 5 with the year.
    equal_house_radix(r.st, {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345});
    const std::vector<std::string> l = plot_lines(r);
    // The rings open with the dot at the centre.
    const size_t rings = find_line(l, "PU;PA0,0;");
    ASSERT_NE(rings, std::string::npos);
    EXPECT_EQ(l[rings - 1], "SR-.75,1.5;");
    EXPECT_EQ(l[rings + 1], "PD;PU;");
    EXPECT_EQ(l[rings + 2], "CI.82,2;");
    // The ascendant's label across the sheet, "A" to the left of "C".
    const size_t asc = find_line(l, "DI0,10;");
    ASSERT_NE(asc, std::string::npos);
    EXPECT_EQ(l[asc + 1], "SR-1.5,3;");
    EXPECT_NE(l[asc + 2].find(";CP-.33,-.25;LBC" + ETX + ";"), std::string::npos);
    EXPECT_NE(l[asc + 3].find(";CP-1.33,-.25;LBA" + ETX + ";"), std::string::npos);
    // The age point's direction and size before its year.
    const size_t age = find_line(l, "SR-.4,.8;");
    ASSERT_NE(age, std::string::npos);
    EXPECT_EQ(l[age - 1], "DI0,1;");
    EXPECT_GT(find_line(l, "CP-.83,-.25;LB24" + ETX + ";", age), age);
    // The glyph size once before the first body, the Sun as its two circles.
    const size_t size = find_line(l, "SR-.375,.75;");
    ASSERT_NE(size, std::string::npos);
    EXPECT_EQ(l[size + 1], "DI0,1;");
    EXPECT_GT(find_line(l, "CI.39;CI.095;"), size);
    // Type 3: the text page up to column 62, the header, the frame, the end mark.
    const size_t page = find_line(l, "SC0,26,0,63;");
    ASSERT_NE(page, std::string::npos);
    EXPECT_EQ(l[find_line(l, "ORBIMETER V2.1", page)], "PA1,1;LBORBIMETER V2.1" + ETX + ";");
    EXPECT_EQ(l[find_line(l, "05.03.2024", page)], "PA1,52;LB05.03.2024" + ETX + ";");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3], "PA0,63;");
    EXPECT_EQ(l[l.size() - 2], "SP0;DF;");
    EXPECT_EQ(l[l.size() - 1], (std::string{char(4), ';'}));
}

TEST(WheelPlotter, PenStaysDownAlongAContinuousPath) {
    struct Case {
        const char* name;
        int kind, cls;
        double partner;  // the Moon's longitude; the Sun is at 10
        bool one_path;
    };
    const Case cases[] = {{"conjunction fan", 1, 7, 13, true},
                          {"thickened trine", 5, 6, 130, true},
                          {"thickened opposition", 7, 7, 190, false},
                          {"dashed square", 4, 2, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun r;
        equal_house_radix(r.st, {10, c.partner, 40, 160, 250, 70, 220, 280, 300, 320, 345});
        r.st.config[CFG_CLASS2_ASPECTS] = "j";
        r.st.aspect_kind[0][1] = int16_t(c.kind);
        r.st.aspect_class[0][1] = int16_t(c.cls);
        const std::vector<std::string> l = plot_lines(r);
        // The Sun's aspect comes right after its glyph: its pen, its lines, then pen 1 for the ticks.
        const size_t sun = find_line(l, "CI.39;CI.095;");
        const size_t from = find_line(l, "SP", sun), to = find_line(l, "SP1;", from);
        ASSERT_LT(to, l.size());
        int down = 0, up = 0;
        for (size_t i = from; i < to; ++i) {
            down += l[i].find("PD;") != std::string::npos;
            up += l[i] == "PU;";
        }
        EXPECT_GT(down, 1);
        EXPECT_EQ(up, c.one_path ? 1 : down);
        EXPECT_EQ(l[to - 2], "PU;");  // the pen is up at the end
    }
}

TEST(WheelPlotter, TemplateSheetsAndChartsOnThem) {
    struct Case {
        const char* name;
        const char *only_template, *coloured, *sheet;
        int operation;
        bool rings, bodies, signs, header;
    };
    const Case cases[] = {
        {"blank sheet", "n", "n", "l", 1, true, true, true, true},
        {"radix on a template without signs", "n", "n", "v", 1, false, true, true, true},
        {"radix on a coloured template", "n", "j", "v", 1, false, true, false, true},
        {"the coloured template itself", "j", "j", "v", 1, true, false, true, false},
        {"the template without signs itself", "j", "n", "v", 1, true, false, false, false},
        {"house chart on its template", "n", "j", "v", 3, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun r;
        equal_house_radix(r.st, {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345});
        r.st.operation = int16_t(c.operation);
        r.st.config[CFG_TEMPLATE_ONLY] = c.only_template;
        r.st.config[CFG_COLOURED_TEMPLATE] = c.coloured;
        r.st.config[CFG_BLANK_SHEET] = c.sheet;
        const std::vector<std::string> l = plot_lines(r);
        EXPECT_EQ(has(l, "CI.82,2;"), c.rings);
        EXPECT_EQ(has(l, "CI.39;CI.095;"), c.bodies);
        EXPECT_EQ(has(l, gfx::sign_outline_lines(1)[0]), c.signs);
        EXPECT_EQ(has(l, "ORBIMETER"), c.header);
        EXPECT_TRUE(has(l, "SC0,26,0,63;"));  // the text page and the end in every case
        EXPECT_TRUE(has(l, "SP0;DF;"));
    }
}

TEST(WheelPlotter, LabelDirectionsOfHouseChartsTripelWheelsAndAxes) {
    PageRun r;
    equal_house_radix(r.st, {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345});
    r.st.operation = 3;  // only the single wheel's quarter turn: cusp 2 at 30 - 90 degrees
    std::vector<std::string> l = plot_lines(r);
    // Along the spoke: -60 + 2 + 90 degrees; cusp 8 at 120 + 2 + 90 + 180, the same direction.
    const size_t two = find_line(l, "LB2" + ETX);
    ASSERT_NE(two, std::string::npos);
    EXPECT_EQ(l[two - 2], "DI8.4805,5.2992;");
    EXPECT_EQ(l[two - 1], "SR-1,2;");
    const size_t eight = find_line(l, "LB8" + ETX);
    EXPECT_EQ(l[eight - 2], "DI8.4805,5.2992;");
    EXPECT_NE(l[two].find("CP-.33,-.25;"), std::string::npos);
    EXPECT_EQ(l[two].find("PA9.16"), std::string::npos);  // radius 9.16, 2 degrees on

    // The house chart as second wheel of a tripel plot: angle cusps and bodies across the landscape sheet.
    r.st.multi_plot = 1;
    l = plot_lines(r);
    const size_t ic = find_line(l, "LBI" + ETX);
    ASSERT_NE(ic, std::string::npos);
    EXPECT_EQ(l[ic - 2], "DI-10,0;");
    EXPECT_EQ(l[ic - 1], "SR-1.5,3;");
    EXPECT_EQ(l[find_line(l, "SR-.375,.75;") + 1], "DI-1,0;");
    EXPECT_FALSE(has(l, "SP0;DF;"));  // the third wheel ends the sheet

    // The axes of two charts.
    PageRun two_charts;
    equal_house_radix(two_charts.st, {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345});
    two_charts.st.operation = 2;
    for (int i = 1; i <= 12; ++i) two_charts.st.house_cusp[i][1] = two_charts.st.house_cusp[i][0] + 0.5;
    l = plot_lines(two_charts);
    const size_t c2 = find_line(l, "LBC2" + ETX);
    ASSERT_NE(c2, std::string::npos);
    EXPECT_NE(l[c2].find("CP-.33,-.25;"), std::string::npos);
    EXPECT_NE(l[c2 + 1].find("CP-1.33,-.25;LBA" + ETX), std::string::npos);
    EXPECT_EQ(l[c2 - 2], "SR-1.5,3;");
    EXPECT_EQ(l[c2 - 1], "DI0,10;");
    EXPECT_EQ(l[find_line(l, "SR-.3,.6;") + 1], "DI0,1;");
}
