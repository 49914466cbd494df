#include "chart/dynamic.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi {

namespace {

using astro::INT;

// Signs and houses run 1-12 and wrap.
int wrap12(int k) { return k < 1 ? k + 12 : k > 12 ? k - 12 : k; }

void store_result(const DynSums& S, int16_t out[8][SLOTS], int s) {
    const int cardinal = S.s[1] + S.s[4] + S.s[7] + S.s[10];
    const int fixed = S.s[2] + S.s[5] + S.s[8] + S.s[11];
    const int mutable_ = S.s[3] + S.s[6] + S.s[9] + S.s[12];
    const int values[8] = {cardinal + fixed + mutable_,
                           cardinal,
                           fixed,
                           mutable_,
                           S.s[1] + S.s[5] + S.s[9],
                           S.s[2] + S.s[6] + S.s[10],
                           S.s[3] + S.s[7] + S.s[11],
                           S.s[4] + S.s[8] + S.s[12]};
    for (int k = 0; k < 8; ++k) out[k][s] = static_cast<int16_t>(values[k]);
}

// A longitude as a sign number 1-12 (a value that is not finite counts as 0 degrees).
int sign_of(double lon) {
    if (!std::isfinite(lon)) return 1;
    const int g = static_cast<int>(INT(astro::reduce_360(lon) / 30)) + 1;
    return g > 12 ? 12 : g;
}

}  // namespace

DynSums dyn_sign_sums(const ChartState& st, int s) {
    DynSums S;
    const double asc = st.house_cusp[1][s];
    const int A = std::isfinite(asc) ? wrap12(static_cast<int>(INT(asc * 6 / astro::PI)) + 1) : 0;
    int n = 0;
    for (int b = 0; b <= 10; ++b) {
        const double lon = std::isfinite(st.body_lon[b][s]) ? st.body_lon[b][s] : 0;
        const int g = sign_of(lon);
        const double x = lon - 30 * (g - 1);
        const int w = BODY_WEIGHT[b];
        S.add(g, w + sign_zone_value(x));
        if (x < 1 || x >= 29) {
            // Near a sign boundary part of the weight passes to the neighbouring sign.
            const int k = static_cast<int>(INT((w - 3) * 0.5)) + (b == 10 ? 1 : 0);
            S.add(wrap12(x < 1 ? g - 1 : g + 1), k);
        }
        if (g == A) {
            ++n;
            S.add(g, n == 1 ? 5 : n == 2 ? 1 : 3);
        }
    }
    return S;
}

namespace {

// Zone of a body inside its house: the fraction of the width beyond which it lies
// decides the weights for its own house (q) and the next (q_next) and the value z.
struct HouseZone {
    double beyond;
    int q, q_next;
    int z;      // zone value without the start / end bonus
    int bonus;  // 1: plus the end bonus e2; 2: plus the start bonus e1
};
constexpr HouseZone HOUSE_ZONES[] = {
    {0.9667, 0, 1, 3, 1},  {0.8727, 1, 1, 3, 1}, {0.7454, 1, 1, 0, 0},
    {0.6847, 1, 1, -3, 0}, {0.412, 1, 0, -3, 0}, {0.206, 1, 0, 0, 0},
};
constexpr HouseZone HOUSE_START_ZONE = {0, 1, 0, 3, 2};

}  // namespace

DynSums dyn_house_sums(const ChartState& st, int s) {
    DynSums S;
    auto cusp = [&](int k) { return st.house_cusp[k][s]; };
    auto cusp_deg = [&](int k) { return st.house_cusp[k][s] * astro::DEG_PER_RAD; };

    // The house in whose span 0 degrees Aries lies.
    int h = 1;
    while (h < 12 && cusp(wrap12(h + 1)) > cusp(h)) ++h;

    for (int b = 0; b <= 10; ++b) {
        const double lon = std::isfinite(st.body_lon[b][s]) ? st.body_lon[b][s] : 0;
        int c = h, m = 0;
        while (m < 12 && lon < cusp_deg(c)) {
            ++m;
            c = wrap12(c - 1);
        }
        const int c_next = wrap12(c + 1);
        const double w = astro::reduce_360(cusp_deg(c_next) - cusp_deg(c));
        double P = lon;
        const double C = cusp_deg(c);
        if (m == 12 && cusp_deg(c_next) > P) P += 360;  // past 0 Aries in the wrap house

        const int e1 = c % 3 == 1 ? 2 : 0;  // angular houses: start bonus
        const int e2 = c % 3 == 0 ? 2 : 0;  // cadent houses: end bonus
        const HouseZone* zone = &HOUSE_START_ZONE;
        for (const HouseZone& candidate : HOUSE_ZONES) {
            if (P > C + candidate.beyond * w) {
                zone = &candidate;
                break;
            }
        }
        const int z = zone->z + (zone->bonus == 1 ? e2 : zone->bonus == 2 ? e1 : 0);
        const int value = BODY_WEIGHT[b] + z;
        S.add(c, value * zone->q);
        S.add(c_next, value * zone->q_next);
    }
    return S;
}

int sign_zone_value(double x) {
    if (x >= 7 && x < 18) return 3;
    if (x >= 2 && x < 27) return 0;
    return -3;
}

void dynamic_calculation(ChartState& st, int s) {
    if (s < 0 || s >= SLOTS) return;
    store_result(dyn_sign_sums(st, s), st.dyn_signs, s);
    store_result(dyn_house_sums(st, s), st.dyn_houses, s);
}

void count_crosses(ChartState& st, int s, double counts[3][4]) {
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < 4; ++e) counts[c][e] = 0;
    for (int b = 0; b <= 10; ++b) {
        const double lon = std::isfinite(st.body_lon[b][s]) ? st.body_lon[b][s] : 0;
        st.mod_base = 120;
        const double in_element = astro::reduce_mod(lon, st.mod_base);
        st.mod_base = 90;
        const double in_cross = astro::reduce_mod(lon, st.mod_base);
        const int element = in_element < 30 ? 0 : in_element < 60 ? 1 : in_element < 90 ? 2 : 3;
        const int cross = in_cross < 30 ? 0 : in_cross < 60 ? 1 : 2;
        counts[cross][element] += 1;
    }
    st.mod_base = 360;
}

}  // namespace orbi
