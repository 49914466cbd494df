/*
 * Builds the title and the orb note of one calendar event by joining names, marks and formatted
 * moments into a single string.
 */
#include "chart/transit_texts.h"

#include <cmath>

#include "platform/cp866.h"

namespace orbi {

namespace {

std::string moment_text(double jd, double zone_hms) {
    // NaN marks an orb edge the search did not reach, so it must not get to the calendar
    // conversion.
    if (!std::isfinite(jd)) return "--.--.---- --:--";
    const CalendarMoment m = calendar_moment(jd, zone_hms);
    return m.date + " " + m.time;
}

}  // namespace

std::string transit_summary(const ChartState& st, const CalendarEvent& e) {
    // Kinds run from 1 but the abbreviations from 0, hence the minus one.
    std::string s = st.body_name[size_t(e.body)] + "  " + st.aspect_abbrev[size_t(e.kind - 1)] + "  " +
                    st.body_name[size_t(e.point)];
    if (e.retro) s += "  R";
    if (e.pass > 1) s += " ("_cp + std::to_string(e.pass) + " пр.)"_cp;
    if (e.stationary) s += " стац."_cp;
    return s;
}

std::string orb_window_text(const CalendarEvent& e, double zone_hms) {
    return "Орб: вход "_cp + moment_text(e.orb_enter_jd, zone_hms) + " - выход "_cp +
           moment_text(e.orb_leave_jd, zone_hms);
}

}  // namespace orbi
