#include "shell/page_heading.h"

#include <cmath>

#include "entry/banner.h"
#include "shell/prompts.h"
#include "state/colors.h"

namespace orbi {

void show_chart_heading(Session& s) {
    show_banner(s);
    heading_colors(s);
    s.con.locate(4, heading_column(s.st));
    s.con.print(s.st.title + s.st.subtitle);
    s.con.locate(4, 74 - int(s.st.chart_label.size()));
    s.con.print(s.st.chart_label + " *** ");
}

double shown_value(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace orbi
