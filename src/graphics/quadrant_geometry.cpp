#include "graphics/quadrant_geometry.h"

#include "astro/angles.h"

namespace orbi::gfx {

using astro::INT;
using astro::reduce_360;

namespace {
int wrap_house(int h) { return h > 12 ? h - 12 : h < 1 ? h + 12 : h; }
}  // namespace

double quadrant_house_position(double lon, const std::array<double, 13>& cusp) {
    // The house whose span holds 0 degrees: where the cusps stop rising.
    int w = 1;
    while (w < 12 && cusp[size_t(wrap_house(w + 1))] > cusp[size_t(w)]) ++w;
    int h = w;
    for (int tries = 0; tries < 12 && lon < cusp[size_t(h)]; ++tries) h = wrap_house(h - 1);
    const int next = wrap_house(h + 1);
    const double d = reduce_360(lon - cusp[size_t(h)]);
    const double span = reduce_360(cusp[size_t(next)] - cusp[size_t(h)]);
    // Two cusps on one point leave the house no width: its bodies stand at its beginning.
    const double part = span > 0 ? d / span : 0;
    return reduce_360((part + (h - 1)) * 30);
}

QuadrantPlace quadrant_place(double house_pos) {
    const double p = reduce_360(house_pos + 30 + G30);
    const double v = p - INT(p / 90) * 90;
    return {int(INT(p / 90)) + 1, v * 71 / 90 + 5};
}

double quadrant_column(double degrees) { return degrees * 71 / 90 + 5; }

}  // namespace orbi::gfx
