#pragma once
// The house horoscope's places of a chart as the listings need them: every
// house stretched to 30 degrees, the ascendant at 0.
#include "state/chart_state.h"

namespace orbi {

struct HouseFrame {
    double pos[13]{};        // bodies 0-12, degrees [0, 360)
    double sign_cusp[13]{};  // entries 1-12: the sign points (sign beginnings + offset)
};

// The places of slot `slot`'s bodies and of its sign points 30(k - 1) + offset
// (offset 0, or 12 for the twelfth degree of every sign) in the house horoscope.
HouseFrame house_frame(const ChartState& st, int slot, double offset);

}  // namespace orbi
