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

// Sets all entries of aspect_kind and aspect_class to 0.
void clear_aspects(ChartState& st);

// Fills the aspect matrices for slot s (0: the pairs of slot 0, each once;
// 1: all pairs between slot 0 and slot 1, with the orbs of the second chart
// reduced to config entry 3 percent). Does not clear the matrices first. While
// it runs, body 11 stands for the ascendant; body_lon[11] is restored afterwards.
void compute_aspects(ChartState& st, int s);

}  // namespace orbi
