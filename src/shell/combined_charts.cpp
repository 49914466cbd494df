#include "shell/combined_charts.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "entry/banner.h"
#include "entry/chart_form.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/chart_compute.h"
#include "shell/dynamic.h"
#include "shell/house_charts.h"
#include "shell/orbs.h"
#include "shell/time_charts.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

namespace {

using astro::reduce_2pi;
using astro::reduce_360;

// The four digits after the point of a fraction of 0 ... 1 rounded to four
// decimals, padded with zeros. Counted as a whole number of ten-thousandths:
// the print form of the rounded fraction itself can show 0.0802 as .08019999...
std::string fraction_digits(double fraction) {
    const double n = std::floor(fraction * 10000 + 0.5);
    return text_tail(to_text(n + 10000), 4);
}

// The right ascension of the midheaven when it equals the birth place's east
// longitude: the houses of the local-house chart.
void local_houses_from_birth_place(ChartState& st) {
    const double east = reduce_360(-astro::sexa_to_dec(st.set_lon[0]));
    st.ramc = east * astro::RAD_PER_DEG;
    houses_from_ramc(st, 0);
}

// The mean of two d.mmss angles, in d.mmss.
double mean_dms(double a, double b) {
    return astro::dec_to_sexa((astro::sexa_to_dec(a) + astro::sexa_to_dec(b)) * 0.5);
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

void compute_second(ChartState& st, int s) {
    st.data_set = 1;
    st.slot = int16_t(s);
    compute_julian_day(st, 1);
    compute_bodies(st, s, st.t_cent);
    compute_sidereal_and_houses(st, s);
}

void composite_midpoints(ChartState& st) {
    for (int b = 0; b <= 10; ++b) {
        double d = reduce_360(st.body_lon[b][0] - st.body_lon[b][1]);
        if (d > 180) d -= 360;
        st.body_lon[b][0] = reduce_360(st.body_lon[b][0] - d / 2);
    }
    double d = reduce_2pi(st.house_cusp[10][0] - st.house_cusp[10][1]);
    if (d > astro::PI) d -= 2 * astro::PI;
    st.house_cusp[10][0] = reduce_2pi(st.house_cusp[10][0] - d / 2);
}

std::string angle_field_text(double dms, int digits) {
    const double v = std::fabs(dms);
    const double whole = std::floor(v);
    const double lift = digits == 3 ? 1000 : 100;
    return std::string(dms < 0 ? "-" : "") + text_tail(to_text(std::floor(v + lift)), size_t(digits)) +
           "." + fraction_digits(v - whole);
}

void combined_data(ChartState& st) {
    st.data_set = 0;
    compute_julian_day(st, 0);
    const double first_jd = st.jd;
    st.data_set = 1;
    compute_julian_day(st, 1);
    st.jd = (first_jd + st.jd) * 0.5;
    st.t_cent = (st.jd - 2415020) / 36525;  // the mean moment carries no delta T
    reference_date_from_jd(st);

    st.set_lat[2] = mean_dms(st.set_lat[0], st.set_lat[1]);
    st.set_lon[2] = mean_dms(st.set_lon[0], st.set_lon[1]);
    st.data_text[2][F_LAT] = angle_field_text(st.set_lat[2], 2);
    st.data_text[2][F_LON] = angle_field_text(st.set_lon[2], 3);

    st.footer_text = "Combin auf den  " + st.data_text[2][F_DATE] + "  " + st.data_text[2][F_TIME] +
                     " Часы(GT)"_cp;
}

void comparison_operation(Session& s, int op) {
    ChartState& st = s.st;
    st.footer_text.clear();
    if (op == 2) {
        thinking(s, false);
        compute_second(st, 1);
        clear_aspects(st);
        compute_aspects(st, 1);
        dynamic_calculation(st, 1);
        return;
    }
    // 4 and 6: both charts turned into their house or moon-node horoscopes.
    auto transform = op == 4 ? house_horoscope : moon_node_horoscope;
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
