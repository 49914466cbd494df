#pragma once
// The house horoscope (every house stretched or shrunk to 30 degrees, the
// ascendant at 0) and the moon-node horoscope (longitudes counted backwards
// from the lunar node).
#include "state/chart_state.h"

namespace orbi {

// house_pos (bodies 0-12) and house_sign_cusp (entries 1-12) of slot s: each body
// and each sign point at its proportional place inside its house, 30 degrees a
// house, the ascendant at 0. offset is 0 (sign beginnings) or 12 (the twelfth
// degree of every sign).
void house_positions(ChartState& st, int s, double offset);

// Turns slot s into its house horoscope: body_lon from house_pos, house cusps
// every 30 degrees from 0, sign_cusp from house_sign_cusp. Latitudes, retrograde
// marks and the dynamic-calculation results stay.
void house_horoscope(ChartState& st, int s);

// Turns slot s into its moon-node horoscope: every longitude counted backwards
// from the node, the node's own entry the ascendant's distance from it, houses
// every 30 degrees from 0.
void moon_node_horoscope(ChartState& st, int s);

// Moves every upper-triangle entry (row < column) of aspect_kind and
// aspect_class to its mirrored place and clears the entry it came from, so
// that the next aspects of one chart fill the upper triangle beside them.
void move_aspects_below(ChartState& st);

}  // namespace orbi
