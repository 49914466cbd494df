#pragma once
// The device-flagged drawing primitives the chart drawings call: device 0
// draws on the graphics page, device 1 hands the same geometry to the
// plotter. Positions are window units of the wheel (or of the quadrant's
// window); radii are given already multiplied by the chart scale.
#include <cstdint>
#include <string_view>

#include "graphics/glyphs.h"
#include "graphics/plotter_out.h"
#include "graphics/wheel_geometry.h"
#include "platform/graphics/drawing_string.h"
#include "platform/graphics/page.h"
#include "state/session.h"

namespace orbi::gfx {

struct Canvas {
    Session* session = nullptr;  // the console writes the page's text grid
    WheelFrame frame;
    GraphicsPage* page = nullptr;   // device 0
    PlotterOut* plotter = nullptr;  // device 1
    int card = 3;                   // colours show on card 3 only
    DrawState pen;                  // the pen of drawing strings
};

// polar_point of the canvas's frame.
Point polar_point(const Canvas& c, double a, double r);
// A line from polar_point(a1, r1) to polar_point(a2, r2).
void segment(Canvas& c, double a1, double a2, double r1, double r2, int32_t style, int device);
// With keep_down the plotter's pen stays down for the next piece of a path.
void line(Canvas& c, double x1, double y1, double x2, double y2, int32_t style, int device,
          bool keep_down = false);
void dot(Canvas& c, double a, double r, int device);
// Sets the colour of what follows; on the screen only a 16-colour page shows it.
void set_pen(Canvas& c, int colour, int device);
// The colour of the texts on a 16-colour page (the wheel's header, its print
// question): blue, which reads on the configured page colour.
constexpr int PAGE_TEXT_COLOUR = 1;
// Text at a text row and column.
void label(Canvas& c, int row, int col, int device, std::string_view text);

// --- screen only ------------------------------------------------------------
// A pixel at a window point in the current colour.
void set_pixel(Canvas& c, Point p);
// A circle of horizontal radius r about the centre, with the frame's aspect.
void circle(Canvas& c, double r);
// The glyph of body b put with its top-left pixel at the anchor less
// (0.3 w, 0.25 h); the retrograde mark at the anchor plus (0.9 w, -0.25 h).
void put_glyph(Canvas& c, const GlyphTable& t, int b, Point anchor);
void put_retro(Canvas& c, const GlyphTable& t, Point anchor);
// A screen label: the text printed at row 1, column 1 of the text grid in the
// current colour, `columns` text columns of it copied to the window point.
void copy_label(Canvas& c, std::string_view text, int columns, Point at);
// Row 1, column 1 overwritten with two blanks in colour 1 after a group of labels.
void clear_label_row(Canvas& c);
// A drawing string run on the page from the pen's current position.
void draw(Canvas& c, std::string_view drawing, const DrawVariables& vars = {});
// Puts an image so that its set pixels replace the page's and its clear
// pixels leave the page as it is.
void put_over(GraphicsPage& page, double x, double y, const ImageRecord& image);

}  // namespace orbi::gfx
