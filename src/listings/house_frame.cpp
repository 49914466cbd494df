#include "listings/house_frame.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi {

namespace {

int wrap_house(int h) { return h < 1 ? h + 12 : h > 12 ? h - 12 : h; }

double finite(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

HouseFrame house_frame(const ChartState& st, int slot, double offset) {
    double cusp[13];
    for (int i = 1; i <= 12; ++i) cusp[i] = finite(st.house_cusp[i][slot] * st.DEG_PER_RAD);
    // The house whose span holds 0 degrees Aries, unless the cusps never decrease.
    int w = 1;
    while (w < 12 && cusp[wrap_house(w + 1)] > cusp[w]) ++w;
    auto width_of = [&](int h) { return astro::reduce_360(cusp[wrap_house(h + 1)] - cusp[h]); };
    auto place = [&](int h, double x, double width) {
        // A house of no width puts everything on its cusp.
        const double f = width > 0 ? x / width : 0.0;
        return astro::reduce_360(30 * (h - 1 + f));
    };

    HouseFrame r;
    int h = w;
    for (int k = 1; k <= 12; ++k) {
        double x = astro::reduce_360(30.0 * (k - 1) + offset - cusp[h]);
        double width = width_of(h);
        // At most once round the circle, so cusps of no width cannot hold it.
        for (int step = 0; step < 12 && x >= width; ++step) {
            h = wrap_house(h + 1);
            x = astro::reduce_360(30.0 * (k - 1) + offset - cusp[h]);
            width = width_of(h);
        }
        r.sign_cusp[k] = place(h, x, width);
    }
    for (int b = 0; b < BODIES; ++b) {
        const double lon = finite(st.body_lon[b][slot]);
        int c = w, m = 0;
        while (m < 12 && lon < cusp[c]) {
            ++m;
            c = wrap_house(c - 1);
        }
        const double x = astro::reduce_360(lon - cusp[c]);
        r.pos[b] = place(c, x, width_of(c));
    }
    return r;
}

}  // namespace orbi
