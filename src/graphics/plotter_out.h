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

    // What the plot file writes beyond the shared geometry. The defaults do
    // nothing, so a drawing that needs none of it can ignore them.
    //
    // A line after which the pen stays down: the next piece of a continuous
    // path starts where this one ends.
    virtual void line_kept_down(Point a, Point b, int32_t style) { line(a, b, style); }
    // The body glyph texts of a moon phase, for the glyphs that follow.
    virtual void load_glyphs(int moon_phase) { (void)moon_phase; }
    // The dot at the centre that opens the rings.
    virtual void centre_dot() {}
    // The glyph size (and direction) set once before the bodies.
    virtual void body_size(bool two_charts) { (void)two_charts; }
    // Sign glyph 1-12 at its anchor: half its span in degrees, turned by theta degrees.
    virtual void sign_glyph(int sign, Point at, double half, double theta) {
        (void)sign, (void)at, (void)half, (void)theta;
    }
    // A house label read along theta degrees in size z: the main character,
    // and one to its right or to its left (either may be empty).
    virtual void house_label(Point at, double theta, double z, std::string_view main, std::string_view right,
                             std::string_view left) {
        (void)theta, (void)z, (void)right, (void)left;
        text_at(at, main);
    }
    // An axis of two charts: "C1"/"C2" and "A"/"M" read along theta degrees.
    virtual void axis_label(Point at, double theta, int slot, char axis) {
        (void)at, (void)theta, (void)slot, (void)axis;
    }
    // The pen, direction and size of the age point, then its year label.
    virtual void age_point_start() { pen(1); }
    virtual void age_year(Point at, std::string_view digits) { text_at(at, digits); }
    // A header text that will stand at a text row and column of the sheet:
    // the wheel's labels drawn after it keep clear of it.
    virtual void reserve_text(int row, int col, std::string_view text) { (void)row, (void)col, (void)text; }
    // The column of the right edge that right-aligned header texts end at.
    virtual int right_edge() const { return 81; }
    // Switches to the sheet's text page; true when the wheel's header texts follow.
    virtual bool header_page() { return true; }
    // The frame and the end of the sheet, where this wheel ends it.
    virtual void end_sheet() {}
};

}  // namespace orbi::gfx
