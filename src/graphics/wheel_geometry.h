#pragma once
// The geometry of the chart wheel: the window and its units, points by angle
// and radius, the spreading of crowded glyphs, their ring levels, and the
// golden-section and age-point marks of the houses. Pure functions.
#include <array>
#include <vector>

#include "platform/graphics/page.h"

namespace orbi::gfx {

// The window and the units of one drawing.
struct WheelFrame {
    double X = 16;       // the window runs from -X to +X across, -10 to +10 down
    double w = 1.0 / 3;  // one text column
    double h = 0.8;      // one text row
    double q = 0.73;     // circle aspect
    double k = 1.2;      // vertical correction of offsets computed from an angle
    double s = 1.2;      // chart scale: every radius is multiplied by it
};
// The screen frame of an adapter mode: f the window width factor (config 22),
// scale the chart scale factor (config 21).
WheelFrame screen_frame(const PageMode& mode, double f, double scale);
// On the plotter no vertical correction and no extra scale.
WheelFrame plotter_frame();

struct Point {
    double x = 0, y = 0;
};
// Angle a in radians, radius r in window units: x = -r cos a, y = r sin a / k.
// Angle 0 lies left of the centre; angles grow counter-clockwise on the page.
Point polar_point(const WheelFrame& frame, double a, double r);

// Moon-phase flag of a chart: 1 when the Moon is less than 180 degrees ahead
// of the Sun; swapped in the moon-node horoscope.
int moon_phase_flag(double sun_lon, double moon_lon, bool moon_node_chart);

// Smallest distance of two glyphs in degrees.
int min_separation(bool plotter, int card, bool two_charts);

// Display longitudes of bodies 0..n-1 after spreading (degrees, [0, 360)).
// Glyphs closer than min_sep are pushed apart along the sorted order; each
// closed cluster is moved back so that its middle lies where the middle of
// the unspread cluster lay. A cluster still open at the last rank is left,
// and the pair across 0 degrees is not looked at.
std::vector<double> spread_glyphs(const std::vector<double>& lon, double min_sep);

// Ring level (-1, 0, +1) of each body from its display longitude: consecutive
// ranks closer than 8 degrees alternate inwards and outwards.
std::vector<int> ring_levels(const std::vector<double>& display);

// The golden section, 2 / (sqrt 5 + 1): the houses' golden-section marks and
// the zone lines of the quadrant stand at it.
constexpr double GOLDEN = 0.6180339887498949;  // 2 / (sqrt 5 + 1)

// One age-point stroke: the angle in radians and the radii before scaling.
struct AgeStroke {
    int house = 0, division = 0;
    double angle = 0;
    double r1 = 8.54, r2 = 8.72;
};
// The age point's division strokes round the houses (cusps in radians,
// entries 1-12): six years per house, one stroke at divisions 1-5; from the
// division the age reaches on (an age of 1-72), the strokes of that house are
// long. `mark` receives the house and division the age reaches (0, 0 for none).
std::vector<AgeStroke> age_point_strokes(const double cusp[13], int age, int* mark_house, int* mark_division);

}  // namespace orbi::gfx
