#pragma once
// The charts of two persons' data: the second person's chart, the composite of
// the midpoints and the mean moment and place of the combined chart.
#include <string>

#include "state/chart_state.h"

namespace orbi {

// The second person's chart (data set 1) into slot s: Julian day, bodies,
// sidereal time and houses at the second person's place.
void compute_second(ChartState& st, int s);

// Slot 0 becomes the midpoints of slots 0 and 1 on the shorter arc: bodies 0-10
// and the midheaven (house_cusp 10). Exactly opposite points meet 90 degrees
// behind slot 0's point.
void composite_midpoints(ChartState& st);

// An angle in d.mmss as the combined chart stores it in a text field: "-" for a
// negative value and nothing otherwise, `digits` digits of degrees, ".", four
// of minutes and seconds.
std::string angle_field_text(double dms, int digits);

// The mean moment and place of the first and second person into data set 2
// (moment in universal time, t_cent without delta T) and the footer line.
void combined_data(ChartState& st);

}  // namespace orbi
