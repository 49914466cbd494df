#pragma once
// The first person's radix against another moment: transits, progressions and
// solar arcs, and the reference data (data set 2) they are cast for. The
// return and combination charts use the reference-data routines as well.
#include <string>
#include <string_view>

#include "state/session.h"

namespace orbi {

// data_set = 2, chart_label "Bezugs", then the reference date, time and place
// in the entry form; a `notice` (CP866) stands on its row 25.
void enter_reference_data(Session& s, std::string_view notice = {});

// The reference data, asked for again until the reference moment does not lie
// before birth, the form saying so on row 25. Returns the reference Julian day; afterwards jd, jd0,
// ut_hours and t_cent belong to the birth moment (data set 0) and data_set is 0.
double ask_later_date(Session& s);

// The chart operations 11 (transits into slot 1), 12 and 21 (progressions into
// slot 0 or 1) and 13 (solar arcs into slot 0). Slot 0 holds the first radix
// when they start.
void transits(Session& s);
void progressions(Session& s, int op);
void solar_arcs(Session& s);

}  // namespace orbi
