#pragma once
// The place of a point in the houses of the radix-mundane chart, by its
// semi-arc.

namespace orbi {

// The mundane position of a point.
// Given:    alpha, delta    right ascension and declination, degrees
//           lower_meridian  right ascension of the lower meridian (RAMC + 180), degrees
//           geo_lat         geographic latitude, radians
// Returns:  defined false for a point without a semi-arc (it never rises or
//           never sets: |tan geo_lat * tan delta| >= 1); otherwise m in
//           [0, 360): 0 ascendant, 90 lower meridian, 180 descendant, 270 midheaven.
struct MundanePosition {
    bool defined = false;
    double m = 0;
};

MundanePosition mundane_position(double alpha, double delta, double lower_meridian, double geo_lat);

}  // namespace orbi
