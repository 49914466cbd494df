#pragma once
// The fixture person of the page, listing and printout tests: Anna Mueller,
// born in Berlin (zone -1, 52°31'05" N, 13°24' E) at 14:30, as the entry form
// leaves her in a data set: the texts and their numeric copies.
#include <string>

#include "state/chart_state.h"

namespace orbi::test {

// Data set d holds Anna Mueller born on day.month.year at 14:30 in Berlin.
inline void enter_mueller(ChartState& st, int d, int day, int month, int year) {
    std::string* t = st.data_text[d];
    t[F_SURNAME] = "Mueller";
    t[F_FIRST_NAME] = "Anna";
    t[F_DATE] = (day < 10 ? "0" : "") + std::to_string(day) + "." + (month < 10 ? "0" : "") +
                std::to_string(month) + ". " + std::to_string(year);
    t[F_TIME] = "14.3000";
    t[F_SUMMER] = "n";
    t[F_PLACE] = "Berlin";
    t[F_ZONE] = "-01.0000";
    t[F_LAT] = "+52.3105";
    t[F_LON] = "-013.2400";
    st.set_day[d] = int16_t(day), st.set_month[d] = int16_t(month), st.set_year[d] = int16_t(year);
    st.set_time[d] = 14.3, st.set_zone[d] = -1, st.set_lat[d] = 52.3105, st.set_lon[d] = -13.24;
}

}  // namespace orbi::test
