#pragma once
// The chart wheel of the current operation: the zodiac ring, the house
// cusps, the bodies of one or two charts and their aspects, and the header
// texts. On the screen it ends with the print question, back in text mode.
#include <string>

#include "graphics/plotter_out.h"
#include "state/session.h"

namespace orbi {

// Draws the wheel of slot 0 (and slot 1 for the comparisons). With
// `to_plotter` 1 it draws through `plotter`; without one nothing is drawn.
void draw_wheel(Session& s, gfx::PlotterOut* plotter = nullptr);

// The wheel of the page as the plotter draws it, as an SVG picture: turned
// as the page is, every part of it, whatever plotter is configured (or none),
// and no plot file written. draw_wheel keeps it beside the page as PAGE.svg.
std::string wheel_svg(Session& s);

namespace gfx {
struct Canvas;
// The wheel drawn onto a canvas that is already set up (page or plotter);
// for tests and benchmarks. Ends before the header texts' print question.
void draw_wheel_on(Session& s, Canvas& c, int device);
}  // namespace gfx

}  // namespace orbi
