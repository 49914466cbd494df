#include "astro/calendar.h"

namespace orbi::astro {

// Placeholders until the calendar lands.
double day_number(int, int, int) { return 0; }
int weekday_index(double) { return 0; }

}  // namespace orbi::astro
