#pragma once
// Main-menu operation 20: the biorhythm curves of a person who has been
// entered, on the screen or on the printer.
#include "state/session.h"

namespace orbi {

// Runs the biorhythm dialog for data set `slot` (the main menu's current slot
// number) and returns when the user ends it (Enter in a menu, "e" in a dialog).
// A birth date in the data set that no calendar holds (year 0, 29 February
// of a common year) is reported on the start screen and the operation ends.
void biorhythms(Session& s, int slot);

}  // namespace orbi
