#pragma once
// How an aspect is drawn across the wheel: its colour and the styles of its
// two halves, the gap an opposition leaves round the inner circle, the
// tapered band of the strong aspects and the fan of a conjunction. Pure
// functions that give the strokes in window units.
#include <cstdint>
#include <vector>

#include "graphics/wheel_geometry.h"

namespace orbi::gfx {

constexpr int32_t SOLID = -1;
constexpr int32_t DASHED = -3856;  // low 16 bits F0F0: four pixels on, four off

struct Stroke {
    Point a, b;
    int32_t style = SOLID;
};

// Colour of an aspect kind 1-7.
int aspect_colour(int kind);

// Styles of the two halves by class; a class outside 2-7 keeps `previous`.
struct HalfStyles {
    int32_t first = SOLID, second = SOLID;
};
HalfStyles half_styles(int aspect_class, HalfStyles previous);

// The pieces of an aspect line P1-P2. An opposition whose line passes inside
// the inner circle (radius `inner`) is two pieces from each end that stop at
// the circle; c stretches the vertical distance (1.03 on the screen, 1 on the
// plotter). Otherwise a class 5-7 aspect is one solid line and a class 2-4
// aspect two halves meeting in the middle.
std::vector<Stroke> aspect_pieces(Point p1, Point p2, int kind, int aspect_class, HalfStyles styles,
                                  double inner, double c);

// The band of lines that thickens a class 6 or 7 aspect: parallel pieces on
// both sides (d 0.02 or 0.035), each joined into one pen path with the
// previous piece. `steps` are the parallels drawn: 1-5 on the screen, 1, 3, 5
// on the plotter. k is the vertical correction.
std::vector<Stroke> thickening(Point p1, Point p2, int kind, double d, double k, double inner, double c,
                               const std::vector<int>& steps);

// The conjunction fan: chords between the two angles (radians) at radii
// growing to `outer`, t from 0 in steps of `step` up to the class's depth;
// class 3 opens a wedge from a1, class 4 from a2. Returns pairs of
// (angle1, angle2) with the chord's radius.
struct Chord {
    double a1 = 0, a2 = 0, r = 0;
};
std::vector<Chord> conjunction_fan(double a1, double a2, double delta, int aspect_class, double outer,
                                   double step);
// Depth of the fan by class.
double fan_depth(int aspect_class);

}  // namespace orbi::gfx
