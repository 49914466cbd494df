#pragma once
// The first person's radix against another moment, cast into the slots:
// transits, progressions and solar arcs (the operations that ask for the
// reference data are shell/time_charts.h's).
#include <string>

#include "state/chart_state.h"

namespace orbi {

// The footer of the solar-arc chart for an arc of `arc` degrees:
// "Истинные солн.дуги:" with degrees, minutes and seconds.
std::string solar_arc_footer(double arc);

// The transit, progressed and solar-arc charts once the reference data are entered (and
// for progressions and solar arcs the years from birth to the reference day
// found): no screen, no keys. The transit chart in slot 1 has the sidereal
// time, houses, vertex, east point and Delta T of the reference moment at the
// reference place; the progressed chart the sidereal time of its angles.
void cast_transits(ChartState& st);
void cast_progressions(ChartState& st, int slot, double birth_jd, double years);
void cast_solar_arcs(ChartState& st, double birth_jd, double years);

}  // namespace orbi
