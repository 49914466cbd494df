#pragma once
// The birth-data entry form.
#include "state/session.h"

namespace orbi {

// Mode 1 birth data, 2 reference date, time and place, 3 place of residence.
// Edits the data set `data_set`; returns when "ok?" is answered "j".
void enter_chart_data(Session& s, int mode);
// The weekday of the data set's date beside the date field.
void show_weekday(Session& s);

}  // namespace orbi
