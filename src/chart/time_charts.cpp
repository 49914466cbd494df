#include "chart/time_charts.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/sidereal.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "chart/reference_moment.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi {

namespace {

// Julian centuries from JD 2415020 of a Julian day taken as it stands, without ΔT.
double centuries_of(double jd) { return (jd - 2415020) / 36525; }

// The date and time fields of data set 2 in a footer: field 2, two blanks, field 3.
std::string reference_moment_text(const ChartState& st) {
    return st.data_text[2][F_DATE] + "  " + st.data_text[2][F_TIME];
}

// The progressed moment: one day after birth for each year from birth to the
// reference day. Leaves jd and t_cent (without ΔT) at it and writes it into
// data set 2.
void progressed_moment(ChartState& st, double birth_jd, double years) {
    st.jd = birth_jd + years;
    st.t_cent = centuries_of(st.jd);
    reference_date_from_jd(st);
}

// Delta T of data set 2's moment as it stands (universal time), for the page;
// jd and t_cent stay as they are.
double delta_t_now(const ChartState& st) {
    const astro::JulianDay m =
        ephemeris_of(st.ephemeris)
            .moment(astro::julian_day_from_ut(st.set_day[2], st.set_month[2], st.set_year[2], st.ut_hours));
    return std::isfinite(m.delta_t) ? m.delta_t : 0;
}

}  // namespace

std::string solar_arc_footer(double arc) {
    const double a = astro::dec_to_sexa(arc + 0.00005);
    const double degrees = astro::INT(a);
    // The minutes and seconds are the digits of the d.mmss fraction as its
    // text shows them. The text is that of a 32-bit number, seven digits: the
    // representation error of the fraction stays out of the digits, and an
    // exact 12.3 shows "3" and no seconds, a whole number neither.
    // Below 0.0001 (no minutes, no whole second) that text would take the
    // exponent form ("1.8E-05"), whose characters are no digits: it reads as
    // 00 minutes and 00 seconds instead.
    const float f = float(a - degrees);
    const std::string fraction = f > 0 && f < 0.0001f ? " .0000" : to_text_single(f);
    return "Истинные солн.дуги:"_cp + to_text(degrees) + "°"_cp + text_mid(fraction, 3, 2) + "'" +
           text_mid(fraction, 5, 2) + "\"";
}

void cast_transits(ChartState& st) {
    compute_julian_day(st, 2);
    reference_date_from_jd(st);
    st.footer_text = "Транзиты на       "_cp + reference_moment_text(st) + " Часы(GT)"_cp;
    st.eph_mode = "n";
    compute_bodies(st, 1, st.t_cent);
    // The angles of the reference moment at the reference place: sidereal
    // time, houses, vertex and east point of slot 1 (no dynamic calculation).
    // The radix's frame (obliquity, RAMC, latitude) stays the current one.
    const double obliquity = st.obliquity, ramc = st.ramc, geo_lat = st.geo_lat;
    st.data_set = 2;
    compute_sidereal_and_houses(st, 1);
    st.delta_t[1] = st.reference_delta_t;
    st.obliquity = obliquity, st.ramc = ramc, st.geo_lat = geo_lat;
    clear_aspects(st);
    compute_aspects(st, 1);
}

void cast_progressions(ChartState& st, int slot, double birth_jd, double years) {
    st.slot = int16_t(slot);
    st.data_set = 2;
    // The midheaven moves one degree a year, from the radix MC for both operations.
    const double mc = astro::to_degrees(st.house_cusp[10][0]);
    st.house_cusp[10][slot] = astro::to_radians(astro::reduce_360(mc + years));
    ramc_from_mc(st, slot);
    houses_from_ramc(st, slot);
    st.sidereal_hours[slot] = astro::sidereal_hours_of(st.ramc);  // the time of the progressed angles
    progressed_moment(st, birth_jd, years);
    if (slot == 1) st.delta_t[1] = delta_t_now(st);
    st.footer_text = "Прогрессии на        "_cp + reference_moment_text(st) + " Часы(GT)"_cp;
    compute_bodies(st, slot, st.t_cent);
    clear_aspects(st);
    compute_aspects(st, slot);
    dynamic_calculation(st, slot);
}

void cast_solar_arcs(ChartState& st, double birth_jd, double years) {
    st.data_set = 2;
    progressed_moment(st, birth_jd, years);
    st.slot = 0;

    // The Sun-only computation clears every retrograde mark of the slot; the
    // solar-arc chart keeps those of the radix.
    char retro[BODIES];
    for (int b = 0; b < BODIES; ++b) retro[b] = st.body_retro[b][0].empty() ? ' ' : st.body_retro[b][0][0];
    const double radix_sun = st.body_lon[0][0];
    st.eph_mode = "s";
    compute_bodies(st, 0, st.t_cent);
    st.eph_mode = "n";
    for (int b = 0; b < BODIES; ++b) st.body_retro[b][0].assign(1, retro[b]);

    const double arc = astro::reduce_360(st.body_lon[0][0] - radix_sun);
    const double mc = astro::to_degrees(st.house_cusp[10][0]);
    st.house_cusp[10][0] = astro::to_radians(astro::reduce_360(mc + arc));
    st.footer_text = solar_arc_footer(arc);
    ramc_from_mc(st, 0);
    houses_from_ramc(st, 0);
    // The Sun already stands at its progressed place, the radix Sun plus the arc.
    for (int b = 1; b < BODIES; ++b) st.body_lon[b][0] = astro::reduce_360(st.body_lon[b][0] + arc);
    clear_aspects(st);
    compute_aspects(st, 0);
    dynamic_calculation(st, 0);
}

}  // namespace orbi
