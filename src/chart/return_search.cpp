#include "chart/return_search.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "chart/reference_moment.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"
#include "state/operations.h"

namespace orbi {

namespace {

const ReturnKind SOLAR = {"Solar", 0, 365.25, "s", true};
const ReturnKind LUNAR = {"Lunar", 1, 27.32, "l", false};
const ReturnKind SEPTAR = {"Septar", 0, 365.25, "s", true};

// The Sun's search starts two days after the entered moment, so that a return
// on the entered day itself or just after it is still found.
constexpr double SOLAR_LEAD_DAYS = 2;

double centuries_of(double jd) { return (jd - 2415020) / 36525; }

// The time argument of a moment of the search. The classic search runs on the
// Julian day itself, without Delta T. With the precise ephemeris the moment is
// taken as universal time and its Delta T is added, so that the moment found
// is the return itself, to the second.
double search_centuries(const ChartState& st, double jd) {
    if (st.ephemeris != EphemerisKind::Precise) return centuries_of(jd);
    const double jd0 = std::floor(jd - 0.5) + 0.5;
    const astro::JulianDay classic{(jd - jd0) * 24, jd0, jd, centuries_of(jd), 0};
    const astro::JulianDay m = ephemeris_of(st.ephemeris).moment(classic);
    return std::isfinite(m.t_cent) ? m.t_cent : centuries_of(jd);
}

// The difference of the body's place from the target, degrees in [0, 360).
double difference(const ChartState& st, int body, double target) {
    return astro::reduce_360(st.body_lon[body][0] - target);
}

// The n-th seven-year period of life is represented by the solar return n - 1
// years after birth; the floor puts a year before birth into a period n <= 0.
void septar_year(ChartState& st) {
    const int n = int(std::floor((st.set_year[2] - st.set_year[0]) / 7.0)) + 1;
    st.set_year[2] = int16_t(st.set_year[0] + n - 1);
}

}  // namespace

const ReturnKind& return_kind(int op) {
    return op == OP_LUNAR_RETURN ? LUNAR : op == OP_SEPTAR ? SEPTAR : SOLAR;
}

ReturnSearch search_return(ChartState& st, int body, double period, double target, double lead_days,
                           int step_limit) {
    ReturnSearch r;
    st.t_cent = search_centuries(st, st.jd) + lead_days / 36525;
    compute_bodies(st, 0, st.t_cent);
    // The first step comes from a difference in 0...360: back to the latest
    // return before the start. From then on the signed difference corrects in
    // both directions.
    double d = difference(st, body, target);
    double step = period * d / 360;
    d = 360;
    while (std::fabs(d) > 0.000001) {
        if (r.steps == step_limit) return r;
        ++r.steps;
        st.jd -= step;
        st.t_cent = search_centuries(st, st.jd);
        compute_bodies(st, 0, st.t_cent);
        d = difference(st, body, target);
        if (d > 180) d -= 360;
        step = period * d / 360;
    }
    r.found = true;
    return r;
}

ReturnSearch cast_return(ChartState& st, int op, double target, int step_limit) {
    const ReturnKind& kind = return_kind(op);
    if (op == OP_SEPTAR) septar_year(st);
    st.slot = 0;
    st.eph_mode = kind.eph_mode;
    compute_julian_day(st, 2);
    const ReturnSearch r = search_return(st, kind.body, kind.period, target,
                                         kind.birthday_start ? SOLAR_LEAD_DAYS : 0, step_limit);
    st.eph_mode = "n";
    if (!r.found) return r;

    reference_date_from_jd(st);
    st.footer_text =
        st.title + " auf den  " + st.data_text[2][F_DATE] + "  " + st.data_text[2][F_TIME] + " Часы(GT)"_cp;
    st.slot = 0;
    compute_bodies(st, 0, st.t_cent);
    // The return chart is cast for the reference place.
    st.data_set = 2;
    compute_sidereal_and_houses(st, 0);
    clear_aspects(st);
    compute_aspects(st, 0);
    dynamic_calculation(st, 0);
    return r;
}

}  // namespace orbi
