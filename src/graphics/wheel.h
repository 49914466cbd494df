#pragma once
// The chart wheel of the current operation: the zodiac ring, the house
// cusps, the bodies of one or two charts and their aspects, and the header
// texts. On the screen it ends with the print question, back in text mode.
#include "graphics/plotter_out.h"
#include "state/session.h"

namespace orbi {

// Draws the wheel of slot 0 (and slot 1 for the comparisons). With
// `to_plotter` 1 it draws through `plotter`; without one nothing is drawn.
void draw_wheel(Session& s, gfx::PlotterOut* plotter = nullptr);

namespace gfx {
struct Canvas;
// The wheel drawn onto a canvas that is already set up (page or plotter);
// for tests and benchmarks. Ends before the header texts' print question.
void draw_wheel_on(Session& s, Canvas& c, int device);
}  // namespace gfx

}  // namespace orbi
