#pragma once
// The common top of the chart pages: the title frame and, on row 4, the
// operation heading and the chart label.
#include "state/session.h"

namespace orbi {

// show_banner, then in heading colours at row 4 title + subtitle from the
// heading column and chart_label + " *** " ending before column 79. Leaves the
// heading colours set, for the page name the caller writes next.
void show_chart_heading(Session& s);

// A value for a page: a number that is not finite is shown as 0, so that no
// page ever writes "NaN" or an overflow mark.
double shown_value(double x);

}  // namespace orbi
