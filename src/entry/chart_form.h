#pragma once
// The birth-data entry form.
#include <string>
#include <string_view>

#include "state/session.h"

namespace orbi {

// Mode 1 birth data, 2 reference date, time and place, 3 place of residence.
// Edits the data set `data_set`; returns when "ok?" is answered "j". A
// `notice` (CP866) stands on row 25 of the reference form while it is edited.
void enter_chart_data(Session& s, int mode, std::string_view notice = {});
// The weekday of the data set's date beside the date field.
void show_weekday(Session& s);

// The clock time (hh.mmss) and the zone (±hh.mmss) as they are shown and
// edited: hours, minutes and seconds with the separator between them
// (14.3000 becomes 14:30:00). An empty text stays empty.
std::string time_editing_form(const std::string& stored, const std::string& separator);
std::string zone_editing_form(const std::string& stored, const std::string& separator);

}  // namespace orbi
