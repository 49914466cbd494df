#pragma once
// The dynamic quadrant: the houses of the working chart unrolled into four
// rows, one per quadrant, each body's glyph placed along its row by its
// position within the houses, the zone lines and under it the grid of the
// twelve zones' characters. Screen only.
#include "state/session.h"

namespace orbi {

// Draws the page, waits for a key and returns in text mode with the text colours.
void draw_dynamic_quadrant(Session& s);

}  // namespace orbi
