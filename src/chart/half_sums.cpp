/*
 * Averages two longitudes and turns the mean onto the shorter arc: 350 and 20 give 185, so 5.
 */
#include "chart/half_sums.h"

#include <cmath>

namespace orbi {

double half_sum(double a, double b) {
    double m = (a + b) / 2;
    if (std::fabs(a - b) > 180) m = m < 180 ? m + 180 : m - 180;
    return m;
}

}  // namespace orbi
