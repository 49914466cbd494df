/*
 * Computes a chart in stages that hand their results on through the shared ChartState. The Julian
 * day stage leaves ut_hours, jd and t_cent; the bodies need t_cent, and the sidereal stage needs
 * all three to set obliquity and ramc. The houses are then built from those two and geo_lat, so a
 * stage run alone works with whatever the previous calls left there. Results are kept per slot,
 * while the birth data and place are read per data set.
 */
#include "chart/chart_compute.h"

#include <array>
#include <cmath>
#include <string>

#include "astro/angles.h"
#include "astro/houses.h"
#include "astro/planets.h"
#include "astro/sidereal.h"
#include "chart/dynamic.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi {

namespace {

// Nothing that is not a finite number is put into the chart state.
double finite_or(double x, double fallback) { return std::isfinite(x) ? x : fallback; }

// The house system names in the program's code page, made once.
const std::string& system_name_cp(int system) {
    static const std::array<std::string, 10> names = [] {
        std::array<std::string, 10> n;
        for (int s = 0; s <= 9; ++s) n[s] = to_cp866(astro::house_system_name(s));
        return n;
    }();
    // Entry 0 doubles as the fallback, so a number outside 1-9 never indexes past the array.
    return names[system >= 1 && system <= 9 ? system : 0];
}

}  // namespace

void compute_chart(ChartState& st, int data_set, int slot) {
    // Must be set before the house stages, which find the longitude and latitude through
    // st.data_set and not through a parameter.
    st.data_set = static_cast<int16_t>(data_set);
    st.slot = static_cast<int16_t>(slot);
    compute_julian_day(st, data_set);
    compute_bodies(st, slot, st.t_cent);
    compute_sidereal_and_houses(st, slot);
    // Comes last because it reads the slot's finished body longitudes and house cusps.
    dynamic_calculation(st, slot);
}

void compute_julian_day(ChartState& st, int d) {
    const double clock = to_number(st.data_text[d][F_TIME]);
    const double zone = to_number(st.data_text[d][F_ZONE]);
    const bool summer = st.data_text[d][F_SUMMER] == "j";
    st.ut_hours = finite_or(astro::ut_from_clock(clock, zone, summer), 0);
    julian_day_from_ut(st, d);
}

void julian_day_from_ut(ChartState& st, int d) {
    const astro::JulianDay r =
        ephemeris_of(st.ephemeris)
            .moment(astro::julian_day_from_ut(st.set_day[d], st.set_month[d], st.set_year[d], st.ut_hours));
    // Written back because the calculation may have moved a negative time by 24 hours; the
    // sidereal stage must see the hour that belongs to jd0.
    st.ut_hours = finite_or(r.ut_hours, 0);
    st.jd0 = finite_or(r.jd0, 0);
    // Falls back to the jd0 stored just above, so the order of these two lines matters.
    st.jd = finite_or(r.jd, st.jd0);
    st.t_cent = finite_or(r.t_cent, 0);
    (d == 2 ? st.reference_delta_t : st.delta_t[d]) = finite_or(r.delta_t, 0);
}

astro::CalendarDate julian_day_to_date(ChartState& st) {
    const astro::CalendarDate date = astro::julian_day_to_date(st.jd);
    // Overwrites the universal time in the state, so a later sidereal calculation uses the hour
    // derived from jd.
    st.ut_hours = finite_or(date.ut_hours, 0);
    st.date_day = static_cast<int16_t>(date.day);
    st.date_month = static_cast<int16_t>(date.month);
    st.date_year = static_cast<int16_t>(date.year);
    st.date_time = finite_or(date.time_hms, 0);
    return date;
}

void compute_bodies(ChartState& st, int slot, double t_cent) {
    // count_crosses switches this shared modulus to 120 and 90 while it works; here it is put back
    // to the full circle.
    st.mod_base = 360;
    // assign(1, c) keeps the one-character text in place: no allocation.
    for (int b = 0; b <= BODIES; ++b) st.body_retro[b][slot].assign(1, ' ');
    astro::BodyPositions p;
    ephemeris_of(st.ephemeris).positions(t_cent, astro::eph_mode_of(st.eph_mode), p);
    // Assigned on every run, so a 1 left by an earlier moment in this slot is cleared when it no
    // longer applies.
    st.outside_years[slot] = st.ephemeris == EphemerisKind::Classic && !within_classic_years(t_cent) ? 1 : 0;
    // Only what the mode produced is written; the other entries keep the values
    // of the last full computation of the slot.
    for (int b = 0; b < BODIES; ++b) {
        const astro::Ecliptic& e = p.body[b];
        if (p.lon_set[b]) st.body_lon[b][slot] = finite_or(e.lon, 0);
        if (p.lat_set[b]) st.body_lat[b][slot] = static_cast<float>(finite_or(e.lat, 0));
        if (e.retro) st.body_retro[b][slot].assign(1, 'R');
    }
}

void compute_sidereal_and_houses(ChartState& st, int slot) {
    // Sign 1 starts at 0 degrees and sign 12 at 330.
    for (int i = 1; i <= 12; ++i) st.sign_cusp[i][slot] = 30.0 * i - 30;
    // The data set holds the longitude as d.mmss; the sidereal calculation is given decimal
    // degrees.
    const double lon = astro::sexa_to_dec(st.set_lon[st.data_set]);
    const astro::SiderealFrame f = ephemeris_of(st.ephemeris).sidereal(st.t_cent, st.ut_hours, st.jd, lon);
    st.obliquity = finite_or(f.obliquity, 0);
    st.ramc = finite_or(f.ramc, 0);
    st.sidereal_hours[slot] = finite_or(f.sidereal_hours, 0);
    houses_from_ramc(st, slot);
}

void ramc_from_mc(ChartState& st, int slot) {
    // Reads the obliquity left by an earlier sidereal calculation, so one must have run for this
    // chart. After composite_midpoints has moved cusp 10 of slot 0, this gives the ramc that fits
    // the new midheaven.
    st.ramc = finite_or(astro::ramc_from_mc(st.house_cusp[10][slot], st.obliquity), 0);
}

void houses_from_ramc(ChartState& st, int slot) {
    // A reference, so the replacement for 0 below changes the data set itself and remains for
    // later calculations.
    double& lat = st.set_lat[st.data_set];
    if (lat == 0) lat = astro::EQUATOR_LATITUDE_DMS;
    // From d.mmss through decimal degrees to radians.
    st.geo_lat = finite_or(astro::RAD_PER_DEG * astro::sexa_to_dec(lat), 0);
    compute_houses(st, slot, st.house_system);
}

void compute_houses(ChartState& st, int slot, int system) {
    if (system < 1 || system > 9) system = 1;  // no such system: Koch, name and cusps
    const astro::Houses h = ephemeris_of(st.ephemeris).houses(st.ramc, st.obliquity, st.geo_lat, system);
    // The result counts cusps from 0, the state from 1. Cusps are in radians, unlike body_lon,
    // which is in degrees; dynamic_calculation converts before comparing them.
    for (int k = 1; k <= 12; ++k) st.house_cusp[k][slot] = finite_or(h.cusp[k - 1], 0);
    st.vertex[slot] = finite_or(h.vertex, 0);
    st.east_point[slot] = finite_or(h.east_point, 0);
    // Takes the system reported with the cusps, not the one requested, so name and cusps agree
    // even if they differ.
    st.house_system_name = system_name_cp(h.system);
}

}  // namespace orbi
