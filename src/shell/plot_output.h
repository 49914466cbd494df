#pragma once
// The plot file around a wheel drawn for the plotter: the start of a plot,
// writing the sheet, and what happens to the finished file (kept as NAVOx.HP,
// handed to the plotter, or drawn as a picture where no plotter is set up).
#include <string>

#include "graphics/hpgl_plot.h"
#include "state/session.h"

namespace orbi {

// The plotter of the configuration and its sheet. With no plotter configured
// (entry 6 "0") or a type the program does not know, says so, waits for a key
// and returns false: nothing is drawn and no file is written. Otherwise shows
// "Bitte etwas Geduld!" and returns true.
bool plot_start(Session& s, gfx::PlotterConfig& pc, gfx::Sheet& sheet);

// Writes a wheel's text into the plot file: a new NAVO.HP for a single wheel;
// the wheels of a tripel plot go into a sheet beside it that becomes NAVO.HP
// with the last wheel. False, after a message on row 25 that waits for a key,
// when it cannot be written (NAVO.HP then stays as it was).
bool write_plot(Session& s, const gfx::PlotFile& plot, int operation);
// Removes the sheet of a tripel plot that ended before its last wheel.
void discard_tripel_sheet(Session& s);

// The finished sheet: the output choice, then the file kept under its new
// name, or handed to the plotter at once. Where no plotter is set up
// (ORBIMETER_PLOTTER) the plot is also drawn as an SVG picture beside the
// file, and the screen says where.
void plot_output(Session& s, const gfx::PlotFile& plot);

// The wheel of the current `operation` written into the plot file: the set-up,
// the wheel, the file written or appended to; where the wheel ends the sheet,
// the output choice. False when nothing could be plotted (no plotter, or the
// file could not be written), so that a tripel plot stops there.
bool plot_wheel(Session& s);

// "Вы хотите эту графику ...": returns the kept file's name ("NAVO7.HP",
// "PINPLOT/NAVO7.HP"), or "p" for output now (after the device is ready).
std::string plot_output_choice(Session& s, const gfx::PlotFile& plot);

// Makes sure the device can take the plot: the printer confirmed, or the
// sheet to insert named and confirmed.
void device_ready_dialog(Session& s, const gfx::PlotFile& plot);

}  // namespace orbi
