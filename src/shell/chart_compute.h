#pragma once
// The chart procedures: they move the results of the computation into the chart state.
#include "state/chart_state.h"

namespace orbi {

// The full computation of a chart in slot `slot` from data set `data_set`:
// Julian day, bodies, sidereal time and houses, dynamic calculation.
void compute_chart(ChartState& st, int data_set, int slot);

}  // namespace orbi
