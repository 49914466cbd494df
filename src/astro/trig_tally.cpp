/*
 * Keeps the switch and counter shared by the inline trig wrappers.
 */
#include "astro/trig_tally.h"

namespace orbi::astro {

namespace counted {
bool tally_on = false;
std::uint64_t tally_calls = 0;
}  // namespace counted

void start_trig_tally(bool on) {
    counted::tally_on = on;
    // Stopping clears it too, so read the tally first.
    counted::tally_calls = 0;
}

std::uint64_t trig_tally() { return counted::tally_calls; }

}  // namespace orbi::astro
