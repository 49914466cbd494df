#pragma once
// The dynamic quadrant's layout: each body's position within the houses
// (30 degrees a house, the ascendant at 0) and its place in the four rows.
// Pure functions.
#include <array>

namespace orbi::gfx {

constexpr double QUADRANT_GOLDEN = 0.6180339887498949;  // 2 / (sqrt 5 + 1)
constexpr double G30 = (1 - QUADRANT_GOLDEN) * 30;      // 11.459 degrees

// House position of a longitude (degrees) between the cusps (degrees, entries 1-12).
double quadrant_house_position(double lon, const std::array<double, 13>& cusp_deg);

// Where a house position stands: quadrant row q (1-4, from the top of the
// page's window, y = 3 - q) and column x (1-80 window units).
struct QuadrantPlace {
    int quadrant = 1;
    double x = 5;
};
QuadrantPlace quadrant_place(double house_pos);

// Column of a point n degrees along a row (the scales and zone lines).
double quadrant_column(double degrees);

}  // namespace orbi::gfx
