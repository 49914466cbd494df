#pragma once
// The dynamic quadrant's layout: each body's position within the houses
// (30 degrees a house, the ascendant at 0) and its place in the four rows.
// Pure functions.
#include <array>

#include "graphics/wheel_geometry.h"

namespace orbi::gfx {

// The golden section of a house: (1 - golden) x 30, 11.459 degrees.
constexpr double G30 = (1 - GOLDEN) * 30;

// House position of a longitude (degrees) between the cusps (degrees, entries 1-12).
double quadrant_house_position(double lon, const std::array<double, 13>& cusp_deg);

// Where a house position stands: quadrant q (1-4), whose row lies at window
// height 3 - q (quadrant 1 lowest), and column x (window units of 1-80).
struct QuadrantPlace {
    int quadrant = 1;
    double x = 5;
};
QuadrantPlace quadrant_place(double house_pos);

// Column of a point n degrees along a row (the scales and zone lines).
double quadrant_column(double degrees);

}  // namespace orbi::gfx
