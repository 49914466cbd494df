#pragma once
// The turtle drawing-string language of the graphics page.
//
// A drawing string is a sequence of commands; blanks between them are
// ignored; a number is an optionally signed decimal integer. The pen is kept
// in pixels of the page, x to the right and y downward, whatever the window.
//   U n, D n, L n, R n   draw n units up, down, left, right
//   M x,y                with a sign on x: relative by (x, y) units ("M+0,-8");
//                        without: to the absolute pixel (x, y) ("M32,184")
//   B                    the next movement moves without drawing ("BM32,322")
//   C n                  colour n for the lines that follow
//   S n                  one unit of U, D, L, R and of a relative M is n/4 pixels
//   TA n                 later U, D, L, R and relative M are turned n degrees
//                        counter-clockwise on the page (0: normal orientation)
// A number may be given as "=" and a variable name ended by ";" ("TA=turn;"),
// whose value is looked up when the string is interpreted, or as "=" and a
// decimal number with a fraction ("TA=37.5"). Absolute moves are neither
// scaled nor rotated; relative moves are scaled first, then rotated.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

class GraphicsPage;

struct DrawState {
    double x = 0, y = 0;  // the pen, in pixels
    int colour = -1;      // -1: the page's foreground
    double scale = 4;     // S: four is one pixel per unit
    double angle = 0;     // TA, degrees
    bool operator==(const DrawState&) const = default;
};

// One drawn line, from (x1, y1) to (x2, y2) in pixels.
struct DrawSegment {
    double x1, y1, x2, y2;
    int colour;
};

struct DrawResult {
    std::vector<DrawSegment> segments;
    DrawState end;
    // False when the string held something that is no command (or a variable
    // not given); what could be read was still interpreted.
    bool ok = true;
};

using DrawVariables = std::map<std::string, double, std::less<>>;

// Interprets the drawing string from `start`; no page is touched.
DrawResult interpret_drawing_string(std::string_view text, const DrawState& start,
                                    const DrawVariables& vars = {});

// Interprets the string from `pen` and draws its segments on the page, each
// end rounded to the nearest pixel; `pen` becomes the end state.
DrawResult draw_string(GraphicsPage& page, std::string_view text, DrawState& pen,
                       const DrawVariables& vars = {});

}  // namespace orbi
