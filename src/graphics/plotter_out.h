#pragma once
// What the chart drawings need of the pen plotter. The plot file writer
// implements it; the drawings only call it when `to_plotter` is 1.
#include <cstdint>
#include <string_view>

#include "graphics/wheel_geometry.h"

namespace orbi::gfx {

class PlotterOut {
public:
    virtual ~PlotterOut() = default;
    // A line between two window points in a line style (-1 solid, -3856 dashed).
    virtual void line(Point a, Point b, int32_t style) = 0;
    // A dot at a window point.
    virtual void dot(Point p) = 0;
    // The pen for a screen colour number.
    virtual void pen(int colour) = 0;
    // A circle of radius r about the wheel's centre.
    virtual void circle(double r) = 0;
    // Text at a text row and column of the sheet, and text at a window point.
    virtual void label(int row, int col, std::string_view text) = 0;
    virtual void text_at(Point at, std::string_view text) = 0;
    // The plotter glyph of body 0-10 at a window point, and the retrograde mark beside it.
    virtual void body_glyph(int body, Point at) = 0;
    virtual void retro_mark(Point at) = 0;
};

}  // namespace orbi::gfx
