#pragma once
// What the chart pages share: their top (show_chart_heading, shell/prompts.h)
// and the rule for the numbers they show.
#include "shell/prompts.h"

namespace orbi {

// A value for a page: a number that is not finite is shown as 0, so that no
// page ever writes "NaN" or an overflow mark.
double shown_value(double x);

}  // namespace orbi
