#include "shell/combined_charts.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/composite.h"
#include "chart/dynamic.h"
#include "chart/house_positions.h"
#include "chart/orbs.h"
#include "entry/banner.h"
#include "entry/chart_form.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/time_charts.h"
#include "state/colors.h"
#include "state/config_files.h"
#include "state/operations.h"

namespace orbi {

namespace {

using astro::reduce_360;

// The right ascension of the midheaven when it equals the birth place's east
// longitude: the houses of the local-house chart.
void local_houses_from_birth_place(ChartState& st) {
    const double east = reduce_360(-astro::sexa_to_dec(st.set_lon[0]));
    st.ramc = east * astro::RAD_PER_DEG;
    houses_from_ramc(st, 0);
}

void aspects_and_dynamics(ChartState& st, int s) {
    clear_aspects(st);
    compute_aspects(st, s);
    dynamic_calculation(st, s);
}

// The result screen of the combined chart: the mean place, date and time.
void show_combined_values(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    show_banner(s);
    normal_colors(s);
    con.locate(4, 37);
    con.print(st.title);
    con.locate(10, 32);
    con.print("Gemittelte Werte:");
    con.locate(12, 7);
    con.print("Широта грд.мн// Долгота Грд.мн//   Дата  Дн.Мс. Год   Время hh.mmss (GT)"_cp);
    con.locate(14, 13);
    con.print_using("+###.####        ", {st.set_lat[2], st.set_lon[2]});
    con.print(" ");
    con.print_using("##.", {double(st.set_day[2]), double(st.set_month[2])});
    con.print(format_fitting(" ####", double(st.set_year[2])));  // a mean year before -999 in full
    con.print_using("        ##.####", {st.set_time[2]});
    wait_key(s);
}

}  // namespace

void enter_residence(Session& s) {
    s.st.data_set = 2;
    s.st.chart_label = "Bezugs";
    enter_chart_data(s, 3);
}

void comparison_operation(Session& s, int op) {
    ChartState& st = s.st;
    st.footer_text.clear();
    if (op == OP_COMPARISON) {
        thinking(s, false);
        compute_second(st, 1);
        clear_aspects(st);
        compute_aspects(st, 1);
        dynamic_calculation(st, 1);
        return;
    }
    // 4 and 6: both charts turned into their house or moon-node horoscopes.
    auto transform = op == OP_HOUSE_COMPARISON ? house_horoscope : moon_node_horoscope;
    st.data_set = 1;
    thinking(s, false);
    transform(st, 0);
    compute_second(st, 1);
    transform(st, 1);
    clear_aspects(st);
    compute_aspects(st, 1);
}

void local_houses_operation(Session& s) {
    ChartState& st = s.st;
    st.slot = 0;
    st.data_set = 0;
    st.footer_text.clear();
    thinking(s, false);
    local_houses_from_birth_place(st);
    house_horoscope(st, 0);
    clear_aspects(st);
    compute_aspects(st, 0);
    move_aspects_below(st);
    // The radix bodies in the local houses; their aspects fill the upper triangle.
    copy_slot(st, 0, 2);
    local_houses_from_birth_place(st);
    compute_aspects(st, 0);
    dynamic_calculation(st, 0);
}

void composite_operation(Session& s) {
    ChartState& st = s.st;
    st.footer_text.clear();
    enter_residence(s);
    thinking(s, false);
    compute_second(st, 1);
    for (int b = 0; b < BODIES; ++b) {
        st.body_lat[b][0] = 0;
        st.perigee_mark[b][0] = 0;
        st.body_retro[b][0].assign(1, ' ');
    }
    st.slot = 0;
    st.data_set = 2;
    composite_midpoints(st);
    ramc_from_mc(st, 0);
    houses_from_ramc(st, 0);  // at the latitude of the residence
    aspects_and_dynamics(st, 0);
}

void relocation_operation(Session& s) {
    ChartState& st = s.st;
    st.footer_text.clear();
    compute_julian_day(st, 0);  // the birth moment
    st.slot = 0;
    enter_residence(s);
    thinking(s, false);
    compute_sidereal_and_houses(st, 0);  // at the place of residence
    compute_bodies(st, 0, st.t_cent);
    aspects_and_dynamics(st, 0);
}

void combined_operation(Session& s) {
    ChartState& st = s.st;
    combined_data(st);
    st.slot = 0;
    st.data_set = 2;
    thinking(s, false);
    compute_bodies(st, 0, st.t_cent);
    compute_sidereal_and_houses(st, 0);
    aspects_and_dynamics(st, 0);
    show_combined_values(s);
}

}  // namespace orbi
