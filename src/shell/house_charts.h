#pragma once
// The one-person operations: radix, houses and moon node (their charts are
// chart/house_positions.h's).
#include "state/session.h"

namespace orbi {

// The chart operations of one person: 1 radix (with the house horoscope's
// aspects in the lower triangle), 3 house horoscope, 5 moon-node horoscope.
void radix_operation(Session& s);
void house_operation(Session& s);
void moon_node_operation(Session& s);

}  // namespace orbi
