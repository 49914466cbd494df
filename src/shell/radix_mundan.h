#pragma once
// The radix-mundan chart: every body and every sign beginning at its
// proportional place between the house cusps of the semi-arc system, 30
// degrees a house, the ascendant at 0 and the midheaven at 270.
#include "state/session.h"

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

// Operation 17 on slot 0: the page of the mundane positions of bodies and sign
// beginnings, then the chart itself, which the task menu shows as operation 1.
// A point without a semi-arc is marked on the page and keeps its ecliptic
// longitude in the chart.
void radix_mundan(Session& s);

}  // namespace orbi
