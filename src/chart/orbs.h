#pragma once
// Aspects between the bodies of one chart, or between the working chart (slot 0)
// and a second chart: kind (the multiple of 30 degrees) and strength class.
#include "state/chart_state.h"

namespace orbi {

// Kind 1 conjunction, 2 semi-sextile, 3 sextile, 4 square, 5 trine, 6 quincunx,
// 7 opposition; the orb-table column of each kind.
constexpr int ORB_COLUMN[8] = {-1, 0, 6, 4, 3, 2, 5, 1};

// Strength class of a deviation from the exact angle.
// Given:    deviation  degrees, 0 ... 15
//           larger, smaller  the two orbs, degrees, already scaled
//           row_larger  the first body's unscaled table orb is the greater one
// Returns:  0 (no aspect) or the class 2 ... 7; "within" includes the bound.
int aspect_class_of(double deviation, double larger, double smaller, bool row_larger);

// How far an aspect stands from exactness: the separation of the two longitudes
// (folded into 0 ... 180 degrees) minus the exact angle of the kind, 30 x (kind - 1).
// Given:    lon_i, lon_j  longitudes, degrees
//           kind          1-7
// Returns:  degrees, negative while the separation is narrower than exact
double aspect_orb(double lon_i, double lon_j, int kind);

// Whether an aspect is applying: the separation moves towards exactness, so
// that the orb's size shrinks.
// Given:    lon_i, lon_j        longitudes, degrees
//           motion_i, motion_j  daily motions in longitude, degrees per day
//           kind                1-7
// Returns:  true while |orb| decreases (false when exact or standing still)
bool aspect_applying(double lon_i, double lon_j, double motion_i, double motion_j, int kind);

// Sets all entries of aspect_kind and aspect_class to 0.
void clear_aspects(ChartState& st);

// Fills the aspect matrices for slot s (0: the pairs of slot 0, each once;
// 1: all pairs between slot 0 and slot 1, with the orbs of the second chart
// reduced to config entry 3 percent). Does not clear the matrices first. While
// it runs, body 11 stands for the ascendant; body_lon[11] is restored afterwards.
void compute_aspects(ChartState& st, int s);

}  // namespace orbi
