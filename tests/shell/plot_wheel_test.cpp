// Whole plot files of a real chart: the set-up of each plotter type, the
// tripel plots on one sheet, and the pictures drawn from them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "graphics/hpgl_plot.h"
#include "paper/plot_svg.h"
#include "platform/cp866.h"
#include "shell/plot_output.h"
#include "shell/tripel_plots.h"
#include "support/session.h"

namespace orbi {
namespace {

using test::TestSession;

const std::string ETX = "\x03";

void person(ChartState& st, int d, const char* surname, const char* date, const char* place) {
    std::string* t = st.data_text[d];
    t[F_SURNAME] = surname;
    t[F_FIRST_NAME] = "Ivan";
    t[F_DATE] = date;
    t[F_TIME] = "14.3000";
    t[F_SUMMER] = "n";
    t[F_PLACE] = place;
    t[F_ZONE] = "-01.0000";
    t[F_LAT] = "+52.3105";
    t[F_LON] = "-013.2400";
}

// The radix of 12 April 1919, 14:30 in Berlin, in slots 0 and 2, as the main
// menu leaves it; a second person for the comparisons.
struct Fixture : TestSession {
    explicit Fixture(std::string_view keys) : TestSession(keys) {
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        unsetenv("ORBIMETER_PLOTTER");
        st.version_text = "2.1";
        person(st, 0, "Ivanov", "12.04. 1919", "Berlin");
        person(st, 1, "Petrova", "03.09. 1925", "Potsdam");
        compute_chart(st, 0, 0);
        copy_slot(st, 2, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
        st.operation = 1;
        st.title = "Радкс"_cp;
        st.subtitle = " <-карта"_cp;
    }
};

std::vector<std::string> lines_of(const std::string& t) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < t.size();) {
        size_t end = t.find("\r\n", at);
        if (end == std::string::npos) end = t.size();
        lines.push_back(t.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PlotWheel, HeaderLinesOfEachPlotterType) {
    struct Case {
        const char* type;
        const char* file;
        const char* header;
        const char *ip1, *ip2, *cset;
    };
    // Entries 9 and 10 are 16158 and 10612, the x offset 129, the size factor 1.
    const Case cases[] = {
        {"1", "NAVO1.HP", "PS4;IN;RO90;PS3;DT\x03;", "IP8236,8051,", "201,16086;", "CS33;CA33;"},
        {"2", "NAVO1.HP", "PS4;IN;PS3;DT\x03;", "IP8192,72,", "201,8063;", "CS33;CA33;"},
        {"3", "NAVO1.HP", "PS4;IN;PS3;DT\x03;", "IP8392,322,", "594,8120;", "CS0;CA0;"},
        {"4", "PINPLOT/NAVO1.HP", "PS4;IN;PS3;DT\x03;", "IP8236,2505,", "201,10540;", "CS33;CA33;"},
        {"5", "NAVO1.HP", "PS4;IN;RO90;PS3;DT\x03;", "IP8236,8051,", "201,16086;", "CS33;CA33;"},
        {"6", "NAVO1.HP", "PS4;IN;RO90;PS3;DT\x03;", "IP8236,8051,", "201,16086;", "CS33;CA33;"},
        {"7", "NAVO1.HP", "PS4;IN;PS3;DT\x03;", "IP8192,72,", "201,8063;", "CS2;CA2;"},
        {"8", "NAVO1.HP", "PS4;IN;PS3;DT\x03;", "IP10647,94,", "223,10518;", "CS33;CA33;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type);
        Fixture t("s1<Enter>");
        t.st.config[CFG_PLOTTER] = c.type;
        ASSERT_TRUE(plot_wheel(t.s));
        ASSERT_TRUE(t.root.exists(c.file));
        const std::vector<std::string> l = lines_of(t.root.read(c.file));
        ASSERT_GT(l.size(), 6u);
        EXPECT_EQ(l[0], c.header);
        EXPECT_EQ(l[1], c.ip1);
        EXPECT_EQ(l[2], c.ip2);
        EXPECT_EQ(l[3], "IW;SP1;");
        EXPECT_EQ(l[4], "SC-10,10,-10,10;");
        EXPECT_EQ(l[5], "SR-.75,1.5;");
        EXPECT_EQ(count(t.root.read(c.file), c.cset), 1);
        const std::string end_mark = std::string(c.type) == "3" ? std::string{char(4), ';'} : std::string();
        EXPECT_EQ(l.back(), end_mark);
    }
}

TEST(PlotWheel, EverySpokeOfARealWheelIsRadial) {
    // Every line of the wheel that starts on the outer edge of the sign ring
    // (8.36), other than the degree strokes (to 8.50 ... 8.58), is a house
    // spoke: it runs outwards at its own angle and ends at 9.96, or at 10.18
    // for the four angles. Read back from the file's numbers.
    Fixture t("s1<Enter>");
    ASSERT_TRUE(plot_wheel(t.s));
    const std::vector<std::string> l = lines_of(t.root.read("NAVO1.HP"));
    int spokes = 0, angles = 0;
    for (const std::string& line : l) {
        double x1, y1, x2, y2;
        if (std::sscanf(line.c_str(), "PA%lf,%lf;PD;PA%lf,%lf;", &x1, &y1, &x2, &y2) != 4) continue;
        const double r2 = std::hypot(x2, y2);
        if (std::fabs(std::hypot(x1, y1) - 8.36) > 0.001 || (r2 > 8.4 && r2 < 8.6)) continue;
        ++spokes;
        EXPECT_TRUE(std::fabs(r2 - 9.96) < 0.001 || std::fabs(r2 - 10.18) < 0.001) << line;
        angles += std::fabs(r2 - 10.18) < 0.001;
        EXPECT_NEAR(std::remainder(std::atan2(y2, x2) - std::atan2(y1, x1), 2 * M_PI), 0, 1e-3) << line;
    }
    EXPECT_EQ(spokes, 12);
    EXPECT_EQ(angles, 4);
}

// A text of the picture with its box in plotter units: its cells along the
// baseline, as the picture draws them, and its capitals' height (0.73 of the
// font size) up from the baseline.
struct TextBox {
    std::string text;
    double x0, y0, x1, y1, cell;
    // Closer than `gap` to the other box.
    bool near(const TextBox& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

// Characters of an SVG text: UTF-8 sequences and entities count one each.
size_t svg_chars(const std::string& t) {
    size_t n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&') i = t.find(';', i);
        if (i == std::string::npos) break;
        n += (uint8_t(t[i]) & 0xC0) != 0x80;
    }
    return n;
}

std::vector<TextBox> text_boxes(const std::string& svg) {
    static const std::regex item(
        R"re(<text [^>]*transform="matrix\(([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\)" font-size="([0-9.e]+)" textLength="([0-9.e]+)"[^>]*>([^<]*)</text>)re");
    std::vector<TextBox> boxes;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        double v[8];
        for (int k = 0; k < 8; ++k) v[k] = std::stod(m.str(size_t(k + 1)));
        const double cell = v[7] / double(std::max<size_t>(1, svg_chars(m.str(9))));
        TextBox b{m.str(9), 1e9, 1e9, -1e9, -1e9, cell};
        for (double u : {0.0, v[7]})
            for (double up : {0.0, -0.73 * v[6]}) {
                const double x = v[0] * u + v[2] * up + v[4], y = v[1] * u + v[3] * up + v[5];
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        boxes.push_back(b);
    }
    return boxes;
}

// The radix of 12 April 1992: its DC lies on the sheet's long edge, and on
// plotter type 2 its cusp 9 beside the heading of the house system.
void radix_of_1992(Fixture& t) {
    t.st.data_text[0][F_DATE] = "12.04. 1992";
    t.st.set_day[0] = 12;
    t.st.set_month[0] = 4;
    t.st.set_year[0] = 1992;
    t.st.set_lat[0] = 52.3105;
    t.st.set_lon[0] = -13.24;
    t.st.houses_suffix = "<--дома"_cp;
    compute_chart(t.st, 0, 0);
    copy_slot(t.st, 2, 0);
    clear_aspects(t.st);
    compute_aspects(t.st, 0);
}

TEST(PlotWheel, EveryLabelInsideTheFrameAndClearOfTheHeader) {
    for (const char* type : {"1", "2", "3", "5", "7"}) {
        for (bool tripel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (tripel ? " tripel" : " single"));
            Fixture t("s1<Enter>");
            t.st.config[CFG_PLOTTER] = type;
            t.st.config[CFG_PLOT_FRAME] = "j";
            radix_of_1992(t);
            if (tripel)
                house_tripel_plot(t.s);
            else
                ASSERT_TRUE(plot_wheel(t.s));
            const PlotPicture picture = plot_to_svg(t.root.read("NAVO1.HP"));
            gfx::PlotterConfig pc = gfx::plotter_config(t.st);
            gfx::Sheet sheet;
            ASSERT_TRUE(gfx::sheet_for(pc, sheet));
            // The frame runs round the text page: x 0 ... C, y E ... D. The
            // wheel's labels (one or two characters) stand inside it.
            const std::vector<TextBox> boxes = text_boxes(picture.svg);
            ASSERT_GT(boxes.size(), 20u);
            for (const TextBox& b : boxes) {
                if (svg_chars(b.text) > 2) continue;
                EXPECT_GE(b.x0, 0) << b.text;
                EXPECT_LE(b.x1, double(sheet.C)) << b.text;
                EXPECT_GE(b.y0, double(sheet.E)) << b.text;
                EXPECT_LE(b.y1, double(sheet.D)) << b.text;
            }
            // And they keep half a cell off the header's texts.
            for (const TextBox& label : boxes) {
                if (svg_chars(label.text) > 2) continue;
                for (const TextBox& header : boxes) {
                    if (svg_chars(header.text) <= 4) continue;
                    EXPECT_FALSE(label.near(header, label.cell / 2)) << label.text << " at " << header.text;
                }
            }
        }
    }
}

TEST(PlotWheel, NoPenChangesInAWholeTripelSheet) {
    Fixture t("s6<Enter>");
    t.st.config[CFG_NO_PEN_CHANGES] = "j";
    house_tripel_plot(t.s);
    const std::string text = t.root.read("NAVO6.HP");
    // Each wheel's set-up keeps its "IW;SP1;", the sheet its "SP0;DF;"; no other pen is chosen.
    EXPECT_EQ(count(text, "SP"), 3 + 1);
    EXPECT_EQ(count(text, "IW;SP1;"), 3);
    EXPECT_EQ(count(text, "SP0;DF;"), 1);
}

// A disk that fills up in the middle of a tripel plot (here a file-size
// limit between the first and the second wheel): "NAVO.HP не записан", and
// the NAVO.HP of before stays as it was, with nothing beside it.
TEST(PlotWheel, ATripelPlotCutShortLeavesThePreviousNavoHp) {
    size_t whole = 0;
    {
        Fixture t("s3<Enter>");
        house_tripel_plot(t.s);
        whole = t.root.read("NAVO3.HP").size();
        ASSERT_GT(whole, 3000u);
    }
    Fixture t("x");
    t.root.write("NAVO.HP", "the previous sheet\r\n");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataDir child(t.root.path());  // takes SIGXFSZ itself
        rlimit limit{rlim_t(whole / 2), rlim_t(whole / 2)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            house_tripel_plot(t.s);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(t.row(25).starts_with("NAVO.HP не записан") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no message on row 25";
    EXPECT_EQ(t.root.read("NAVO.HP"), "the previous sheet\r\n");
    EXPECT_EQ(t.dir.list("").size(), 1u);

    // The same with the full-disk seam: no sheet at all is written.
    Fixture full("x");
    full.root.write("NAVO.HP", "kept");
    full.dir.simulate_full_disk(true);
    house_tripel_plot(full.s);
    EXPECT_EQ(full.root.read("NAVO.HP"), "kept");
    EXPECT_EQ(full.dir.list("").size(), 1u);
}

TEST(PlotWheel, TripelPlotWritesThreeWheelsOnOneSheet) {
    Fixture t("s3<Enter>");
    t.root.write("NAVO.HP", "a sheet left over\r\n");  // the first wheel starts a new file
    house_tripel_plot(t.s);
    EXPECT_EQ(t.st.operation, 18);
    EXPECT_EQ(t.st.multi_plot, 0);
    const std::string text = t.root.read("NAVO3.HP");
    const std::vector<std::string> l = lines_of(text);
    EXPECT_EQ(text.find("left over"), std::string::npos);
    EXPECT_EQ(l[0], "PS4;IN;PS3;DT\x03;");
    EXPECT_EQ(count(text, "IN;"), 1);
    // Type 3: S = 4763, m = 42; the sheet's middle, its right and its left.
    const std::string ip[3][2] = {
        {"IP3361.5,4973,", "8040.5,294;"}, {"IP6681,8148,", "11360,3469;"}, {"IP42,8148,", "4721,3469;"}};
    size_t at = 0;
    for (const auto& points : ip) {
        at = text.find(points[0] + "\r\n" + points[1] + "\r\nIW;SP1;\r\nSC-10,10,-10,10;\r\n", at);
        ASSERT_NE(at, std::string::npos) << points[0];
    }
    // One text page, one frame and one end, after the third wheel.
    EXPECT_EQ(count(text, "SC0,90,0,26;"), 1);
    EXPECT_GT(text.find("SC0,90,0,26;"), at);
    EXPECT_EQ(count(text, "SP0;DF;"), 1);
    EXPECT_EQ(count(text, "PA90,26;"), 1);  // the frame's corner
    EXPECT_NE(text.find("PA7,10;LBMondknoten" + " <-карта"_cp + ETX), std::string::npos);
    EXPECT_NE(text.find("PA65,10;LBHauser" + " <-карта"_cp + ETX), std::string::npos);  // CSET 0
    EXPECT_NE(text.find("PA0,4;LBIvan Ivanov" + ETX), std::string::npos);
    EXPECT_EQ(text.find("Petrova"), std::string::npos);
    EXPECT_EQ(lines_of(text).back(), (std::string{char(4), ';'}));
}

TEST(PlotWheel, PartnerTripelPlotNamesBothPersons) {
    Fixture t("s4<Enter>");
    t.st.config[CFG_PLOTTER] = "2";  // CSET 33, right edge 91
    t.st.title = "Partner";
    t.st.subtitle = "-сравнить"_cp;
    partner_tripel_plot(t.s);
    EXPECT_EQ(t.st.operation, 19);
    const std::string text = t.root.read("NAVO4.HP");
    EXPECT_EQ(count(text, "IN;"), 1);
    EXPECT_EQ(count(text, "SC-10,10,-10,10;"), 3);
    EXPECT_EQ(count(text, "SP0;DF;"), 1);
    // Both charts' glyph size in each wheel; the second person's lines at the right edge.
    EXPECT_EQ(count(text, "SR-.3,.6;"), 3);
    EXPECT_NE(text.find("PA79,4;LBIvan Petrova" + ETX), std::string::npos);
    EXPECT_NE(text.find("PA65,10;LBH{user" + "-сравнить"_cp + ETX), std::string::npos);
}

TEST(PlotWheel, NoPlotterStopsTheTripelPlotAtOnce) {
    Fixture t("x");
    t.st.config[CFG_PLOTTER] = "0";
    house_tripel_plot(t.s);
    EXPECT_EQ(t.at(12, 21, 38), "Sie haben keinen Plotter konfiguriert!");
    EXPECT_EQ(t.keys.keys_left(), 0u);  // one message, one key
    EXPECT_TRUE(t.dir.list(".HP").empty());
    EXPECT_EQ(t.st.multi_plot, 0);
}

TEST(PlotWheel, PicturesOfARealWheelAndATripelSheet) {
    Fixture single("s1<Enter>");
    ASSERT_TRUE(plot_wheel(single.s));
    const std::string hp = single.root.read("NAVO1.HP");
    PlotPicture one = plot_to_svg(hp);
    EXPECT_TRUE(one.problems.empty());
    EXPECT_EQ(one.skipped, 0);
    // The picture the program drew beside the file is this one.
    EXPECT_EQ(single.root.read("NAVO1.svg"), one.svg);
    // Rings and the Sun's two circles; house labels, header texts.
    EXPECT_EQ(count(one.svg, "<ellipse"), 3);
    for (const char* text :
         {">C<", ">A<", ">M<", ">I<", ">D<", ">ORBIMETER V2.1<", ">Ivan Ivanov<", ">Berlin<"})
        EXPECT_NE(one.svg.find(text), std::string::npos) << text;
    // 360 strokes of the aspect circle, 720 degree marks, spokes, glyphs and aspect lines.
    EXPECT_GT(one.strokes, 1100);
    // Aspects in their pens: red squares and oppositions, blue trines and sextiles, green others.
    EXPECT_NE(one.svg.find("stroke=\"#d01010\""), std::string::npos);
    EXPECT_GT(count(one.svg, "stroke-dasharray"), 0);

    Fixture tripel("s2<Enter>");
    house_tripel_plot(tripel.s);
    PlotPicture three = plot_to_svg(tripel.root.read("NAVO2.HP"));
    EXPECT_TRUE(three.problems.empty());
    EXPECT_EQ(count(three.svg, "<ellipse"), 9);
    EXPECT_EQ(count(three.svg, ">ORBIMETER V2.1<"), 1);
    EXPECT_EQ(count(three.svg, ">C<"), 3 * 4);  // AC, IC, DC, MC in each wheel

    // A cut or damaged file gives the picture so far and a message.
    EXPECT_TRUE(one.sheet_ended);
    const size_t half = hp.find("\r\nPA", hp.size() / 2) + 2;
    EXPECT_FALSE(plot_to_svg(hp.substr(0, half)).sheet_ended);  // cut between two lines
    for (const std::string& bad : {hp.substr(0, half + 4), hp.substr(0, half) + "PA1,x;" + hp.substr(half)}) {
        PlotPicture cut = plot_to_svg(bad);
        EXPECT_FALSE(cut.problems.empty());
        EXPECT_NE(cut.svg.find("</svg>"), std::string::npos);
    }
}

}  // namespace orbi
