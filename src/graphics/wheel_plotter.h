#pragma once
// The chart wheel written into a plot file: the plotter side of the wheel's
// drawing over PlotFile, with the text page that closes a sheet.
#include <string_view>

#include "graphics/hpgl_plot.h"
#include "graphics/plotter_out.h"
#include "state/chart_state.h"

namespace orbi::gfx {

class WheelPlotter : public PlotterOut {
public:
    // The wheel of the current `operation` into `file`, which has had its set-up.
    WheelPlotter(const ChartState& st, PlotFile& file) : st_(st), file_(file) {}

    void line(Point a, Point b, int32_t style) override;
    void line_kept_down(Point a, Point b, int32_t style) override;
    void dot(Point p) override;
    void pen(int colour) override;
    void circle(double r) override;
    void label(int row, int col, std::string_view text) override;
    void text_at(Point at, std::string_view text) override;
    void body_glyph(int body, Point at) override;
    void retro_mark(Point at) override;

    void load_glyphs(int moon_phase) override { moon_phase_ = moon_phase; }
    void centre_dot() override;
    void body_size(bool two_charts) override;
    void sign_glyph(int sign, Point at, double half, double theta) override;
    void house_label(Point at, double theta, double z, std::string_view main, std::string_view right,
                     std::string_view left) override;
    void axis_label(Point at, double theta, int slot, char axis) override;
    void reserve_text(int row, int col, std::string_view text) override;
    void age_point_start() override;
    void age_year(Point at, std::string_view digits) override;
    int right_edge() const override;
    bool header_page() override;
    void end_sheet() override;

    // True when this wheel is the last of its sheet: a single wheel, or the
    // third wheel of a tripel plot (the moon-node chart).
    bool ends_sheet() const;

private:
    const ChartState& st_;
    PlotFile& file_;
    int moon_phase_ = 0;

    // The texts of the tripel plot's page: heading, the persons, the captions
    // of the three wheels.
    void tripel_texts();
};

}  // namespace orbi::gfx
