#pragma once
#include "state/chart_state.h"

namespace orbi {

// The stable English key of each body, index 0-12, as the batch commands'
// JSON names it ("sun", ..., "node", "galactic_centre", "mean_node"). The
// name table's texts are for the screen: its entries 11 and 12 read "AC" and
// "MC", the ascendant the listings put in slot 11 while they run.
inline constexpr const char* BODY_KEYS[BODIES] = {
    "sun",     "moon",  "mercury", "venus",           "mars",     "jupiter", "saturn", "uranus",
    "neptune", "pluto", "node",    "galactic_centre", "mean_node"};

// Loads body_name, aspect_abbrev, sign_abbrev, weekday_name and orb_table, and
// sets mod_base. (The circle constant and the degree factors are astro/angles.h's.)
void load_name_tables(ChartState& st);

}  // namespace orbi
