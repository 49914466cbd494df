#include "chart/composite.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/reference_moment.h"
#include "platform/cp866.h"
#include "platform/format.h"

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

// The mean of two d.mmss angles, in d.mmss.
double mean_dms(double a, double b) {
    return astro::dec_to_sexa((astro::sexa_to_dec(a) + astro::sexa_to_dec(b)) * 0.5);
}

}  // namespace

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
    return std::string(dms < 0 ? "-" : "") + text_tail(to_text(std::floor(v + lift)), size_t(digits)) + "." +
           fraction_digits(v - whole);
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

    st.footer_text =
        "Combin auf den  " + st.data_text[2][F_DATE] + "  " + st.data_text[2][F_TIME] + " Часы(GT)"_cp;
}

}  // namespace orbi
