#pragma once
// A tally of the trigonometric calls (sin, cos, tan, atan, atan2) made by the
// position routines, for the benchmark. Off unless switched on; the routines
// give the same results either way.
#include <cstdint>

namespace orbi::astro {

// Given:    on  true to count from now on, false to stop counting
// Returns:  nothing; the tally is set to zero
void start_trig_tally(bool on);

// Returns:  the number of trigonometric calls counted since start_trig_tally(true)
std::uint64_t trig_tally();

}  // namespace orbi::astro
