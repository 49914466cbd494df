#pragma once
// Return charts: the moment the Sun (solar return, septar chart) or the Moon
// (lunar return) comes back to its radix longitude, found by a backward search
// from a starting moment, and the chart of that moment at the reference place.
#include "state/chart_state.h"

namespace orbi {

// What a return operation searches for.
struct ReturnKind {
    const char* title;
    int body;
    double period;  // days
    const char* eph_mode;
    bool birthday_start;  // the starting date is the birthday in the current year
};

// The kind of operation op: 14 solar, 15 lunar, 16 septar.
const ReturnKind& return_kind(int op);

// The search stops after this many steps. Convergence needs fewer than a dozen
// from any start; the bound only keeps a longitude that never settles (an
// ephemeris far outside its range) from holding the program.
constexpr int RETURN_STEP_LIMIT = 100;

struct ReturnSearch {
    int steps = 0;       // corrections taken after the first step
    bool found = false;  // the remaining difference came within 0.000001 degrees
};

// The search itself, on slot 0 in the state's eph_mode (the caller sets "s" or "l").
// Given:    jd          the starting moment (st.jd), universal time
//           body        0 Sun, 1 Moon
//           period      days of one return of the body
//           target      the radix longitude, degrees
//           lead_days   days the first position is taken after jd (t_cent only)
//           step_limit  the most corrections taken
// Leaves:   jd and t_cent (without ΔT) at the found moment, body_lon[body][0]
//           at the body's place then; nothing is allocated.
ReturnSearch search_return(ChartState& st, int body, double period, double target, double lead_days,
                           int step_limit = RETURN_STEP_LIMIT);

// The search and the return chart of operation op once the reference data are
// entered: the septar year, the starting moment of data set 2, the search in
// the operation's eph_mode and, when it ends, the chart of the found moment at
// the reference place in slot 0 with data set 2 holding that moment. eph_mode
// is "n" again afterwards either way. No screen, no keys.
ReturnSearch cast_return(ChartState& st, int op, double target, int step_limit = RETURN_STEP_LIMIT);

}  // namespace orbi
