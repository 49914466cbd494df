#include "chart/reference_moment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "platform/format.h"

namespace orbi {

namespace {

// A time of day in h.mmss taken to the nearest whole second. The time of a
// Julian day carries the fraction of its last second, which four decimals
// would round up to a count of 60 seconds ("09.2960"); the last second of the
// day stays on that day.
double whole_second_time(double hms) {
    const double seconds = std::min(std::floor(astro::sexa_to_dec(hms) * 3600 + 0.5), 86399.0);
    const double h = std::floor(seconds / 3600), m = std::floor((seconds - h * 3600) / 60);
    return h + m / 100 + (seconds - h * 3600 - m * 60) / 10000;
}

}  // namespace

std::string date_field_text(int day, int month, int year) {
    std::string year_text = text_tail(to_text(std::abs(year) + 10000), 4);
    return two_digits(day) + "." + two_digits(month) + (year < 0 ? ".-" : ". ") + year_text;
}

std::string time_field_text(double time_hms) {
    const double hours = astro::INT(time_hms);
    // The four decimals of the minutes and seconds counted as ten-thousandths,
    // so that a fraction whose text is shorter gives its zeros (".5" is "5000")
    // and one printed a hair low (.0802 as .08019999...) keeps its digits.
    const double n = std::floor((time_hms - hours) * 10000 + 0.5);
    return text_tail(to_text(astro::INT(time_hms + 100)), 2) + "." + text_tail(to_text(n + 10000), 4);
}

void reference_date_from_jd(ChartState& st) {
    julian_day_to_date(st);
    st.set_day[2] = st.date_day;
    st.set_month[2] = st.date_month;
    st.set_year[2] = st.date_year;
    st.set_time[2] = whole_second_time(st.date_time);
    st.data_text[2][F_DATE] = date_field_text(st.date_day, st.date_month, st.date_year);
    st.data_text[2][F_TIME] = time_field_text(st.set_time[2]);
}

}  // namespace orbi
