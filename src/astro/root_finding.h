#pragma once
// The searches for moments: a sign change of a function of time refined by
// a fixed number of steps, the extremum of a function between three samples,
// and the difference of two longitudes across 0/360. Pure, no heap: the
// function is whatever the caller passes.
#include <cmath>

#include "astro/angles.h"

namespace orbi::astro {

// Evaluations of the root refinement, and steps of the extremum search:
// enough to take a guess from the samples to a small fraction of a second of
// time, and a bracket of weeks to a few seconds.
constexpr int ROOT_STEPS = 3;
constexpr int EXTREMUM_STEPS = 30;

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
        if ((fx < 0) == (fa < 0)) a = x, fa = fx;
        else b = x, fb = fx;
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

// The extremum of f inside (a, c) where f(b) lies beyond both f(a) and f(c)
// (a maximum or a minimum): golden-section steps, EXTREMUM_STEPS of them.
// Given:    f          function of time
//           a, b, c    a < b < c
//           fb         f(b)
//           maximum    true when f(b) is above f(a) and f(c)
// Returns:  the moment of the extremum
template <class F>
double find_extremum(F&& f, double a, double b, double c, double fb, bool maximum) {
    const double golden = 0.3819660112501051;  // 2 - the golden ratio
    const double sign = maximum ? 1 : -1;
    fb *= sign;
    for (int step = 0; step < EXTREMUM_STEPS; ++step) {
        // The new point goes into the larger of the two parts.
        const bool right = c - b > b - a;
        const double x = right ? b + golden * (c - b) : b - golden * (b - a);
        const double fx = sign * f(x);
        if (fx > fb) {
            if (right) a = b; else c = b;
            b = x, fb = fx;
        } else {
            if (right) c = x; else a = x;
        }
    }
    return b;
}

}  // namespace orbi::astro
