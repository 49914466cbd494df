/*
 * Cuts the short texts of a chart's caption out of stored field texts and the host's date by fixed
 * character positions, so each result depends on the exact layout of its source.
 */
#include "graphics/chart_texts.h"

#include <cmath>

#include "astro/angles.h"
#include "platform/clock.h"
#include "platform/format.h"

namespace orbi::gfx {

std::string coordinates_text(const ChartState& st, int d) {
    const std::string& lat = st.data_text[d][F_LAT];
    const std::string& lon = st.data_text[d][F_LON];
    const double phi = to_number(lat), lambda = to_number(lon);
    return "B" + to_text(astro::INT(std::fabs(phi))) + (phi >= 0 ? "N" : "S") + text_mid(lat, 5, 4) + "  L" +
           to_text(astro::INT(std::fabs(lambda))) + (lambda >= 0 ? "W" : "E") + text_mid(lon, 6, 4);
}

std::string compact_date(const ChartState& st, int d) {
    std::string date = st.data_text[d][F_DATE];
    // "01.02. 1987" becomes "01.02.1987"; a text without a blank as its seventh character stays as
    // stored.
    if (date.size() >= 7 && date[6] == ' ') date.erase(6, 1);
    return date;
}

std::string today_text() {
    const std::string d = system_date();  // MM-DD-YYYY
    return text_mid(d, 4, 2) + "." + text_head(d, 2) + "." + text_tail(d, 4);
}

int current_year() { return int(to_number(text_tail(system_date(), 4))); }

}  // namespace orbi::gfx
