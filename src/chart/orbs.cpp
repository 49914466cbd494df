#include "chart/orbs.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "platform/format.h"

namespace orbi {

namespace {

constexpr double TOLERANCE = 1.1;  // the tolerance zone reaches 10% beyond the larger orb
constexpr double STRONG = 0.67;    // class 5 / class 6 boundary, fraction of the smaller orb
constexpr double EXACT = 0.33;     // class 6 / class 7 boundary

// Separation of two longitudes folded into 0 ... 180 degrees.
double separation(double a, double b) {
    const double d = astro::reduce_360(a - b);
    return d > 180 ? 360 - d : d;
}

}  // namespace

int aspect_class_of(double deviation, double larger, double smaller, bool row_larger) {
    if (deviation > TOLERANCE * larger) return 0;
    if (deviation > larger) return 2;
    if (deviation > smaller) return row_larger ? 3 : 4;
    if (deviation > STRONG * smaller) return 5;
    if (deviation > EXACT * smaller) return 6;
    return 7;
}

double aspect_orb(double lon_i, double lon_j, int kind) {
    return separation(lon_i, lon_j) - 30.0 * (kind - 1);
}

bool aspect_applying(double lon_i, double lon_j, double motion_i, double motion_j, int kind) {
    // The separation grows with lon_i - lon_j while that difference lies in 0 ... 180.
    const double d = astro::reduce_360(lon_i - lon_j);
    const double widening = (d > 180 ? -1 : 1) * (motion_i - motion_j);
    const double orb = aspect_orb(lon_i, lon_j, kind);
    return orb * widening < 0;
}

void clear_aspects(ChartState& st) {
    for (auto& row : st.aspect_kind) std::fill(std::begin(row), std::end(row), int16_t{0});
    for (auto& row : st.aspect_class) std::fill(std::begin(row), std::end(row), int16_t{0});
}

void compute_aspects(ChartState& st, int s) {
    if (s < 0 || s >= SLOTS) return;
    // Body 11 stands for the ascendant while the aspects are formed.
    const double own_11 = st.body_lon[11][s], base_11 = st.body_lon[11][0];
    st.body_lon[11][s] = st.house_cusp[1][s] * astro::DEG_PER_RAD;
    if (s != 0) st.body_lon[11][0] = st.house_cusp[1][0] * astro::DEG_PER_RAD;

    const double f = s == 1 ? to_number(st.config[CFG_SECOND_ORBS]) * 0.01 : 1.0;
    for (int i = 0; i <= 11; ++i) {
        for (int j = s == 0 ? i + 1 : 0; j <= 11; ++j) {
            const double d = separation(st.body_lon[i][0], st.body_lon[j][s]);
            if (!std::isfinite(d)) continue;
            const double q = astro::INT(d / 30);
            const double r = d - 30 * q, u = 30 * (q + 1) - d;
            // A separation of exactly 15 degrees belongs to the lower multiple.
            const double deviation = r > u ? u : r;
            const int kind = static_cast<int>(r > u ? q + 1 : q) + 1;
            const int c = ORB_COLUMN[kind];
            const double orb_i = st.orb_table[i][c], orb_j = st.orb_table[j][c];
            double larger, smaller;
            if (i >= 10) {
                larger = smaller = orb_j;  // node and ascendant take the other body's orb
            } else if (j >= 10) {
                larger = smaller = orb_i;
            } else {
                larger = std::max(orb_i, orb_j);
                smaller = std::min(orb_i, orb_j);
            }
            const int cls = aspect_class_of(deviation, larger * f, smaller * f, orb_i > orb_j);
            if (cls == 0) continue;
            st.aspect_kind[i][j] = static_cast<int16_t>(kind);
            st.aspect_class[i][j] = static_cast<int16_t>(cls);
        }
    }

    // Body 11 gets its own value back.
    st.body_lon[11][0] = base_11;
    st.body_lon[11][s] = own_11;
}

}  // namespace orbi
