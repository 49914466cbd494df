#pragma once
// The chart procedures: they run the pure computation of astro/ for a data set
// and a slot and move its results into the chart state.
#include "astro/calendar.h"
#include "state/chart_state.h"

namespace orbi {

// The full computation of a chart in slot `slot` from data set `data_set`:
// Julian day, bodies, sidereal time and houses, dynamic calculation. Sets the
// state's data_set and slot to the two arguments.
void compute_chart(ChartState& st, int data_set, int slot);

// ut_hours from the data set's clock time (data_text field 3), zone (field 6) and
// summer-time flag (field 4, "j" only), then julian_day_from_ut.
void compute_julian_day(ChartState& st, int data_set);

// jd0, jd, t_cent and delta_t[data_set] (reference_delta_t for data set 2) from
// ut_hours as the caller left it and the data set's date (set_day, set_month,
// set_year); a negative ut_hours takes one step of +24 hours onto the day before.
void julian_day_from_ut(ChartState& st, int data_set);

// The date and time of day of jd: date_day, date_month, date_year, date_time
// (h.mmss) and ut_hours; the same date is returned.
astro::CalendarDate julian_day_to_date(ChartState& st);

// body_lon, body_lat and body_retro of the slot for the moment t_cent, as eph_mode
// says: "s" the Sun only, "l" the Moon only, anything else all bodies; and
// outside_years, whether the classic theory served a moment outside its years.
void compute_bodies(ChartState& st, int slot, double t_cent);

// sign_cusp of a plain chart, obliquity, ramc and sidereal_hours of the moment
// and of the longitude of the state's data_set; then houses_from_ramc.
void compute_sidereal_and_houses(ChartState& st, int slot);

// ramc from the slot's midheaven (house_cusp 10) and the current obliquity; the
// caller then rebuilds the houses around that MC with houses_from_ramc.
void ramc_from_mc(ChartState& st, int slot);

// geo_lat from set_lat of the state's data_set (exactly 0 is first replaced by
// 0.00001 in set_lat itself), then compute_houses with the configured system.
void houses_from_ramc(ChartState& st, int slot);

// house_cusp, vertex and east_point of the slot from ramc, obliquity and geo_lat,
// in system `system`; house_system_name names the system the cusps were computed in.
void compute_houses(ChartState& st, int slot, int system);

}  // namespace orbi
