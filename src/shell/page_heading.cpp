/*
 * Draws the frame and heading shared by the chart pages, placing texts by their byte length, one
 * byte per column.
 */
#include "shell/page_heading.h"

#include <cmath>

#include "entry/banner.h"
#include "state/colors.h"

namespace orbi {

int heading_column(const ChartState& st) { return 40 - int(st.title.size() + st.subtitle.size()) / 2; }

void show_chart_heading(Session& s) {
    Console& con = s.con;
    show_banner(s);
    heading_colors(s);
    con.locate(4, heading_column(s.st));
    con.print(s.st.title + s.st.subtitle);
    // The label and its five-character tail end at column 78: six characters start at 68 and fill
    // 68-78.
    con.locate(4, 74 - int(s.st.chart_label.size()));
    con.print(s.st.chart_label + " *** ");
}

void show_page_heading(Session& s, std::string_view page_name) {
    show_chart_heading(s);
    s.con.locate(5, 37);
    s.con.print(page_name);
    normal_colors(s);
}

double shown_value(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace orbi
