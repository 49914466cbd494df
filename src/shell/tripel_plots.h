#pragma once
// The tripel plots: three wheels of one person (radix, house and moon-node
// chart) or of two persons compared, on one plotter sheet.
#include "state/session.h"

namespace orbi {

// Operation 18: the radix, its house horoscope and its moon-node horoscope.
void house_tripel_plot(Session& s);

// Operation 19: the same three comparisons with the second person.
void partner_tripel_plot(Session& s);

}  // namespace orbi
