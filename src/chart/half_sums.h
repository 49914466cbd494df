#pragma once
// The half-sum (midpoint) of two longitudes.

namespace orbi {

// The midpoint of two longitudes (degrees) on the shorter arc; two points
// exactly opposite keep their plain mean.
double half_sum(double a, double b);

}  // namespace orbi
