#pragma once
// The plot file of a chart wheel: the plotter set-up by plotter type, the
// plotter forms of the drawing primitives, labels with their umlaut rules, the
// text page and the end of the sheet. Everything here builds the file's text;
// writing it into the data directory is the caller's.
#include <string>
#include <string_view>
#include <vector>

#include "graphics/wheel_geometry.h"
#include "state/chart_state.h"

namespace orbi::gfx {

// A number as the plot file writes it: rounded to four decimals, in the form
// of to_text without the leading blank ("10", "-.25", ".095").
std::string plot_number(double v);

// The plotter as the configuration describes it.
struct PlotterConfig {
    int type = 0;                    // entry 6: 0 no plotter, 1-8
    bool type_known = true;          // entry 6 is one of "0" ... "8"
    int pens = 1;                    // entry 7
    double limit9 = 0, limit10 = 0;  // entries 9 and 10
    std::string cset;                // entry 15, overwritten by the sheet of the type
    double x_offset = 0;             // entry 17 x 129 plotter units
    double size_factor = 1;          // entry 18
    bool no_pen_changes = false;     // entry 11 "j"
    bool template_only = false;      // entry 12 "j"
    bool coloured_template = false;  // entry 13 "j"
    bool frame = false;              // entry 16 "j"
    bool blank_sheet = false;        // entry 14 "l"
};
PlotterConfig plotter_config(const ChartState& st);

// The sheet of a plotter type in plotter units: A square size basis, B left
// x, C page width, D page height, E vertical start.
struct Sheet {
    long A = 0, B = 0, C = 0, D = 0, E = 0;
    std::string rotation;  // "RO90;" or ""
    bool pinplot = false;  // type 4: the file goes to the pin-printer program's folder
};
// The sheet of pc.type (1-8), with pc.cset set as the type requires. False for
// any other type.
bool sheet_for(PlotterConfig& pc, Sheet& sheet);

// The name of the plot file inside the data directory: "NAVO.HP", or for the
// pin-printer program "PINPLOT/NAVO.HP".
std::string plot_file_name(const Sheet& sheet);

constexpr char ETX = 3;  // the label terminator the file header declares

class PlotFile {
public:
    PlotFile(PlotterConfig pc, Sheet sheet, bool tripel);

    const std::string& text() const { return text_; }
    const PlotterConfig& config() const { return pc_; }
    bool tripel() const { return tripel_; }
    // The right edge W of the text page, for right-aligned labels.
    int right_edge() const;
    // True when the wheel of this operation opens a new file (single wheel, or
    // the first wheel of a tripel plot); false when it appends to the sheet.
    bool creates_file(int operation) const;
    // True when the wheel of this operation is the last of its sheet: a single
    // wheel, or the third wheel of a tripel plot (the moon-node chart).
    bool ends_sheet(int operation) const;

    // Header and scaling points of the wheel of `operation`, then "IW;SP1;",
    // the chart window and the character size.
    void setup(int operation);

    // --- the primitives ---------------------------------------------------
    // Pen by colour; pens beyond the plotter's wrap round. Nothing with entry 11 "j".
    void set_pen(int colour);
    // A line; with keep_down the pen stays down for the next piece of a path.
    void line(double x1, double y1, double x2, double y2, bool dashed, bool keep_down = false);
    void dot(double x, double y);
    // The dot at the centre that opens the first ring group.
    void centre_dot();
    void circle(double r);
    // The glyph size (and label direction) before the bodies.
    void body_size(bool two_charts);
    // Body glyph at (x, y): the user-defined character text of the glyph set,
    // the Sun as its two circles.
    void body_glyph(int body, double x, double y, std::string_view user_character);
    void retro_mark(double x, double y);
    // A sign glyph in outline style: pen, position, size from the half span of
    // the sign in degrees, direction theta in degrees, then its path lines.
    void sign_glyph(int colour, double x, double y, double half, double theta,
                    const std::vector<std::string>& path);

    // --- labels of the wheel ---------------------------------------------
    // Direction and size of a house label: "DI" 10 cos theta, 10 sin theta, "SR" -z, 2z.
    void label_direction(double theta, double z);
    enum class Place { MAIN, RIGHT, LEFT };
    // One character of a house or axis label at its anchor.
    void label_char(double x, double y, Place place, std::string_view c);
    // Size and direction of the axis labels of two charts: "SR-1.5,3;", then "DI".
    void axis_direction(double theta);
    // The axes of two charts: "C1"/"C2" and "A"/"M" at the anchor.
    void axis_label(double x, double y, int slot, char axis);
    // Where a label of the wheel goes: its anchor, moved as little as needed
    // to keep the label inside the wheel's window (and so inside the sheet
    // and its frame) and, on a single wheel, clear of the reserved header
    // texts (radially inwards). The label reads along theta degrees in size z
    // (a cell of 0.3 z window units, 0.4 z high about the anchor's line) and
    // its cells run from `first` to `last` cells from the anchor.
    Point fit_label(Point at, double theta, double z, double first, double last) const;
    // A header text of the single wheel's text page at row p, column q, kept
    // free of the wheel's labels placed after it. Nothing on a tripel plot.
    void reserve_text(double p, double q, std::string_view text);
    // The age point's pen, direction and size, then the year label.
    void age_point_start();
    void age_year_label(double x, double y, std::string_view year_digits);

    // --- text page and end of the sheet -------------------------------------
    // Switches to the page of text rows and columns (single wheel), or for a
    // tripel plot to its text scale.
    void text_page();
    // A text label at (p, q): on the single-wheel page p is the row and q the
    // column. The umlauts (CP437 bytes) follow the character-set rule.
    void label(double p, double q, std::string_view text);
    // The character size of the labels that follow: "SR" w "," h ";".
    void put_size(double w, double h);
    // The frame round the text page (entry 16 "j").
    void frame();
    // The last pen position, the pen put away, the defaults back, the end mark.
    void finish();

private:
    PlotterConfig pc_;
    Sheet sheet_;
    bool tripel_;
    std::string text_;
    // Reserved header texts, as boxes in window units.
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> reserved_;

    void put(std::string_view line);  // one line of the file, CR LF
    void scaling_points(long x1, long y1, long x2, long y2);
    // The text page's scale limits.
    double x1_limit() const;
    double y1_limit() const;
};

// A label text in the character set of `cset`, as the plot file carries it:
// the words of the "LB" instructions with what stands between them.
std::string transliterated_label(std::string_view cset, double p, double q, std::string_view text);

}  // namespace orbi::gfx
