/*
 * Rewrites a slot in place as a house or moon-node horoscope, and mirrors the aspect matrices
 * below their diagonal. House cusps are held in radians but body longitudes in degrees, hence the
 * conversions. house_pos and house_sign_cusp have no slot index, so each run of house_positions
 * overwrites the previous result.
 */
#include "chart/house_positions.h"

#include "astro/angles.h"
#include "astro/house_places.h"

namespace orbi {

namespace {

using astro::reduce_360;

// Cusps 1-12 of a slot with houses every 30 degrees from 0.
void set_sector_cusps(ChartState& st, int s) {
    for (int i = 1; i <= 12; ++i) st.house_cusp[i][s] = (30.0 * (i - 1)) * astro::RAD_PER_DEG;
}

}  // namespace

void house_positions(ChartState& st, int s, double offset) {
    double cusp[13], lon[BODIES];
    for (int k = 1; k <= 12; ++k) cusp[k] = st.house_cusp[k][s] * astro::DEG_PER_RAD;
    for (int b = 0; b < BODIES; ++b) lon[b] = st.body_lon[b][s];
    const astro::HousePlaces places = astro::house_places(cusp, lon, offset);
    for (int k = 1; k <= 12; ++k) st.house_sign_cusp[k] = places.sign_point[k];
    for (int b = 0; b < BODIES; ++b) st.house_pos[b] = places.body[b];
}

void house_horoscope(ChartState& st, int s) {
    // Must come first: it reads the cusps and longitudes that the lines below replace.
    house_positions(st, s, 0);
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][s] = st.house_pos[b];
    set_sector_cusps(st, s);
    for (int i = 1; i <= 12; ++i) st.sign_cusp[i][s] = st.house_sign_cusp[i];
}

void moon_node_horoscope(ChartState& st, int s) {
    // Copied because the loop also overwrites entry 10, while later lines still need the node.
    const double node = st.body_lon[10][s];
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][s] = reduce_360(node - st.body_lon[b][s]);
    // The node itself would stand at 0: its entry holds the ascendant's distance instead.
    st.body_lon[10][s] = reduce_360(node - st.house_cusp[1][s] * astro::DEG_PER_RAD);
    set_sector_cusps(st, s);
    for (int i = 1; i <= 12; ++i) st.sign_cusp[i][s] = reduce_360(30.0 * (i - 1) - node);
}

void move_aspects_below(ChartState& st) {
    for (int r = 0; r < 12; ++r)
        for (int c = r + 1; c < 12; ++c) {
            // A second call without new aspects would copy the cleared zeros over the moved
            // entries.
            st.aspect_kind[c][r] = st.aspect_kind[r][c];
            st.aspect_class[c][r] = st.aspect_class[r][c];
            st.aspect_kind[r][c] = 0;
            st.aspect_class[r][c] = 0;
        }
}

}  // namespace orbi
