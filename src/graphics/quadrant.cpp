/*
 * Unrolls the houses of the working chart into four rows on a full-screen page and holds it until
 * a key is pressed. The session supplies longitudes, cusps and texts, quadrant_geometry turns them
 * into rows and columns, and the primitives draw them. Glyphs and scales use window units,
 * captions the console's text grid; they line up because the window's x range is the 80 text
 * columns. On card 3 a set_pen holds for the lines and text after it, so call order matters.
 */
#include "graphics/quadrant.h"

#include <array>
#include <cmath>
#include <string>

#include "astro/angles.h"
#include "graphics/chart_texts.h"
#include "graphics/glyphs.h"
#include "graphics/primitives.h"
#include "graphics/quadrant_geometry.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/graphics/page_show.h"
#include "state/colors.h"
#include "state/operations.h"

namespace orbi {

using namespace gfx;

namespace {

// The characters of the twelve zones, rows 3-10 from column 5.
const char* const GRID[8] = {"консер-  спонтан- изуча- планиру- offensiv lang- resig-  emsig    genie-",
                             "вативный но-     -ющий ющий       Schaf-   fri-  nierend organi-  ßend  ",
                             "недо-   интуи-  созер- стремится  fenspro- stig  Festi-  sierend  Bewah-",
                             "верчивый тивный  цатель- к знанию zess     vor-  gung    Verwer-  rung  ",
                             "колеблю- ор генера- ный  и к успехуei-     sich- ökono-  tung     defen-",
                             "щийся    тор      ***   ********  stungs-  tig   misch   nutz-    siv   ",
                             "с критикой  идей         strebig  manisch        besitz- denkend        ",
                             "                                                 *******                "};

// The three humps of the curve under the rows: thinking, energy, form.
const char* const CURVE[3] = {
    "M+3,0 M+3,-1 M+4,-1 M+4,-2 M+5,-5 M+2,-2 M+2,-5 M+2,2 M+4,3 M+5,3 M+6,3 M+4,2 M+9,2 M+5,1",
    "M+5,0 M+3,-1 M+4,-1 M+4,-2 M+5,-5 M+2,-3 M+2,-7 M+2,3 M+4,3 M+5,4 M+6,4 M+4,2 M+9,2 M+5,1",
    "M+5,0 M+3,-1 M+4,-1 M+4,-2 M+5,-5 M+2,-2 M+2,-5 M+2,2 M+4,3 M+5,3 M+6,3 M+4,2 M+9,2 M+5,1"};

void text(Session& s, int row, int col, std::string_view t) {
    s.con.locate(row, col);
    s.con.print(t);
}

void vertical(Canvas& c, double x, double y1, double y2) { line(c, x, y1, x, y2, STYLE_SOLID, 0); }

}  // namespace

void draw_dynamic_quadrant(Session& s) {
    ChartState& st = s.st;
    const int code = int(std::lround(to_number(st.config[CFG_CARD])));
    GraphicsPage page(code);
    begin_page(s.con, s.dir, page);
    page.set_window(1, -6.1, 80, 6.1);
    // The frame keeps its defaults, so helpers that read it, such as segment or put_glyph, do not
    // fit this page; line and put_over take window positions directly.
    Canvas c;
    c.session = &s;
    c.page = &page;
    c.card = code;  // the codes as configured: 4 and 5 are not driven as 3 and 1 here
    // With any other code set_pen returns at once for the screen, and the pen calls below change
    // nothing.
    if (code == 3) {
        page.set_foreground(8);
        page.set_background(config_color(st, CFG_PAGE_BACKGROUND));
    }
    const bool moon_node = st.operation == OP_MOON_NODE || st.operation == OP_MOON_NODE_COMPARISON;
    const GlyphTable table = load_glyphs(glyph_set_for(code, st.config[CFG_LARGE_GLYPHS] == "g"),
                                         moon_phase_flag(st.body_lon[0][0], st.body_lon[1][0], moon_node));

    // Cusps are stored in radians, body longitudes in degrees; both must be in degrees to be
    // compared. Entry 0 is unused.
    std::array<double, 13> cusp{};
    for (int i = 1; i <= 12; ++i) cusp[size_t(i)] = st.house_cusp[i][0] * astro::DEG_PER_RAD;
    for (int b = 0; b <= 10; ++b) {
        // A body on the ascendant has house position 0: 0 + 30 + 11.459 = 41.459 degrees, under
        // 90, hence quadrant 1, column 41.459 x 71 / 90 + 5 = 37.7.
        const QuadrantPlace at = quadrant_place(quadrant_house_position(st.body_lon[b][0], cusp));
        const double y = 3 - at.quadrant - 0.15;
        put_over(page, at.x - 0.5, y, table.body[size_t(b)]);
        if (st.body_retro[b][0] == "R") {
            set_pen(c, 4, 0);
            put_over(page, at.x + 0.5, y, table.retro);
        }
        set_pen(c, 8, 0);
        vertical(c, at.x, 3.31 - at.quadrant, 3.4 - at.quadrant);
    }

    set_pen(c, 15, 0);
    for (int q = 1; q <= 4; ++q)
        for (int n = -41; n <= 48; ++n) {
            // n counts degrees from the quadrant's first cusp, so n = 0 gives column 37.7, as for
            // a body there. The limits -41 and 48 give 0.459 to 89.459 degrees, 90 marks inside
            // one row.
            const double x = quadrant_column(n + 30 + G30);
            if (n % 10 == 0)
                vertical(c, x, 3.3 - q, 3.4 - q);
            else if (n % 5 == 0)
                vertical(c, x, 3.35 - q, 3.4 - q);
            else
                set_pixel(c, {x, 3.4 - q});
        }

    // Zone lines across the four rows: the cusps, the golden sections before
    // them, and the points g30 after them.
    set_pen(c, 10, 0);
    // A row begins 11.459 degrees before a cusp, so multiples of 30 are the golden sections;
    // adding G30 once gives the cusps, twice the points after them. The fourth line closes the
    // right edge at 90 degrees.
    for (int m = 0; m <= 3; ++m) vertical(c, quadrant_column(30 * m), 2.4, -1.1);
    set_pen(c, 9, 0);
    for (int m = 0; m <= 2; ++m) vertical(c, quadrant_column(30 * m + 2 * G30), 2.4, -1.1);
    set_pen(c, 4, 0);
    for (int m = 0; m <= 2; ++m) vertical(c, quadrant_column(30 * m + G30), 2.4, -1.1);

    set_pen(c, 15, 0);
    const char* const NAMES[4] = {"Инд", "Ты ", "Кол", "Я  "};
    for (int n = 0; n < 4; ++n) {
        text(s, 11 + 2 * n, 1, to_cp866(NAMES[n]));
        text(s, 11 + 2 * n, 78, to_cp866(NAMES[n]));
    }

    set_pen(c, 10, 0);
    // The blanks are counted to bring each label near its line, in that line's colour: TP starts
    // at columns 4, 28, 52 and 76, S at 14, 38 and 62, IP at 22, 46 and 70.
    s.con.locate(19, 1);
    s.con.print("   ");
    s.con.print("TP" + std::string(8, ' '));
    for (int n = 0; n < 3; ++n) {
        set_pen(c, 4, 0);
        s.con.print("S" + std::string(7, ' '));
        set_pen(c, 9, 0);
        s.con.print("IP" + std::string(4, ' '));
        set_pen(c, 10, 0);
        s.con.print("TP" + std::string(8, ' '));
    }

    // The curve starts at the top of text row 24 in every mode (pixel 322 on
    // the 14-pixel rows, 184 on the 8-pixel rows of the 200-line modes).
    draw(c, "C1 S13 BM32," + std::to_string(page.cell_top(24)));
    // Each hump continues from where the pen stopped. Its vertical steps add up to zero, so the
    // three share one base line; changing one step needs a matching change in another.
    for (const char* hump : CURVE) draw(c, hump);

    set_pen(c, 1, 0);
    text(s, 22, 14, "М"_cp);
    text(s, 22, 38, "К"_cp);
    text(s, 22, 62, "Ф"_cp);
    text(s, 23, 14, "Мысли  "_cp);
    text(s, 23, 38, "Энергия"_cp);
    text(s, 23, 62, "Форм"_cp);

    const std::string* t = st.data_text[0];
    text(s, 24, 1,
         t[F_FIRST_NAME] + " " + t[F_SURNAME] + "  " + compact_date(st, 0) + "  " + t[F_TIME] + "  ");
    text(s, 25, 1, t[F_PLACE] + "  " + coordinates_text(st, 0));

    set_pen(c, 1, 0);
    text(s, 1, 1, "ORBIMETER V" + st.version_text);
    set_pen(c, 4, 0);
    text(s, 2, 28, "  Динамический квадрант"_cp);
    set_pen(c, 1, 0);
    for (int n = 0; n < 8; ++n) text(s, 3 + n, 5, to_cp866(GRID[n]));

    s.con.wait_key();
    end_page(s.con, page);
    // On card 3 the last set_pen left the console in colour 1, so the text colours are set again.
    normal_colors(s);
}

}  // namespace orbi
