/*
 * Builds the text of an HP-GL plot in memory, from the plotter's configuration to the end mark.
 * plotter_config reads the settings, sheet_for turns the plotter type into page measures and may
 * replace the character set, and PlotFile keeps copies of both while its methods append lines to
 * one string. Order matters, because pen, size, direction and scale stay in force in the plotter
 * until changed: setup gives the wheel its -10 to 10 window, and text_page then replaces that with
 * rows and columns for label, frame and finish. Header texts have to be reserved before fit_label
 * places the wheel labels that should avoid them.
 */
#include "graphics/hpgl_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/operations.h"

namespace orbi::gfx {

namespace {

// Plotter units of the x offset step of entry 17.
constexpr double OFFSET_STEP = 129;
// The margin of the scaling points, as a share of the square.
constexpr double MARGIN = 0.008840865;

// Round to the nearest integer, a half to the even neighbour.
long round_even(double x) { return long(std::nearbyint(x)); }

bool is_yes(const std::string& entry) { return entry == "j" || entry == "J"; }

// The umlauts as CP437 bytes.
constexpr char AE_CAP = char(0x8E), OE_CAP = char(0x99), UE_CAP = char(0x9A);
constexpr char AE = char(0x84), OE = char(0x94), UE = char(0x81), SZ = char(0xE1);

// Other bytes come back unchanged, and is_umlaut uses just that as its test, so a case added here
// must return something different from its input.
char base_letter(char c) {
    switch (c) {
        case AE_CAP:
            return 'A';
        case OE_CAP:
            return 'O';
        case UE_CAP:
            return 'U';
        case AE:
            return 'a';
        case OE:
            return 'o';
        case UE:
            return 'u';
        case SZ:
            return 's';
        default:
            return c;
    }
}

// The German national variant of the 7-bit character set.
char national_letter(char c) {
    switch (c) {
        case AE_CAP:
            return '[';
        case OE_CAP:
            return '\\';
        case UE_CAP:
            return ']';
        case AE:
            return '{';
        case OE:
            return '|';
        case UE:
            return '}';
        case SZ:
            return '~';
        default:
            return c;
    }
}

// PA moves with the pen as it stands, so the same text is a silent move when the pen is up and a
// stroke when it is down. The coordinates count in the scale last set by setup or text_page.
std::string pa(double x, double y) { return "PA" + plot_number(x) + "," + plot_number(y) + ";"; }

// A label ends only at the terminator put after it: a control byte of the
// text (a name from the register) becomes a blank.
std::string lb(std::string_view text) { return "LB" + printable_text(text) + ETX + ";"; }

}  // namespace

std::string plot_number(double v) {
    // Written from the whole ten-thousandths, so that a value such as 8.4805,
    // which a double holds only nearly, is not printed with sixteen digits.
    const double units = std::floor(v * 10000 + 0.5);
    char buf[48];
    // Four fixed decimals guarantee a point in the text, so stripping zeros stops there and the
    // zero of 10 survives: "10.0000" becomes "10." and then "10". Likewise "0.0950" ends as
    // ".095", while a plain "0" has no point left and keeps its digit.
    std::snprintf(buf, sizeof buf, "%.4f", units / 10000);
    std::string t = buf;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    // The print form has no zero before the point: ".25", "-.25".
    if (t.starts_with("0."))
        t.erase(0, 1);
    else if (t.starts_with("-0."))
        t.erase(1, 1);
    return t;
}

// Only a single character from 0 to 8 counts as a known type; an empty or longer entry gives -1,
// which sheet_for rejects just as it rejects 0. The character set is taken over raw here, so
// sheet_for has to run before it is used.
PlotterConfig plotter_config(const ChartState& st) {
    PlotterConfig pc;
    const std::string& type = st.config[CFG_PLOTTER];
    pc.type_known = type.size() == 1 && type[0] >= '0' && type[0] <= '8';
    pc.type = pc.type_known ? type[0] - '0' : -1;
    pc.pens = int(to_number(st.config[CFG_PENS]));
    pc.limit9 = to_number(st.config[CFG_PLOT_LIMIT_X]);
    pc.limit10 = to_number(st.config[CFG_PLOT_LIMIT_Y]);
    pc.cset = st.config[CFG_PLOT_CHARSET];
    pc.x_offset = to_number(st.config[CFG_PLOT_X_OFFSET]) * OFFSET_STEP;
    pc.size_factor = to_number(st.config[CFG_PLOT_SIZE]);
    pc.no_pen_changes = is_yes(st.config[CFG_NO_PEN_CHANGES]);
    pc.template_only = is_yes(st.config[CFG_TEMPLATE_ONLY]);
    pc.coloured_template = is_yes(st.config[CFG_COLOURED_TEMPLATE]);
    pc.frame = is_yes(st.config[CFG_PLOT_FRAME]);
    pc.blank_sheet = st.config[CFG_BLANK_SHEET] == "l" || st.config[CFG_BLANK_SHEET] == "L";
    return pc;
}

bool sheet_for(PlotterConfig& pc, Sheet& s) {
    const double f = pc.size_factor;
    // The sheet is cleared first, so B stays 0 for every type and a rejected type leaves all
    // measures at zero. Types 6 and 8 keep the configured character set; the others overwrite it.
    s = Sheet{};
    switch (pc.type) {
        case 1:
            s.A = 8179, s.C = 10612, s.D = 16158, s.E = s.D - s.A, pc.cset = "33", s.rotation = "RO90;";
            break;
        case 2:
            s.A = round_even(f * 8135), s.C = 11402, s.D = s.A, s.E = 0, pc.cset = "33";
            break;
        case 3:
            s.A = 7938, s.C = 11402, s.D = 8190, s.E = 252, pc.cset = "0";
            break;
        case 4:
            s.A = round_even(f * 8179), s.C = long(pc.limit9), s.D = long(pc.limit10), s.E = 0,
            pc.cset = "33";
            s.pinplot = true;
            break;
        case 5:
            // E is what remains of the height D above the square A. With a size factor of 0.5, A
            // is 4089.5 rounded to the even 4090, and E is 16158 - 4090 = 12068.
            s.A = round_even(f * 8179), s.C = 11040, s.D = 16158, s.E = s.D - s.A, pc.cset = "33";
            s.rotation = "RO90;";
            break;
        case 6:
            // The two limits change places against types 4 and 8, because this sheet is rotated by
            // 90 degrees: entry 10 gives the width and entry 9 the height.
            s.A = round_even(f * 8179), s.C = long(pc.limit10), s.D = long(pc.limit9), s.E = s.D - s.A;
            s.rotation = "RO90;";
            break;
        case 7:
            s.A = round_even(f * 8135), s.C = 11402, s.D = s.A, s.E = 0, pc.cset = "2";
            break;
        case 8:
            s.A = round_even(pc.limit10 * f), s.C = long(pc.limit9), s.D = long(pc.limit10), s.E = 0;
            break;
        default:
            return false;
    }
    return true;
}

std::string plot_file_name(const Sheet& sheet) { return sheet.pinplot ? "PINPLOT/NAVO.HP" : "NAVO.HP"; }

namespace {

bool is_umlaut(char c) { return base_letter(c) != c; }
bool is_latin_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The cast is needed because char may be signed, in which case bytes from 0x80 up would compare as
// negative numbers.
bool is_high(char c) { return uint8_t(c) >= 0x80; }

// Which bytes of a label are German umlauts. The labels mix German words
// (CP437) with Russian ones (CP866), and the umlauts' bytes are Cyrillic
// letters there ("с" is the byte of "ß"): a byte counts as an umlaut only in a
// word that has Latin letters and no high byte other than an umlaut.
std::vector<bool> german_umlauts(const std::string& t) {
    std::vector<bool> mask(t.size(), false);
    size_t i = 0;
    while (i < t.size()) {
        if (!is_latin_letter(t[i]) && !is_high(t[i])) {
            ++i;
            continue;
        }
        // A word is an unbroken run of Latin letters and high bytes; blanks, digits and
        // punctuation end it. The byte at i already qualifies, so end moves past i and the outer
        // loop advances.
        size_t end = i;
        bool latin = false, foreign = false;
        for (; end < t.size() && (is_latin_letter(t[end]) || is_high(t[end])); ++end) {
            latin = latin || is_latin_letter(t[end]);
            foreign = foreign || (is_high(t[end]) && !is_umlaut(t[end]));
        }
        // The whole word is judged before any byte is marked: "f", 0x81, "r" marks the middle
        // byte, while 0x81 standing alone has no Latin letter beside it and stays unmarked.
        if (latin && !foreign)
            for (size_t k = i; k < end; ++k) mask[k] = is_umlaut(t[k]);
        i = end;
    }
    return mask;
}

}  // namespace

std::string transliterated_label(std::string_view cset, double p, double q, std::string_view text) {
    std::string t(text);
    // The mask is taken from the untouched text, since replacing letters would change what counts
    // as a word. The replacements below are one byte for one byte, so its indexes stay valid.
    const std::vector<bool> german = german_umlauts(t);
    if (cset == "2") {
        static const char ORDER[] = {AE_CAP, UE_CAP, OE_CAP, AE, UE, OE, SZ};
        for (char u : ORDER) {
            // The search goes by letter in the sequence of ORDER, not by position in the text, and
            // returns at the first hit. For "f", 0x81, "r" the output is a label "fu", the step
            // back, then a label "{r".
            size_t at = 0;
            while (at < t.size() && !(t[at] == u && german[at])) ++at;
            if (at == t.size()) continue;
            // The base letter first, then one step back and the two dots over it.
            std::string part = t.substr(0, at) + base_letter(u);
            return pa(p, q) + lb(part) + "CP-.08,0;" + lb("{" + t.substr(at + 1));
        }
        return pa(p, q) + lb(t);
    }
    for (size_t i = 0; i < t.size(); ++i)
        if (german[i]) t[i] = cset == "0" ? base_letter(t[i]) : national_letter(t[i]);
    return pa(p, q) + lb(t);
}

PlotFile::PlotFile(PlotterConfig pc, Sheet sheet, bool tripel)
    : pc_(std::move(pc)), sheet_(std::move(sheet)), tripel_(tripel) {}

// An empty argument still writes a line end, which is how the blank separator lines arise.
void PlotFile::put(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
}

// For type 3 this lies one column inside the scale text_page sets (62 of 63, 89 of 90); for the
// other types it equals the scale limit.
int PlotFile::right_edge() const {
    if (tripel_) return pc_.type == 3 ? 89 : 91;
    return pc_.type == 3 ? 62 : 64;
}

// Has to agree with the branches of setup that write the header: a wheel that opens a file needs
// the initialisation, and one that appends must not repeat it on a half-drawn sheet.
bool PlotFile::creates_file(int operation) const {
    return !tripel_ || operation == OP_RADIX || operation == OP_COMPARISON;
}

bool PlotFile::ends_sheet(int operation) const {
    return !tripel_ || operation == OP_MOON_NODE || operation == OP_MOON_NODE_COMPARISON;
}

// The instruction is spread over two lines; the comma at the end of the first keeps it one IP with
// four numbers.
void PlotFile::scaling_points(long x1, long y1, long x2, long y2) {
    put("IP" + plot_number(x1) + "," + plot_number(y1) + ",");
    put(plot_number(x2) + "," + plot_number(y2) + ";");
}

void PlotFile::setup(int operation) {
    const Sheet& s = sheet_;
    std::string header = "PS4;IN;" + s.rotation + "PS3;DT" + ETX + ";";
    if (!tripel_) {
        long m = round_even(double(s.A) * MARGIN);
        long o = pc_.type == 3 ? 524 : long(pc_.x_offset);
        put(header);
        // For type 3, A = 7938 gives m = 70 and the points (8392, 322) and (594, 8120): a square
        // of A - 2m = 7798 units. The first x is the larger, so window x grows towards smaller
        // plotter x. reserve_text repeats this calculation and must change with it.
        scaling_points(s.A - m + o, s.D - s.A + m, m + o, s.D - m);
    } else {
        long S = round_even(double(s.A) * 0.6);
        long m = round_even(double(S) * MARGIN);
        if (operation == OP_RADIX || operation == OP_COMPARISON) {
            put(header);
            // The middle of the sheet's upper half. C / 2 and S / 2 may be halves.
            double half_c = double(s.C) / 2, half_s = double(S) / 2;
            // Written out because scaling_points takes whole numbers and would cut off a half.
            // Type 3 has S = 4763 and m = 42, so x runs from 3361.5 to 8040.5.
            put("IP" + plot_number(half_c - half_s + double(m)) + "," + plot_number(double(s.E - m + S)) +
                ",");
            put(plot_number(half_c + half_s - double(m)) + "," + plot_number(double(m + s.E)) + ";");
        } else if (operation == OP_HOUSES || operation == OP_HOUSE_COMPARISON) {
            // The second and third wheels share the far end of y: this one sits at the C end of x,
            // and the remaining operations fall through to the B end.
            scaling_points(s.C - S + m, s.D - m, s.C - m, s.D - S + m);
        } else {
            scaling_points(m + s.B, s.D - m, s.B - m + S, s.D - S + m);
        }
    }
    // SP1 is written whatever entry 11 says, so when set_pen stays silent the wheel is still
    // drawn, with pen 1.
    put("IW;SP1;");
    put("SC-10,10,-10,10;");
    put("SR-.75,1.5;");
}

void PlotFile::set_pen(int colour) {
    int pen = 1;
    switch (colour) {
        case 4:
            pen = 2;
            break;
        case 1:
        case 9:
        case 11:
            pen = 3;
            break;
        case 2:
        case 10:
            pen = 4;
            break;
        case 6:
        case 12:
            pen = 5;
            break;
        case 14:
            pen = 6;
            break;
        default:
            pen = 1;
            break;  // 0, 8, 15 and the colours the wheel never asks for
    }
    if (pc_.no_pen_changes) return;
    // A plotter with no pens configured counts as one pen.
    int pens = std::max(1, pc_.pens);
    // Wraps into 1 to pens: with four pens, pen 4 stays 4, pen 5 becomes 1 and pen 6 becomes 2.
    int n = pen - ((pen - 1) / pens) * pens;
    put("SP" + std::to_string(n) + ";");
}

// Expects the pen up on entry unless a path is being continued. After keep_down the opening move
// is itself drawn, so the next piece must start where this one ended. The line type is reset at
// once to keep dashes off later strokes.
void PlotFile::line(double x1, double y1, double x2, double y2, bool dashed, bool keep_down) {
    if (dashed) put("LT2,3;");
    put(pa(x1, y1) + "PD;" + pa(x2, y2));
    if (dashed) put("LT;");
    if (!keep_down) put("PU;");
    put("");
}

void PlotFile::dot(double x, double y) { put(pa(x, y) + "PD;PU;"); }

void PlotFile::centre_dot() {
    put("PU;PA0,0;");
    put("PD;PU;");
}

// CI draws about the current pen position and returns to it, so rings are concentric only while
// nothing has moved the pen since centre_dot. The 2 is the chord angle in degrees, 180 chords to a
// circle.
void PlotFile::circle(double r) { put("CI" + plot_number(r) + ",2;"); }

void PlotFile::body_size(bool two_charts) {
    put(two_charts ? "SR-.3,.6;" : "SR-.375,.75;");
    put(tripel_ ? "DI-1,0;" : "DI0,1;");
}

// Body 0 ignores user_character. Its circle radii are in window units, so the size set by
// body_size does not affect them.
void PlotFile::body_glyph(int body, double x, double y, std::string_view user_character) {
    put(pa(x, y));
    put(body == 0 ? std::string_view("CI.39;CI.095;") : user_character);
}

// The offset counts in character cells and lines, so the mark moves closer when body_size has
// chosen the smaller size.
void PlotFile::retro_mark(double x, double y) { put(pa(x, y) + "CP3,-1.2;" + lb("R")); }

void PlotFile::sign_glyph(int colour, double x, double y, double half, double theta,
                          const std::vector<std::string>& path) {
    set_pen(colour);
    put(pa(x, y));
    // A 30 degree sign has half = 15 and z = 1, giving width .53; half = 7.5 gives .265. From half
    // = 27 on, z stays at 1.8. The height does not vary.
    double z = std::min(half / 15, 1.8);
    put("SR" + plot_number(0.53 * z) + ",1.854;");
    const double rad = astro::RAD_PER_DEG;
    // DI uses just the ratio of its two numbers; the factor 10 keeps one more digit through the
    // rounding to four decimals.
    put("DI" + plot_number(10 * std::cos(theta * rad)) + "," + plot_number(10 * std::sin(theta * rad)) + ";");
    for (const std::string& l : path) put(l);
}

void PlotFile::label_direction(double theta, double z) {
    const double rad = astro::RAD_PER_DEG;
    put("DI" + plot_number(10 * std::cos(theta * rad)) + "," + plot_number(10 * std::sin(theta * rad)) + ";");
    put("SR" + plot_number(-z) + "," + plot_number(2 * z) + ";");
}

void PlotFile::label_char(double x, double y, Place place, std::string_view c) {
    // A character fills two thirds of its cell's width and half of the line height, so -.33 and
    // -.25 centre it on the anchor. RIGHT and LEFT are the same step moved by one cell: .67 and
    // -1.33.
    const char* step = place == Place::MAIN    ? "CP-.33,-.25;"
                       : place == Place::RIGHT ? "CP.67,-.25;"
                                               : "CP-1.33,-.25;";
    put(pa(x, y) + step + lb(c));
}

void PlotFile::axis_direction(double theta) {
    const double rad = astro::RAD_PER_DEG;
    put("SR-1.5,3;");
    put("DI" + plot_number(10 * std::cos(theta * rad)) + "," + plot_number(10 * std::sin(theta * rad)) + ";");
}

void PlotFile::axis_label(double x, double y, int slot, char axis) {
    put(pa(x, y) + "CP-.33,-.25;" + lb(slot == 0 ? "C1" : "C2"));
    put(pa(x, y) + "CP-1.33,-.25;" + lb(std::string(1, axis)));
}

namespace {

// Labels stay a fifth of a unit inside the window's half-width of 10; the
// sheet's edge lies a margin beyond that.
constexpr double WINDOW = 9.8;

struct LabelBox {
    double x0, y0, x1, y1;
};

// The box of a label in window units. Whatever the order of the scaling
// points, a label read along theta runs along (-cos theta, sin theta) in the
// window; its height spreads evenly about the anchor's line.
LabelBox label_box(Point at, double theta, double z, double first, double last) {
    const double rad = astro::RAD_PER_DEG;
    const double ux = -std::cos(theta * rad), uy = std::sin(theta * rad);
    // Follows from the "SR" of label_direction: z percent of the 20-unit window is a character 0.2
    // z wide, and a cell is one and a half times that. The height of 2z percent is 0.4 z, half of
    // it on either side.
    const double cell = 0.3 * z, half = 0.2 * z;
    // Starts inside out, so the first corner replaces all four limits.
    LabelBox b{1e9, 1e9, -1e9, -1e9};
    for (double along : {first * cell, last * cell})
        for (double side : {-half, half}) {
            const double x = at.x + ux * along + uy * side, y = at.y + uy * along - ux * side;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    return b;
}

}  // namespace

Point PlotFile::fit_label(Point at, double theta, double z, double first, double last) const {
    auto inside = [&](Point p) {
        const LabelBox b = label_box(p, theta, z, first, last);
        if (b.x1 > WINDOW) p.x -= b.x1 - WINDOW;
        if (b.x0 < -WINDOW) p.x += -WINDOW - b.x0;
        if (b.y1 > WINDOW) p.y -= b.y1 - WINDOW;
        if (b.y0 < -WINDOW) p.y += -WINDOW - b.y0;
        return p;
    };
    // Clear of a header text by a whole cell.
    const double gap = 0.3 * z;
    // The boxes collide when they overlap in both x and y, each widened by the gap. With nothing
    // reserved, as on a tripel plot, the answer is always true and fit_label only does the
    // clamping.
    auto clear = [&](Point p) {
        const LabelBox b = label_box(p, theta, z, first, last);
        for (const Box& r : reserved_)
            if (b.x0 < r.x1 + gap && r.x0 < b.x1 + gap && b.y0 < r.y1 + gap && r.y0 < b.y1 + gap)
                return false;
        return true;
    };
    Point p = inside(at);
    const double r = std::hypot(p.x, p.y);
    // Each try scales the original anchor, not the last try, so clamping shifts do not add up.
    // With r = 9, the second step gives k = 8.9 / 9. After 30 steps, 1.5 units in, the position is
    // taken even if it still collides; r > 0 guards the division.
    for (int step = 1; step <= 30 && r > 0 && !clear(p); ++step) {
        const double k = (r - 0.05 * step) / r;
        p = inside({at.x * k, at.y * k});
    }
    return p;
}

void PlotFile::reserve_text(double p, double q, std::string_view text) {
    if (tripel_ || text.empty()) return;
    const Sheet& s = sheet_;
    // The text page: rows 0-26 over x 0 ... C, columns over y E ... D; the
    // text runs along y, its letters stand towards smaller x.
    const double rows = 26, cols = pc_.type == 3 ? 63 : 64;
    // The same choice of large rows as in label; if the two differ, the reserved box no longer
    // fits the printed text.
    const bool large = q == 1 && (p == 1 || p == 20 || p == 22);
    const double w = (large ? 1 : 0.75) / 100 * double(s.C), h = (large ? 2 : 1.5) / 100 * double(s.D - s.E);
    // On type 3, row 13 and column 21 give x = 5701 and y = 252 + 2646 = 2898 plotter units.
    const double x = p / rows * double(s.C), y = double(s.E) + q / cols * double(s.D - s.E);
    // The wheel's scaling points map its window -10 ... 10 onto these.
    const long m = round_even(double(s.A) * MARGIN);
    const long o = pc_.type == 3 ? 524 : long(pc_.x_offset);
    const double x1 = double(s.A - m + o), x2 = double(m + o), y1 = double(s.D - s.A + m),
                 y2 = double(s.D - m);
    auto wx = [&](double px) { return -WINDOW + 2 * WINDOW * (px - x1) / (x2 - x1); };
    auto wy = [&](double py) { return -WINDOW + 2 * WINDOW * (py - y1) / (y2 - y1); };
    const double ax = wx(x - h), bx = wx(x + 0.25 * h);
    const double ay = wy(y), by = wy(y + double(text.size()) * 1.5 * w);
    // Window x runs against plotter x here, so the converted ends have to be sorted before the
    // overlap test can use them.
    reserved_.push_back({std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)});
}

void PlotFile::age_point_start() {
    // The 1 is a screen colour, not a pen number: set_pen turns it into pen 3 before wrapping.
    set_pen(1);
    put(tripel_ ? "DI-1,0;" : "DI0,1;");
    put("SR-.4,.8;");
}

void PlotFile::age_year_label(double x, double y, std::string_view year_digits) {
    // Centres two digits: together they span 1.67 cells, and half of that is .83.
    put(pa(x, y) + "CP-.83,-.25;" + lb(year_digits));
}

double PlotFile::x1_limit() const { return tripel_ ? (pc_.type == 3 ? 90 : 91) : 26; }
double PlotFile::y1_limit() const { return tripel_ ? 26 : (pc_.type == 3 ? 63 : 64); }

// Replaces the wheel's scale, so wheel coordinates mean nothing after it. A single wheel has its
// rows along x and its text running along y; a tripel plot has them the other way round. The SC
// limits must match x1_limit and y1_limit, which frame and finish use.
void PlotFile::text_page() {
    const Sheet& s = sheet_;
    put("IP0," + plot_number(double(s.E)) + "," + plot_number(double(s.C)) + "," + plot_number(double(s.D)) +
        ";");
    put("IW;");
    if (!tripel_) {
        put(pc_.type == 3 ? "SC0,26,0,63;" : "SC0,26,0,64;");
        put("DI0,1;");
        put("SR.75,1.5;");
    } else {
        put(pc_.type == 3 ? "SC0,90,0,26;" : "SC0,91,0,26;");
        put("DI1,0;");
    }
    put("CS" + pc_.cset + ";CA" + pc_.cset + ";");
}

void PlotFile::label(double p, double q, std::string_view text) {
    // On a tripel plot no size is written here, so the one last given, for instance by put_size,
    // applies.
    if (!tripel_) put(q == 1 && (p == 1 || p == 20 || p == 22) ? "SR1,2;" : "SR.75,1.5;");
    put(transliterated_label(pc_.cset, p, q, text));
    put("");
}

void PlotFile::put_size(double w, double h) { put("SR" + plot_number(w) + "," + plot_number(h) + ";"); }

// Needs the scale of text_page. Colour 8 falls to pen 1, and the path returns to its starting
// corner before the pen is lifted.
void PlotFile::frame() {
    set_pen(8);
    double x1 = x1_limit(), y1 = y1_limit();
    put("PU;" + pa(0, y1) + "PD;");
    put(pa(x1, y1));
    put(pa(x1, 0));
    put(pa(0, 0));
    put(pa(0, y1) + "PU;");
}

void PlotFile::finish() {
    // This corner is given in text page units as well, so text_page must have come first.
    put(pa(0, y1_limit()));
    put("SP0;DF;");
    // Type 3 ends with byte 4 and a semicolon; the others get an empty line instead.
    put(pc_.type == 3 ? std::string{char(4), ';'} : std::string());
}

}  // namespace orbi::gfx
