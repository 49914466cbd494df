#pragma once
#include "state/chart_state.h"

namespace orbi {

// Loads body_name, aspect_abbrev, sign_abbrev, weekday_name and orb_table, and
// sets the constants PI, DEG_PER_RAD, RAD_PER_DEG and mod_base.
void load_name_tables(ChartState& st);

}  // namespace orbi
