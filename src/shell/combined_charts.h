#pragma once
// The charts that bring in a second person or another place: the comparisons
// of two persons' radix, house and moon-node charts, the composite of the
// midpoints, the relocation to a place of residence, the local houses of the
// birth place and the combined chart of the mean moment and place.
#include <string>

#include "state/session.h"

namespace orbi {

// The place of residence into data set 2 (chart label "Bezugs", the form with
// the place alone).
void enter_residence(Session& s);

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

// The operations: 2, 4 and 6 compare the second person's radix, house or
// moon-node chart with the first's (afterwards slot is 1); 7 local houses;
// 8 composite; 9 relocation; 10 combined chart with its result screen.
void comparison_operation(Session& s, int op);
void local_houses_operation(Session& s);
void composite_operation(Session& s);
void relocation_operation(Session& s);
void combined_operation(Session& s);

}  // namespace orbi
