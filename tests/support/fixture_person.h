#pragma once
// Data sets as the entry form leaves them: the texts and their numeric
// copies. The fixture persons of the tests and benchmarks: Anna Mueller and
// Ivan Ivanov, both born in Berlin (zone -1, 52°31'05" N, 13°24' E) at 14:30.
#include <cstdlib>
#include <string>

#include "state/chart_state.h"

namespace orbi::test {

// Data set d: date "DD.MM. YYYY", clock time, zone, latitude and longitude in
// their stored text forms, no summer time.
inline void enter_data_set(ChartState& st, int d, const char* date, const char* time, const char* zone,
                           const char* lat, const char* lon) {
    std::string* t = st.data_text[d];
    t[F_DATE] = date;
    t[F_TIME] = time;
    t[F_SUMMER] = "n";
    t[F_ZONE] = zone;
    t[F_LAT] = lat;
    t[F_LON] = lon;
    const std::string ds(date);
    st.set_day[d] = int16_t(std::stoi(ds.substr(0, 2)));
    st.set_month[d] = int16_t(std::stoi(ds.substr(3, 2)));
    st.set_year[d] = int16_t(std::stoi(ds.substr(6, 5)));
    st.set_time[d] = std::atof(time);
    st.set_zone[d] = std::atof(zone);
    st.set_lat[d] = std::atof(lat);
    st.set_lon[d] = std::atof(lon);
}

// A person born at 14:30 in Berlin on `date` ("DD.MM. YYYY") in data set d.
inline void enter_berliner(ChartState& st, int d, const char* surname, const char* first_name,
                           const std::string& date) {
    st.data_text[d][F_SURNAME] = surname;
    st.data_text[d][F_FIRST_NAME] = first_name;
    st.data_text[d][F_PLACE] = "Berlin";
    enter_data_set(st, d, date.c_str(), "14.3000", "-01.0000", "+52.3105", "-013.2400");
}

// Data set d holds Anna Mueller born on day.month.year at 14:30 in Berlin.
inline void enter_mueller(ChartState& st, int d, int day, int month, int year) {
    enter_berliner(st, d, "Mueller", "Anna",
                   (day < 10 ? "0" : "") + std::to_string(day) + "." + (month < 10 ? "0" : "") +
                       std::to_string(month) + ". " + std::to_string(year));
}

// Data set d holds Ivan Ivanov born on 12 April 1919 at 14:30 in Berlin.
inline void enter_ivanov(ChartState& st, int d) { enter_berliner(st, d, "Ivanov", "Ivan", "12.04. 1919"); }

}  // namespace orbi::test
