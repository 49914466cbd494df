#include "astro/house_places.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi::astro {

namespace {

// House numbers wrap: 13 is house 1, 0 is house 12.
int next_house(int h) { return h == 12 ? 1 : h + 1; }
int previous_house(int h) { return h == 1 ? 12 : h - 1; }

}  // namespace

HousePlaces house_places(const double cusp_in[13], const double lon_in[13], double offset) {
    // A value that is not finite counts as 0, so no place is ever undefined.
    double cusp[13]{}, lon[13]{};
    for (int k = 1; k <= 12; ++k) cusp[k] = std::isfinite(cusp_in[k]) ? cusp_in[k] : 0.0;
    for (int b = 0; b < 13; ++b) lon[b] = std::isfinite(lon_in[b]) ? lon_in[b] : 0.0;
    auto width_of = [&](int h) { return reduce_360(cusp[next_house(h)] - cusp[h]); };
    auto place = [&](int h, double x, double width) {
        return width > 0 ? reduce_360(30 * (h - 1 + x / width)) : reduce_360(30.0 * (h - 1));
    };

    // The house whose span holds 0 degrees Aries, unless the cusps never decrease.
    int w = 1;
    while (w < 12 && cusp[w + 1] > cusp[w]) ++w;

    HousePlaces r;
    int h = w;
    for (int k = 1; k <= 12; ++k) {
        const double point = 30.0 * (k - 1) + offset;
        double x = reduce_360(point - cusp[h]);
        double width = width_of(h);
        for (int moves = 0; x >= width && moves < 12; ++moves) {
            h = next_house(h);
            x = reduce_360(point - cusp[h]);
            width = width_of(h);
        }
        r.sign_point[k] = place(h, x, width);
    }
    for (int b = 0; b < 13; ++b) {
        h = w;
        for (int m = 0; m < 12 && lon[b] < cusp[h]; ++m) h = previous_house(h);
        r.body[b] = place(h, reduce_360(lon[b] - cusp[h]), width_of(h));
    }
    return r;
}

}  // namespace orbi::astro
