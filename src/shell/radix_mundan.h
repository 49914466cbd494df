#pragma once
// The radix-mundan chart: every body and every sign beginning at its
// proportional place between the house cusps of the semi-arc system, 30
// degrees a house, the ascendant at 0 and the midheaven at 270.
#include "state/session.h"

namespace orbi {

// Operation 17 on slot 0: the page of the mundane positions of bodies and sign
// beginnings, then the chart itself, which the task menu shows as operation 1.
// A point without a semi-arc is marked on the page and keeps its ecliptic
// longitude in the chart.
void radix_mundan(Session& s);

}  // namespace orbi
