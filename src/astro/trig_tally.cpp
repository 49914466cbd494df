#include "astro/trig_tally.h"

namespace orbi::astro {

void start_trig_tally(bool) {}
std::uint64_t trig_tally() { return 0; }

}  // namespace orbi::astro
