/*
 * Passes the wheel's drawing calls on to a plot file, adding glyph outlines, sign colours and
 * label fitting on the way, and closes the sheet. load_glyphs must come before body_glyph, because
 * the moon phase it stores goes into the choice of the glyph. After the drawing, header_page
 * starts the text page and end_sheet finishes the file; both do nothing until the last wheel of a
 * sheet, so that the wheels of a tripel plot come together on one.
 */
#include "graphics/wheel_plotter.h"

#include <string>

#include "graphics/chart_texts.h"
#include "graphics/chord_geometry.h"
#include "graphics/glyph_data.h"
#include "state/operations.h"

namespace orbi::gfx {

// Only solid or not solid reaches the file: all other styles are passed on as the same flag.
void WheelPlotter::line(Point a, Point b, int32_t style) { file_.line(a.x, a.y, b.x, b.y, style != SOLID); }

void WheelPlotter::line_kept_down(Point a, Point b, int32_t style) {
    file_.line(a.x, a.y, b.x, b.y, style != SOLID, true);
}

void WheelPlotter::dot(Point p) { file_.dot(p.x, p.y); }
void WheelPlotter::pen(int colour) { file_.set_pen(colour); }
void WheelPlotter::circle(double r) { file_.circle(r); }
void WheelPlotter::label(int row, int col, std::string_view text) { file_.label(row, col, text); }

// Sets no text direction of its own, unlike house_label.
void WheelPlotter::text_at(Point at, std::string_view text) {
    file_.label_char(at.x, at.y, PlotFile::Place::MAIN, text);
}

void WheelPlotter::body_glyph(int body, Point at) {
    file_.body_glyph(body, at.x, at.y, plotter_body_glyph(body, moon_phase_));
}

void WheelPlotter::retro_mark(Point at) { file_.retro_mark(at.x, at.y); }
void WheelPlotter::centre_dot() { file_.centre_dot(); }
void WheelPlotter::body_size(bool two_charts) { file_.body_size(two_charts); }

void WheelPlotter::sign_glyph(int sign, Point at, double half, double theta) {
    file_.sign_glyph(sign_element_colour(sign), at.x, at.y, half, theta, sign_outline_lines(sign));
}

// The fitted point replaces the anchor before anything is written, so main, right and left parts
// shift together. A label with only a right part is fitted from -0.33 to 1.67, two cells wide.
void WheelPlotter::house_label(Point at, double theta, double z, std::string_view main,
                               std::string_view right, std::string_view left) {
    // The main character's cell starts a third of a cell before the anchor; a
    // right-hand one follows it, a left-hand one stands before it.
    at = file_.fit_label(at, theta, z, left.empty() ? -0.33 : -1.33, right.empty() ? 0.67 : 1.67);
    file_.label_direction(theta, z);
    file_.label_char(at.x, at.y, PlotFile::Place::MAIN, main);
    if (!right.empty()) file_.label_char(at.x, at.y, PlotFile::Place::RIGHT, right);
    if (!left.empty()) file_.label_char(at.x, at.y, PlotFile::Place::LEFT, left);
}

// The extent is fixed, from -1.33 to 1.67, because the label has three characters in either slot.
void WheelPlotter::axis_label(Point at, double theta, int slot, char axis) {
    // "A" or "M" before "C1" or "C2", in size 1.5.
    at = file_.fit_label(at, theta, 1.5, -1.33, 1.67);
    file_.axis_direction(theta);
    file_.axis_label(at.x, at.y, slot, axis);
}

// A template gets no header texts, so no room is kept for them.
void WheelPlotter::reserve_text(int row, int col, std::string_view text) {
    if (!file_.config().template_only) file_.reserve_text(row, col, text);
}

void WheelPlotter::age_point_start() { file_.age_point_start(); }
void WheelPlotter::age_year(Point at, std::string_view digits) { file_.age_year_label(at.x, at.y, digits); }
int WheelPlotter::right_edge() const { return file_.right_edge(); }

bool WheelPlotter::ends_sheet() const { return file_.ends_sheet(st_.operation); }

// Returns true only for a full plot of a single wheel. A template stops after text_page, and a
// tripel plot has its own texts written here, so both return false.
bool WheelPlotter::header_page() {
    // The first and second wheel of a tripel plot leave the sheet to the third.
    if (!ends_sheet()) return false;
    file_.text_page();
    if (file_.config().template_only) return false;
    if (!file_.tripel()) return true;
    tripel_texts();
    return false;
}

void WheelPlotter::tripel_texts() {
    const int W = file_.right_edge();
    // Start column of a text that is to end at the right edge: with W = 80, ten characters start
    // at 70.
    auto right = [&](const std::string& text) { return double(W - int(text.size())); };
    file_.set_pen(1);
    file_.put_size(1, 2);
    file_.label(0, 7, "ORBIMETER V" + st_.version_text);
    // This size holds for all the texts that follow; only the heading is larger.
    file_.put_size(.75, 1.5);
    const std::string today = today_text();
    file_.label(right(today), 7, today);
    const std::string houses = st_.house_system_name + st_.houses_suffix;
    file_.label(right(houses), 6, houses);
    auto person = [&](int d, bool at_right) {
        const std::string lines[4] = {st_.data_text[d][F_FIRST_NAME] + " " + st_.data_text[d][F_SURNAME],
                                      compact_date(st_, d) + "  " + st_.data_text[d][F_TIME],
                                      st_.data_text[d][F_PLACE], coordinates_text(st_, d)};
        // The four lines go to positions 4, 3, 2 and 1, either from the left edge or each aligned
        // to the right one.
        for (int n = 0; n < 4; ++n) file_.label(at_right ? right(lines[n]) : 0, 4 - n, lines[n]);
    };
    person(0, false);
    // Only the comparison has a second person to name, in slot 1.
    if (st_.operation == OP_MOON_NODE_COMPARISON) person(1, true);
    // "Häuser" with the CP437 umlaut, which the character-set rule turns into
    // the plotter's own.
    file_.label(7, 10, "Mondknoten" + st_.subtitle);
    file_.label(38, 16, "Radix" + st_.subtitle);
    // The escape ends at the u, which is no hex digit; a letter from a to f there would be read as
    // part of it.
    file_.label(65, 10, std::string("H\x84user") + st_.subtitle);
}

// The frame has to be drawn before finish, while the file still takes drawing commands.
void WheelPlotter::end_sheet() {
    if (!ends_sheet()) return;
    if (file_.config().frame) file_.frame();
    file_.finish();
}

}  // namespace orbi::gfx
