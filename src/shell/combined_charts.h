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

// The operations: 2, 4 and 6 compare the second person's radix, house or
// moon-node chart with the first's (afterwards slot is 1); 7 local houses;
// 8 composite; 9 relocation; 10 combined chart with its result screen.
void comparison_operation(Session& s, int op);
void local_houses_operation(Session& s);
void composite_operation(Session& s);
void relocation_operation(Session& s);
void combined_operation(Session& s);

}  // namespace orbi
