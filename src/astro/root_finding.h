#pragma once
// The searches for moments: a sign change of a function of time refined
// from a guess by a fixed number of steps, the extremum of a function near a
// guess, and the difference of two longitudes across 0/360. Pure, no heap:
// the function is whatever the caller passes.
#include <cmath>

#include "astro/angles.h"

namespace orbi::astro {

// Evaluations of the root refinement and rounds of the extremum search:
// enough to take a guess from the samples to a small fraction of a second of
// time (a Newton step and a secant step), and a turn to well under a minute.
constexpr int ROOT_STEPS = 2;
constexpr int EXTREMUM_ROUNDS = 3;

// Given:    a, b  longitudes, degrees (any turn)
// Returns:  a - b brought into [-180, 180)
inline double wrapped_difference(double a, double b) {
    const double d = reduce_360(a - b + 180) - 180;
    return d >= 180 ? d - 360 : d;
}

// The root of f between a and b, where f(a) and f(b) differ in sign, from a
// guess: f at the guess, a Newton step with the guessed slope, then secant
// steps, ROOT_STEPS evaluations in all. The bracket is narrowed by every
// value; a step that would leave it, or divide by nothing, goes to its middle.
// Given:    f       function of time
//           a, fa   one end of the bracket and f there
//           b, fb   the other end and f there
//           guess   a moment inside the bracket
//           slope   f' near the guess (0 when unknown: the chord is used)
// Returns:  the root's moment after the last step
template <class F>
double find_root(F&& f, double a, double fa, double b, double fb, double guess, double slope) {
    if (fa == 0) return a;
    if (fb == 0) return b;
    const auto inside = [&](double x) { return x > std::fmin(a, b) && x < std::fmax(a, b); };
    double x = inside(guess) ? guess : 0.5 * (a + b);
    double previous = 0, f_previous = 0;
    for (int step = 0; step < ROOT_STEPS; ++step) {
        const double fx = f(x);
        if (fx == 0) return x;
        if ((fx < 0) == (fa < 0))
            a = x, fa = fx;
        else
            b = x, fb = fx;
        double next;
        if (step == 0) {
            const double m = slope != 0 && std::isfinite(slope) ? slope : (fb - fa) / (b - a);
            next = x - fx / m;
        } else {
            // Equal values: the root is found to the last digit.
            next = fx != f_previous ? x - fx * (x - previous) / (fx - f_previous) : x;
        }
        // The evaluated point is an end of the bracket now: a step that stays
        // on it has converged, one that leaves the bracket goes to its middle.
        if (next != x && !inside(next)) next = 0.5 * (a + b);
        previous = x, f_previous = fx;
        x = next;
    }
    return x;
}

// The extremum of f near a guess: the vertex of the parabola through f at
// the guess and `width` either side of it, EXTREMUM_ROUNDS times, each round
// about the vertex before with an eighth of the width; the last vertex's
// value is the parabola's.
// Given:    f      function of time, smooth near its extremum
//           guess  a moment near the extremum
//           width  about the uncertainty of the guess (> 0)
// Returns:  the moment of the extremum, and f there in value
template <class F>
double find_extremum(F&& f, double guess, double width, double& value) {
    double x = guess, fx = f(x), w = width;
    for (int round = 0; round < EXTREMUM_ROUNDS; ++round) {
        const double before = f(x - w), after = f(x + w);
        const double curvature = before - 2 * fx + after;
        // A flat or straight stretch has no vertex: the middle stands.
        double shift = 0;
        if (curvature != 0 && std::isfinite(curvature))
            shift = std::fmax(-1.0, std::fmin(1.0, 0.5 * (before - after) / curvature));
        x += shift * w;
        if (round + 1 < EXTREMUM_ROUNDS) {
            fx = f(x);
        } else if (shift > -1 && shift < 1) {
            fx -= 0.125 * (before - after) * (before - after) / curvature;
        } else {
            fx = shift < 0 ? before : after;
        }
        w /= 8;
    }
    value = fx;
    return x;
}

}  // namespace orbi::astro
