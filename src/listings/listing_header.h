#pragma once
// The header block every listing starts with: who, when, where, the Sun, Moon
// and ascendant signs, elongation, universal and sidereal time.
#include "listings/listing_output.h"

namespace orbi {

// Julian day of 0 h of the birth date of data set 0.
double listing_base_day(const ChartState& st);
// The birth moment in universal time, hours: clock time + zone, one hour less
// with summer time, 24 added when negative (the date stays).
double listing_birth_ut(const ChartState& st);

// The date `days` after the base day, as the listings write it: " 5. Mai 90".
std::string listing_date_text(double base_day, double days);

void listing_header(ListingOutput& out);

}  // namespace orbi
