#pragma once
// The moment of the reference data (data set 2) as a chart found it: its date
// and time written back into the data set and its fields.
#include <string>

#include "state/chart_state.h"

namespace orbi {

// The moment jd (universal time) written back into data set 2: set_day,
// set_month, set_year and set_time (h.mmss) and the date and time fields, in
// universal time from now on; ut_hours from jd.
void reference_date_from_jd(ChartState& st);

// The date field of a day: "DD.MM. YYYY", with "-" in place of the blank for a
// year before the year 0 ("01.01.-0044").
std::string date_field_text(int day, int month, int year);

// The time field of an h.mmss time: "HH.mmss", four decimals.
std::string time_field_text(double time_hms);

}  // namespace orbi
