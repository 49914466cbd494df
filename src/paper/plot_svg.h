#pragma once
// A plot file drawn as the pen plotter would draw it, into an SVG picture, so
// that a user without a plotter still gets every plot as a vector drawing.
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

struct PlotPicture {
    std::string svg;                           // the whole SVG document
    std::vector<std::string> problems;         // what could not be read, each with its byte offset
    int skipped = 0;                           // instructions this program never writes, passed over
    bool sheet_ended = false;                  // "DF" was read: the sheet's end, as every plot ends
    int labels = 0, strokes = 0, circles = 0;  // what was drawn, for a summary
};

// Reads the plotter instructions of a plot file (IN IP SC IW RO PS SP PU PD PA
// PR LT CI SR SI DI CP LB DT UC DF CS CA) and draws them: pen strokes in the
// colour of their pen, circles, dashed lines, labels in the character set
// chosen, user-defined characters. The picture is turned so that most labels
// read from left to right. A damaged or cut file gives the drawing up to the
// damage and a problem line; it never throws.
PlotPicture plot_to_svg(std::string_view plot);

}  // namespace orbi
