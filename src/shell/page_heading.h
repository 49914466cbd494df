#pragma once
// What the chart pages share: their top and the rule for the numbers they show.
#include <string_view>

#include "entry/prompts.h"

namespace orbi {

// Column of the operation heading on row 4: 40 - INT(LEN(title + subtitle) / 2).
int heading_column(const ChartState& st);

// The title frame with the operation heading on row 4 (title, subtitle, and
// chart_label + " *** " ending at column 78), in heading colours; leaves the
// heading colours set, for the page name the caller writes next.
void show_chart_heading(Session& s);

// show_chart_heading and the page name at row 5, column 37; leaves normal colours.
void show_page_heading(Session& s, std::string_view page_name);

// A value for a page: a number that is not finite is shown as 0, so that no
// page ever writes "NaN" or an overflow mark.
double shown_value(double x);

}  // namespace orbi
