/*
 * Collects the reference moment and hands it to the casting routines. Two moments share the one
 * field st.jd, so progressions and solar arcs rest on ask_later_date: it returns the reference day
 * and leaves the birth day in st.jd, and the difference gives the age. Transits need no age and
 * skip that check.
 */
#include "shell/time_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "chart/reference_moment.h"
#include "chart/time_charts.h"
#include "entry/chart_form.h"
#include "entry/prompts.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/operations.h"

namespace orbi {

namespace {

// Turns a span of Julian days into years of age: 10957.5 days give 30.
constexpr double DAYS_PER_YEAR = 365.25;

}  // namespace

void enter_reference_data(Session& s, std::string_view notice) {
    s.st.data_set = 2;
    s.st.chart_label = to_cp866("Bezugs");
    enter_chart_data(s, 2, notice);
}

double ask_later_date(Session& s) {
    ChartState& st = s.st;
    std::string notice;
    for (;;) {
        enter_reference_data(s, notice);
        compute_julian_day(st, 2);
        // Saved here because the computation for data set 0 overwrites st.jd.
        const double reference_jd = st.jd;
        st.data_set = 0;
        compute_julian_day(st, 0);
        // Equal moments pass and give an age of 0.
        if (reference_jd >= st.jd) return reference_jd;
        // The form comes again and says why.
        notice =
            "Дата раньше даты рождения "_cp + st.data_text[0][F_DATE] + ": введите более позднюю дату"_cp;
    }
}

void transits(Session& s) {
    s.st.slot = 1;
    enter_reference_data(s);
    thinking(s, false);
    cast_transits(s.st);
}

void progressions(Session& s, int op) {
    ChartState& st = s.st;
    const double reference_jd = ask_later_date(s);
    const double birth_jd = st.jd;
    const int slot = op == OP_PROGRESSIONS_BESIDE ? 1 : 0;
    st.slot = int16_t(slot);
    // Back to the reference data, as ask_later_date leaves data set 0 selected.
    st.data_set = 2;
    thinking(s, false);
    cast_progressions(st, slot, birth_jd, (reference_jd - birth_jd) / DAYS_PER_YEAR);
}

void solar_arcs(Session& s) {
    ChartState& st = s.st;
    const double reference_jd = ask_later_date(s);
    const double birth_jd = st.jd;
    st.data_set = 2;
    thinking(s, false);
    cast_solar_arcs(st, birth_jd, (reference_jd - birth_jd) / DAYS_PER_YEAR);
}

}  // namespace orbi
