#pragma once
// "orbimeter plot2svg": a plot file the program wrote, as an SVG picture.

namespace orbi {

// The command "orbimeter plot2svg FILE.HP [OUT.svg]": OUT defaults to FILE
// with the extension .svg. Returns the exit status: 0 when the file was read
// whole, 1 when it could not be read or written, was damaged or stops before
// the end of its sheet (a message on standard error; a damaged file still
// gives the picture up to the damage).
int run_plot2svg(int argc, char** argv);

}  // namespace orbi
