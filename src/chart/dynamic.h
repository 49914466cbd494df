#pragma once
// Crosses and temperaments: how a chart's bodies fall into the cardinal, fixed
// and mutable signs and the fire, earth, air and water signs, counted plainly
// and weighed by the dynamic calculation.
#include <cstdint>

#include "state/chart_state.h"

namespace orbi {

// Index into dyn_signs / dyn_houses.
enum DynIndex {
    DYN_TOTAL = 0,
    DYN_CARDINAL,
    DYN_FIXED,
    DYN_MUTABLE,
    DYN_FIRE,
    DYN_EARTH,
    DYN_AIR,
    DYN_WATER
};

// Weights of the bodies 0-10 (Sun ... Pluto, node).
constexpr int16_t BODY_WEIGHT[11] = {12, 12, 8, 8, 8, 8, 12, 6, 6, 6, 4};

// Zone value of a body x degrees into its sign: strong in the middle, weak near the ends.
int sign_zone_value(double x);

// The working sums of the two passes, one per sign or per house (entries 1-12).
struct DynSums {
    int16_t s[13]{};
    void add(int k, int v) { s[k] = static_cast<int16_t>(s[k] + v); }
};
// Sign pass: weights, zone values, the share passed over a sign boundary and the
// extra values of the bodies in the ascendant's sign.
DynSums dyn_sign_sums(const ChartState& st, int s);
// House pass: weights and zone values by the place of each body inside its house.
DynSums dyn_house_sums(const ChartState& st, int s);

// Fills dyn_signs and dyn_houses of slot s from body_lon and house_cusp of slot s.
void dynamic_calculation(ChartState& st, int s);

// The crosses page's table: counts[cross][element] of the bodies 0-10 of slot s,
// cross 0 cardinal, 1 fixed, 2 mutable; element 0 fire, 1 earth, 2 air, 3 water.
// mod_base is 360 afterwards.
void count_crosses(ChartState& st, int s, double counts[3][4]);

}  // namespace orbi
