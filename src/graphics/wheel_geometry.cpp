/*
 * Computes where the parts of the wheel go, without drawing anything. A frame holds the units of a
 * screen or plotter drawing, and polar_point turns an angle and a radius into a place in those
 * units. Crowded bodies take two passes: spread_glyphs moves their longitudes apart, then
 * ring_levels staggers the ones that are still close on the resulting display longitudes. Both
 * work on ranks from a stable sort and return their results in body order.
 */
#include "graphics/wheel_geometry.h"

#include <cmath>
#include <numeric>

#include "astro/angles.h"

namespace orbi::gfx {

using astro::reduce_2pi;
using astro::reduce_360;

// With X = 16 a column is 32 / 96 = 1/3 wide and q equals the mode's aspect, since (1/3) / 0.8 *
// 2.4 = 1. A wider window scales w and q alike, while the row height stays fixed.
WheelFrame screen_frame(const PageMode& mode, double f, double scale) {
    WheelFrame fr;
    fr.X = mode.half_width * f;
    fr.w = 2 * fr.X / (1.2 * 80);
    fr.h = 20.0 / 25;
    fr.q = mode.aspect * (fr.w / fr.h) * 80 * 1.2 / 40;
    fr.k = 1.2;
    fr.s = scale * 1.2;
    return fr;
}

WheelFrame plotter_frame() {
    WheelFrame fr;
    fr.k = 1;
    fr.s = 1;
    return fr;
}

Point polar_point(const WheelFrame& frame, double a, double r) {
    return {-r * std::cos(a), r * std::sin(a) / frame.k};
}

// Sun at 350 and Moon at 10 degrees reduce to 20, so the flag is 1; a distance of exactly 180
// gives 0.
int moon_phase_flag(double sun_lon, double moon_lon, bool moon_node_chart) {
    const int flag = reduce_360(moon_lon - sun_lon) < 180 ? 1 : 0;
    return moon_node_chart ? 1 - flag : flag;
}

int min_separation(bool plotter, int card, bool two_charts) {
    if (plotter) return two_charts ? 7 : 4;
    if (card == 2 || card == 3) return two_charts ? 5 : 3;
    return two_charts ? 8 : 6;
}

namespace {

// Ranks of the values, ascending; equal values keep their order.
std::vector<int> sorted_ranks(const std::vector<double>& v) {
    std::vector<int> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    // Insertion sort on indices: order[r] is the body at rank r. The strict > is what leaves equal
    // values in place.
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && v[size_t(order[j - 1])] > v[size_t(order[j])]; --j)
            std::swap(order[j - 1], order[j]);
    return order;
}

}  // namespace

std::vector<double> spread_glyphs(const std::vector<double>& lon, double min_sep) {
    const int n = int(lon.size()) - 1;  // N: the last rank
    if (n < 1) return lon;
    const std::vector<int> body = sorted_ranks(lon);
    std::vector<double> q(lon.size());
    for (size_t r = 0; r < q.size(); ++r) q[r] = lon[size_t(body[r])];

    bool in_cluster = false;
    int start = 0;
    double old_pos = 0, new_pos = 0;
    for (int k = 0; k < n; ++k) {
        // q[k] may already have been pushed, so one push can draw the next rank into the same
        // cluster.
        const double d = q[size_t(k + 1)] - q[size_t(k)];
        if (d < min_sep) {
            old_pos = q[size_t(k + 1)];
            q[size_t(k + 1)] = reduce_360(q[size_t(k)] + min_sep + 0.1);
            new_pos = q[size_t(k + 1)];
            if (!in_cluster) start = k;
            in_cluster = true;
        } else if (in_cluster) {
            in_cluster = false;
            const double s0 = q[size_t(start)];
            // Longitudes 10, 12, 30 with min_sep 4: 12 is pushed to 14.1, the middle goes from 11
            // to 12.05, and both members move back by 1.05 to 8.95 and 13.05. Measuring from the
            // first member keeps the middle right when a cluster crosses 0.
            const double m_new = reduce_360(s0 + 0.5 * reduce_360(new_pos - s0));
            const double m_old = reduce_360(s0 + 0.5 * reduce_360(old_pos - s0));
            for (int i = start; i <= k; ++i) q[size_t(i)] = reduce_360(q[size_t(i)] - (m_new - m_old));
        }
    }
    std::vector<double> display(lon.size());
    for (size_t r = 0; r < q.size(); ++r) display[size_t(body[r])] = q[r];
    return display;
}

std::vector<int> ring_levels(const std::vector<double>& display) {
    const int n = int(display.size()) - 1;
    std::vector<int> level_of(display.size(), 0);
    if (n < 1) return level_of;
    // Sorted afresh, because spreading can carry a body past 0 degrees and change its rank.
    const std::vector<int> body = sorted_ranks(display);
    std::vector<int> level(display.size(), 0);
    bool alternating = false;
    // Display longitudes 10, 15, 20, 40 give the levels -1, 1, -1, 0: a body with no close
    // neighbour stays at 0.
    for (int k = 0; k < n; ++k) {
        const double gap =
            reduce_360(display[size_t(body[size_t(k + 1)])] - display[size_t(body[size_t(k)])]);
        if (gap >= 8) {
            alternating = false;
        } else if (alternating) {
            level[size_t(k)] = -level[size_t(k - 1)];
            level[size_t(k + 1)] = -level[size_t(k)];
        } else {
            level[size_t(k)] = -1;
            level[size_t(k + 1)] = 1;
            alternating = true;
        }
    }
    // The first and the last rank meet across 0 degrees: they must not stand
    // on the same ring there.
    if (level[0] * level[size_t(n)] == 1)
        for (int r = 0; r <= n - 1 && level[size_t(r)] != 0; ++r) level[size_t(r)] = -level[size_t(r)];
    for (size_t r = 0; r < level.size(); ++r) level_of[size_t(body[r])] = level[r];
    return level_of;
}

std::vector<AgeStroke> age_point_strokes(const double cusp[13], int age, int* mark_house,
                                         int* mark_division) {
    std::vector<AgeStroke> strokes;
    int counter = 0;
    if (mark_house) *mark_house = 0;
    if (mark_division) *mark_division = 0;
    for (int i = 1; i <= 12; ++i) {
        const int next = i == 12 ? 1 : i + 1;
        // The reduction keeps the span positive for a house that contains 0 degrees.
        const double span = reduce_2pi(cusp[next] - cusp[i]);
        double r1 = 8.54, r2 = 8.72;
        for (int m = 1; m <= 6; ++m) {
            const double angle = cusp[i] + m * span / 6;
            // Age 9 is reached in house 2 at division 3, so strokes 3, 4 and 5 there are long; the
            // radii start afresh with the next house.
            ++counter;
            if (counter == age && age <= 72) {
                r1 = 8.50;
                r2 = 8.78;
                if (mark_house) *mark_house = i;
                if (mark_division) *mark_division = m;
            }
            // Division 6 falls on the next cusp: it counts as a year and can be the mark, but gets
            // no stroke.
            if (m < 6) strokes.push_back({i, m, angle, r1, r2});
        }
    }
    return strokes;
}

}  // namespace orbi::gfx
