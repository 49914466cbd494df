#pragma once
// The texts the chart drawings write under and over a chart: the person's
// name, date and place lines and the coordinates in their short form.
#include <string>

#include "state/chart_state.h"

namespace orbi::gfx {

// "B" + whole degrees of the latitude (number text, leading blank) + "N" or
// "S" + its minutes and seconds, "  L" + the same for the longitude with "W"
// or "E" (west positive). Of data set d; CP866 bytes.
std::string coordinates_text(const ChartState& st, int d);
// The date of data set d with the blank before a four-digit year taken out.
std::string compact_date(const ChartState& st, int d);
// Today from the host's "MM-DD-YYYY" as "DD.MM.YYYY", and its year.
std::string today_text();
int current_year();

}  // namespace orbi::gfx
