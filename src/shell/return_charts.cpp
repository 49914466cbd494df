/*
 * Prepares the starting moment in data set 2 and searches from it for a return, whose chart takes
 * slot 0, while the radix copy in slot 2 allows a failed search to be undone.
 */
#include "shell/return_charts.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "chart/reference_moment.h"
#include "entry/prompts.h"
#include "ephemeris/ephemeris.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/time_charts.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

namespace {

void search_failed(Session& s) {
    ChartState& st = s.st;
    st.eph_mode = "n";
    copy_slot(st, 0, 2);
    normal_colors(s);
    s.con.locate(25, 1);
    s.con.spc(79);
    s.con.locate(25, 2);
    s.con.print("Момент возврата не найден: поиск остановлен. Нажмите клавишу"_cp);
    wait_key(s);
}

}  // namespace

bool find_return(Session& s, int op, int step_limit) {
    ChartState& st = s.st;
    const ReturnKind& kind = return_kind(op);
    st.subtitle.clear();
    st.title = kind.title;
    if (kind.birthday_start) {
        // Birth day and month with the current year: a birth on 14 November and a run in 2025 give
        // "14.11. 2025".
        st.data_text[2][F_DATE] = two_digits(st.set_day[0]) + "." + two_digits(st.set_month[0]) + ". " +
                                  text_tail(system_date(), 4);
        st.data_text[2][F_TIME] = "01.0000";
    }
    // Read before the search, since the return chart is cast into slot 0, where this radix
    // longitude stands.
    const double target = st.body_lon[kind.body][0];
    enter_reference_data(s);
    thinking(s, false);
    if (!cast_return(st, op, target, step_limit).found) {
        search_failed(s);
        return false;
    }
    return true;
}

}  // namespace orbi
