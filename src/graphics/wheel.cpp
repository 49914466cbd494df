#include "graphics/wheel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "graphics/chart_texts.h"
#include "graphics/chord_geometry.h"
#include "graphics/glyphs.h"
#include "graphics/primitives.h"
#include "graphics/print_dialog.h"
#include "graphics/wheel_plotter.h"
#include "paper/plot_svg.h"
#include "platform/format.h"
#include "platform/graphics/page_show.h"
#include "state/colors.h"
#include "state/operations.h"

namespace orbi {

using namespace gfx;
using astro::INT;
using astro::reduce_2pi;
using astro::reduce_360;

namespace {

// What one drawing fixes at its start.
struct Plan {
    int op = 1;
    bool two_charts = false;
    bool mirrored = false;  // moon-node charts: the zodiac runs the other way
    bool card1_screen = false;
    bool k_layout = false;  // the ring layout "k"
    bool blank = true;      // the plotter draws the template parts
    bool chart = true;      // the plotter draws the chart parts
    bool tripel = false;    // the plotter draws a wheel of a tripel sheet
    bool signs = false;     // the plotter draws every sign glyph
    double rho = 0;         // rotation, radians
    int min_sep = 3;
    int card = 3;
    int last = 10;  // N: the last body drawn
    int phase0 = 0, phase1 = 0;
    std::vector<double> display[2];
    std::vector<int> level;
};

bool entry_is(const ChartState& st, int entry, const char* value) {
    return st.config[size_t(entry)] == value;
}

bool op_in(int op, std::initializer_list<int> ops) {
    for (int o : ops)
        if (o == op) return true;
    return false;
}

// `as_page`: the plotter draws the wheel of the screen page, turned as the
// page is, with every part, on a single sheet of its own.
Plan make_plan(const ChartState& st, int device, bool as_page) {
    Plan p;
    p.op = st.operation;
    p.card = st.card;
    p.two_charts = op_in(p.op, {2, 4, 6, 11, 21});
    p.mirrored = op_in(p.op, {5, 6});
    p.card1_screen = device == 0 && st.card == 1;
    p.k_layout = entry_is(st, CFG_RING_LAYOUT, "k");
    // A template sheet being plotted is all template parts.
    p.blank =
        device == 0 || as_page || entry_is(st, CFG_BLANK_SHEET, "l") || entry_is(st, CFG_TEMPLATE_ONLY, "j");
    p.chart = device == 0 || as_page || !entry_is(st, CFG_TEMPLATE_ONLY, "j");
    p.tripel = device == 1 && !as_page && st.multi_plot == 1;
    p.signs = as_page;
    p.last = st.wheel_last_body;
    if (p.last < 0 || p.last > 10) p.last = 10;

    p.phase0 = moon_phase_flag(st.body_lon[0][0], st.body_lon[1][0], p.mirrored);
    if (p.two_charts) p.phase1 = moon_phase_flag(st.body_lon[0][1], st.body_lon[1][1], p.mirrored);

    const double asc = st.house_cusp[1][0];
    if (p.op == OP_COMPARISON) {
        p.rho = 15 * astro::RAD_PER_DEG;
    } else if (op_in(p.op, {3, 4, 5, 6})) {
        p.rho = 0;
    } else if (device == 1 && !as_page) {
        // On the plotter the wheel turns by the middle of the ascendant's sign,
        // so that one template sheet serves every chart of that sign.
        p.rho = reduce_2pi((INT(asc * astro::DEG_PER_RAD / 30) * 30 + 15) * astro::RAD_PER_DEG);
    } else {
        p.rho = asc;
    }
    // A single wheel stands on the upright sheet, a quarter turn from the
    // tripel sheet: every wheel turns by 90 degrees more, so that its start
    // lies at the left as on the screen.
    if (device == 1 && !p.tripel) p.rho = reduce_2pi(p.rho + 90 * astro::RAD_PER_DEG);
    p.min_sep = min_separation(device == 1, st.card, p.two_charts);

    for (int slot = 0; slot < (p.two_charts ? 2 : 1); ++slot) {
        std::vector<double> lon;
        for (int b = 0; b <= p.last; ++b) lon.push_back(st.body_lon[b][slot]);
        p.display[slot] = spread_glyphs(lon, p.min_sep);
    }
    p.level = ring_levels(p.display[0]);
    return p;
}

// The drawing of one wheel on one canvas.
class Wheel {
public:
    Wheel(Session& s, Canvas& c, int device, bool as_page)
        : st_(s.st), c_(c), dev_(device), p_(make_plan(s.st, device, as_page)), s_(c.frame.s) {}

    void draw() {
        const GlyphSet set = glyph_set_for(p_.card, entry_is(st_, CFG_LARGE_GLYPHS, "g"));
        table0_ = load_glyphs(set, p_.phase0);
        table1_ = p_.phase1 != p_.phase0 ? load_glyphs(set, p_.phase1) : table0_;

        if (dev_ == 1) {
            c_.plotter->load_glyphs(p_.phase0);
            // The labels of the wheel keep clear of the header written after them.
            for (const HeaderText& t : header_lines()) c_.plotter->reserve_text(t.row, t.col, t.text);
        }
        if (p_.blank) rings();
        spokes();
        if (p_.chart && !op_in(p_.op, {2, 3, 4}) &&
            (entry_is(st_, CFG_GOLDEN_SECTION, "j") || entry_is(st_, CFG_AGE_POINT, "j")))
            golden_and_age();
        if (!op_in(p_.op, {4, 6}) && dev_ == 1) {
            if (plotter_draws_signs()) sign_glyphs_plotter();
        } else if (!op_in(p_.op, {4, 6})) {
            if (entry_is(st_, CFG_STROKE_SIGNS, "p"))
                sign_glyphs_strokes();
            else
                sign_glyphs_outline();
        }
        if (p_.chart) bodies_and_aspects();
        if (dev_ == 0) {
            header_texts();
            return;
        }
        if (c_.plotter->header_page()) header_texts();
        c_.plotter->end_sheet();
    }

private:
    double R(double r) const { return r * s_; }
    // Screen angle of a longitude in degrees.
    double lon_angle(double lon) const { return reduce_2pi(lon * astro::RAD_PER_DEG - p_.rho); }
    double sign_angle(double lon) const { return lon_angle(p_.mirrored ? -lon : lon); }
    double cusp_angle(int i, int slot = 0) const { return st_.house_cusp[i][slot] - p_.rho; }

    void radial(double a, double r1, double r2) { segment(c_, a, a, R(r1), R(r2), SOLID, dev_); }

    void rings() {
        const bool screen = dev_ == 0;
        if (!screen) {
            // The plotter's rings: a dot at the centre, its own circles and degree strokes.
            c_.plotter->centre_dot();
            if (p_.k_layout) {
                for (double r : {0.82, 5.01, 6.64, 8.36}) c_.plotter->circle(R(r));
                return;
            }
            c_.plotter->circle(R(0.82));
            for (int g = 0; g < 360; ++g) radial(lon_angle(g), 4.96, 5.01);
            for (int g = 0; g < 360; ++g) {
                const double a = lon_angle(g);
                if (g % 10 == 0)
                    radial(a, 6.57, 6.92);
                else if (g % 5 == 0)
                    radial(a, 6.64, 6.81);
                else
                    radial(a, 6.64, 6.74);
                outer_degree_stroke(g, false);
            }
            return;
        }
        circle(c_, R(0.82));
        circle(c_, R(6.64));
        if ((p_.card == 2 || p_.card == 3) && !p_.k_layout) {
            for (int g = 0; g < 360; g += 5) dot(c_, lon_angle(g), R(5.01), dev_);
            for (int g = 0; g < 90; ++g) outer_degree_stroke(g, true);
        } else {
            circle(c_, R(5.01));
            circle(c_, R(8.36));
        }
    }

    // The degree stroke of longitude g on the outer edge of the sign ring; on
    // the screen also turned by 180, 90 and 270 degrees about the centre.
    void outer_degree_stroke(int g, bool turned) {
        double r1 = 8.36, r2 = 8.50;
        if (g % 10 == 0)
            r1 = 8.27, r2 = 8.73;
        else if (g % 5 == 0)
            r2 = 8.58;
        const double a = lon_angle(g);
        radial(a, r1, r2);
        if (!turned) return;
        const Point u = polar_point(c_, a, R(r1)), v = polar_point(c_, a, R(r2));
        const double k = c_.frame.k;
        line(c_, -u.x, -u.y, -v.x, -v.y, SOLID, dev_);
        line(c_, k * u.y, -u.x / k, k * v.y, -v.x / k, SOLID, dev_);
        line(c_, -k * u.y, u.x / k, -k * v.y, v.x / k, SOLID, dev_);
    }

    void spokes() {
        switch (p_.op) {
            case OP_COMPARISON:
                if (p_.blank) sign_boundaries(true);
                if (p_.chart) axes_of_two_charts();
                break;
            case OP_HOUSES:
            case OP_MOON_NODE:
                if (p_.chart) sign_boundaries(true);
                if (p_.blank) house_cusps();
                break;
            case OP_HOUSE_COMPARISON:
            case OP_MOON_NODE_COMPARISON:
                if (p_.chart) aries_spokes();
                if (p_.blank) house_cusps();
                break;
            default:
                if (p_.blank) sign_boundaries(true);
                if (p_.chart) house_cusps();
                break;
        }
    }

    // Radii of the sign boundaries; `with_operation` lets the house and
    // moon-node charts take the narrow ones.
    void boundary_radii(bool with_operation, double& r1, double& r2) const {
        const bool narrow = (with_operation && op_in(p_.op, {3, 4, 5, 6})) || p_.k_layout || p_.card1_screen;
        r1 = narrow ? 6.64 : 6.57;
        r2 = narrow ? 8.36 : 8.73;
    }

    void sign_boundaries(bool with_operation) {
        double r1, r2;
        boundary_radii(with_operation, r1, r2);
        for (int i = 1; i <= 12; ++i) radial(sign_angle(st_.sign_cusp[i][0]), r1, r2);
    }

    void aries_spokes() {
        double r1, r2;
        boundary_radii(false, r1, r2);
        radial(sign_angle(st_.sign_cusp[1][0]), r1, r2);
        radial(sign_angle(st_.sign_cusp[1][1]), r1, r2);
    }

    // One screen label at an anchor: the main text two columns wide, and a
    // character to its right or to its left.
    void screen_label(Point at, std::string_view main, std::string_view right, std::string_view left) {
        const double w = c_.frame.w, h = c_.frame.h;
        copy_label(c_, main, 2, {at.x - 0.25 * w, at.y - 0.44 * h});
        if (!right.empty()) copy_label(c_, right, 2, {at.x + w, at.y - 0.44 * h});
        if (!left.empty()) copy_label(c_, std::string(left) + " ", 1, {at.x - 1.5 * w, at.y - 0.44 * h});
    }

    void house_cusps() {
        const bool op36 = op_in(p_.op, {3, 4, 5, 6});
        const double inner = op36 && !p_.k_layout && !p_.card1_screen ? 8.27 : 8.36;
        for (int i = 1; i <= 12; ++i) {
            const bool angle_cusp = i % 3 == 1;
            const double outer = angle_cusp ? 10.18 : (dev_ == 1 && op36 ? 9.38 : 9.96);
            radial(cusp_angle(i), inner, outer);
        }
        // The labels read one character each from this list; cusps 4 and 7
        // take a second one to the right, cusps 1, 10, 11 and 12 one to the left.
        static const char LIST[] = "CA23IC56DC89CM1121";
        int next = 0;
        for (int i = 1; i <= 12; ++i) {
            const bool angle_cusp = i % 3 == 1;
            const std::string main(1, LIST[next++]);
            std::string right, left;
            if (i == 4 || i == 7) right = std::string(1, LIST[next++]);
            if (i == 1 || i == 10 || i == 11 || i == 12) left = std::string(1, LIST[next++]);
            set_pen(c_, angle_cusp ? 4 : 8, dev_);
            double r = 9.56, delta = dev_ == 0 && p_.card == 1 ? 4 : 3;
            if (dev_ == 1 && op36 && !angle_cusp) r = 9.16, delta = 2;
            const Point at = polar_point(c_, cusp_angle(i) + delta * astro::RAD_PER_DEG, R(r));
            if (dev_ == 0)
                screen_label(at, main, right, left);
            else if (op36 && !angle_cusp)
                c_.plotter->house_label(at, spoke_direction(i), 1, main, right, left);
            else
                c_.plotter->house_label(at, axis_direction(), 1.5, main, right, left);
        }
        if (dev_ == 0) clear_label_row(c_);
    }

    void axes_of_two_charts() {
        int off[2][2] = {{1, 1}, {1, 1}};
        const int cusps[2] = {1, 10};
        for (int ki = 0; ki < 2; ++ki)
            for (int j : cusps) {
                double d = (st_.house_cusp[cusps[ki]][0] - st_.house_cusp[j][1]) * astro::DEG_PER_RAD;
                if (d < -180) d += 360;
                if (std::fabs(d) < p_.min_sep) {
                    if (d > 0)
                        off[1][ki] = -1;
                    else
                        off[0][ki] = -1;
                }
            }
        for (int ki = 0; ki < 2; ++ki)
            for (int slot = 0; slot < 2; ++slot) {
                const int i = cusps[ki];
                set_pen(c_, 8, dev_);
                radial(cusp_angle(i, slot), 8.36, 10.18);
                set_pen(c_, 4, dev_);
                const double shift = off[slot][ki] * 1.25 * astro::PI / 36;  // 6.25 degrees
                const Point at = polar_point(c_, cusp_angle(i, slot) + shift, R(9.56));
                const std::string main = "C" + std::to_string(slot + 1);
                const std::string left = ki == 0 ? "A" : "M";
                if (dev_ == 0)
                    screen_label(at, main, "", left);
                else
                    c_.plotter->axis_label(at, axis_direction(), slot, left[0]);
            }
        if (dev_ == 0) clear_label_row(c_);
    }

    void golden_and_age() {
        const bool golden = entry_is(st_, CFG_GOLDEN_SECTION, "j"),
                   age_point = entry_is(st_, CFG_AGE_POINT, "j");
        if (dev_ == 1 && age_point)
            c_.plotter->age_point_start();
        else
            set_pen(c_, 1, dev_);
        const int birth_year = int(to_number(text_tail(st_.data_text[0][F_DATE], 4)));
        const int age = current_year() - birth_year;
        double cusp[13];
        for (int i = 0; i <= 12; ++i) cusp[i] = st_.house_cusp[i][0];
        int mark_house = 0, mark_division = 0;
        const std::vector<AgeStroke> strokes = age_point_strokes(cusp, age, &mark_house, &mark_division);
        for (int i = 1; i <= 12; ++i) {
            const int next = i == 12 ? 1 : i + 1;
            const double span = reduce_2pi(cusp[next] - cusp[i]);
            if (golden) {
                dot(c_, cusp[i] + (1 - GOLDEN) * span - p_.rho, R(8.27), dev_);
                radial(cusp[i] + GOLDEN * span - p_.rho, 8.17, 8.36);
            }
            if (!age_point) continue;
            for (const AgeStroke& a : strokes)
                if (a.house == i) radial(a.angle - p_.rho, a.r1, a.r2);
            if (dev_ == 1 && mark_house == i)
                c_.plotter->age_year(polar_point(c_, cusp[i] + mark_division * span / 6 - p_.rho, R(9.22)),
                                     text_tail(std::to_string(current_year()), 2));
        }
    }

    struct SignAnchor {
        double a = 0;      // radians
        double half = 15;  // half the sign's span, degrees
    };
    SignAnchor sign_anchor(int i) const {
        const int next = i == 12 ? 1 : i + 1;
        const double half = reduce_360(st_.sign_cusp[next][0] - st_.sign_cusp[i][0]) / 2;
        double centre = st_.sign_cusp[i][0] + half;
        if (p_.mirrored) centre = -centre;
        return {lon_angle(centre), half};
    }

    // Plotter label directions in degrees: the angle cusps and axes read
    // across the sheet, the other cusps of the house and moon-node charts
    // along their spoke.
    double axis_direction() const { return p_.tripel ? 180 : 90; }
    double spoke_direction(int i) const {
        double theta = (cusp_angle(i) * astro::DEG_PER_RAD + 2) + 90;
        if (i >= 8) theta += 180;
        return reduce_360(theta);
    }

    // The sign glyphs are a fixed part of a radix sheet (its wheel is turned
    // by the ascendant's sign): the plotter draws them on a blank sheet, onto
    // a template that has none of its own, and into the coloured template it
    // plots itself. In house and moon-node charts they move with the chart.
    bool plotter_draws_signs() const {
        if (p_.signs) return true;
        if (op_in(p_.op, {3, 5})) return p_.chart;
        if (entry_is(st_, CFG_BLANK_SHEET, "l")) return true;
        return entry_is(st_, CFG_COLOURED_TEMPLATE, "j") ? entry_is(st_, CFG_TEMPLATE_ONLY, "j") : p_.chart;
    }

    void sign_glyphs_plotter() {
        static const int ORDER[12] = {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12};
        for (int sign : ORDER) {
            const SignAnchor an = sign_anchor(sign);
            const double theta = reduce_360(an.a * astro::DEG_PER_RAD + 90);
            c_.plotter->sign_glyph(sign, polar_point(c_, an.a, R(7.55)), an.half, theta);
        }
    }

    void sign_glyphs_strokes() {
        const double r0 = R(7.55);
        const double u = 32 * 0.8 * c_.frame.h * s_ / 600;
        for (int sign = 1; sign <= 12; ++sign) {
            const SignAnchor an = sign_anchor(sign);
            const StrokeSign& g = stroke_sign(sign);
            set_pen(c_, g.colour, dev_);
            auto across = [&](int x) { return an.a - x * an.half / 30 * astro::RAD_PER_DEG; };
            for (const SignItem& it : g.items) {
                if (it.dot) {
                    set_pixel(c_, polar_point(c_, across(it.x1), r0 + it.y1 * s_ / 30));
                } else {
                    const Point a = polar_point(c_, across(it.x1), r0 + it.y1 * u);
                    const Point b = polar_point(c_, across(it.x2), r0 + it.y2 * u);
                    line(c_, a.x, a.y, b.x, b.y, SOLID, dev_);
                }
            }
        }
    }

    void sign_glyphs_outline() {
        static const int ORDER[12] = {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12};
        for (int n = 0; n < 12; ++n) {
            const int sign = ORDER[n];
            const SignAnchor an = sign_anchor(sign);
            const Point at = polar_point(c_, an.a, R(7.55));
            const double theta = reduce_360(an.a * astro::DEG_PER_RAD + 90);
            const PixelPoint px = c_.page->to_pixel(at.x, at.y);
            std::string cmd;
            if (n % 3 == 0) cmd = "C" + std::to_string(sign_element_colour(sign)) + " ";
            cmd += "BM" + std::to_string(px.x) + "," + std::to_string(px.y) + " S2 TA=turn; ";
            gfx::draw(c_, cmd + sign_outline_drawing(sign), {{"turn", theta}});
        }
    }

    void bodies_and_aspects() {
        const int N = p_.last;
        const int compared = p_.two_charts ? 1 : 0;
        const int last_partner = entry_is(st_, CFG_ASC_ASPECTS, "j") ? N + 1 : N;
        HalfStyles styles;
        if (dev_ == 1) c_.plotter->body_size(p_.two_charts);
        for (int b = 0; b <= N; ++b) {
            const double r0 = p_.two_charts ? 5.825 - 0.4 : 5.825 + 0.3 * p_.level[size_t(b)];
            const Point g0 = polar_point(c_, lon_angle(p_.display[0][size_t(b)]), R(r0));
            Point g1;
            if (p_.two_charts) g1 = polar_point(c_, lon_angle(p_.display[1][size_t(b)]), R(5.825 + 0.4));
            set_pen(c_, b == 0 || b == 1 || b == 6 ? 6 : 1, dev_);
            body_glyph(table0_, b, g0);
            if (p_.two_charts) {
                if (dev_ == 1 && b == 1 && p_.phase1 != p_.phase0) c_.plotter->load_glyphs(p_.phase1);
                body_glyph(table1_, b, g1);
                if (dev_ == 1 && b == 1 && p_.phase1 != p_.phase0) c_.plotter->load_glyphs(p_.phase0);
            }
            if (st_.body_retro[b][0] == "R") {
                set_pen(c_, 4, dev_);
                retro_mark(table0_, g0);
            }
            if (p_.two_charts && st_.body_retro[b][1] == "R") {
                set_pen(c_, 4, dev_);
                retro_mark(table1_, g1);
            }

            const int first = p_.two_charts ? 0 : b + 1;
            for (int j = first; j <= last_partner; ++j) {
                const int kind = st_.aspect_kind[b][j], cls = st_.aspect_class[b][j];
                if (kind == 0 || (entry_is(st_, CFG_CLASS2_ASPECTS, "n") && cls == 2)) continue;
                const double lon_b = st_.body_lon[b][0];
                // The ascendant of the compared chart stands in as partner N + 1.
                const double lon_j =
                    j == N + 1 ? st_.house_cusp[1][compared] * astro::DEG_PER_RAD : st_.body_lon[j][compared];
                const double a1 = lon_angle(lon_b), a2 = lon_angle(lon_j);
                set_pen(c_, aspect_colour(kind), dev_);
                styles = half_styles(cls, styles);
                if (kind == 1) {
                    conjunction(a1, a2, lon_j - lon_b, cls);
                    continue;
                }
                const Point p1 = polar_point(c_, a1, R(4.51)), p2 = polar_point(c_, a2, R(4.51));
                const double c = dev_ == 0 ? 1.03 : 1;
                // The plotter draws a thickened line other than an
                // opposition as one path, the pen down from end to end.
                const bool thick = cls == 6 || cls == 7;
                const bool one_path = dev_ == 1 && thick && kind != 7;
                std::vector<Stroke> pieces = aspect_pieces(p1, p2, kind, cls, styles, R(0.82), c);
                if (thick) {
                    const std::vector<int> steps =
                        dev_ == 0 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 3, 5};
                    for (const Stroke& piece :
                         thickening(p1, p2, kind, cls == 6 ? 0.02 : 0.035, c_.frame.k, R(0.82), c, steps))
                        pieces.push_back({piece.a, piece.b, SOLID});
                }
                for (size_t n = 0; n < pieces.size(); ++n) {
                    const Stroke& piece = pieces[n];
                    line(c_, piece.a.x, piece.a.y, piece.b.x, piece.b.y, piece.style, dev_,
                         one_path && n + 1 < pieces.size());
                }
            }
            set_pen(c_, 8, dev_);
            for (int slot = 0; slot < (p_.two_charts ? 2 : 1); ++slot) {
                const double a = lon_angle(st_.body_lon[b][slot]);
                radial(a, 4.51, 5.01);
                radial(a, 6.64, 6.82);
            }
        }
    }

    void conjunction(double a1, double a2, double delta_deg, int cls) {
        double delta = reduce_360(delta_deg + 180) - 180;
        delta *= astro::RAD_PER_DEG;
        const double step = dev_ == 0 ? 0.015 : 0.03;
        // On the plotter the chords are one path, the pen lifted after the last.
        const std::vector<Chord> chords = conjunction_fan(a1, a2, delta, cls, 5.01, step);
        for (size_t n = 0; n < chords.size(); ++n) {
            const Chord& ch = chords[n];
            const Point u = polar_point(c_, ch.a1, R(ch.r)), v = polar_point(c_, ch.a2, R(ch.r));
            line(c_, u.x, u.y, v.x, v.y, SOLID, dev_, dev_ == 1 && n + 1 < chords.size());
        }
    }

    void body_glyph(const GlyphTable& t, int b, Point at) {
        if (dev_ == 0)
            put_glyph(c_, t, b, at);
        else
            c_.plotter->body_glyph(b, at);
    }
    void retro_mark(const GlyphTable& t, Point at) {
        if (dev_ == 0)
            put_retro(c_, t, at);
        else
            c_.plotter->retro_mark(at);
    }

    struct HeaderText {
        int row, col;
        std::string text;
    };

    // The header texts with their rows and columns.
    std::vector<HeaderText> header_lines() const {
        const int W = dev_ == 1 ? c_.plotter->right_edge() : 81;
        std::vector<HeaderText> lines;
        auto put = [&](int row, const std::string& text, bool right) {
            lines.push_back({row, right ? std::max(1, W - int(text.size())) : 1, text});
        };
        // The four lines of a data set: name, date and time, place, coordinates.
        auto person = [&](int d, bool right) {
            put(22, st_.data_text[d][F_FIRST_NAME] + " " + st_.data_text[d][F_SURNAME], right);
            put(23, compact_date(st_, d) + "  " + st_.data_text[d][F_TIME], right);
            put(24, st_.data_text[d][F_PLACE], right);
            put(25, coordinates_text(st_, d), right);
        };
        put(1, "ORBIMETER V" + st_.version_text, false);
        put(1, today_text(), true);
        put(2, st_.title + st_.subtitle, true);
        put(3, st_.house_system_name + st_.houses_suffix, true);
        person(0, false);
        if (op_in(p_.op, {2, 4, 6, 8, 10})) person(1, true);
        if (op_in(p_.op, {9, 14, 15, 16})) {
            put(24, st_.data_text[2][F_PLACE], true);
            put(25, coordinates_text(st_, 2), true);
        }
        if (p_.op >= OP_TRANSITS && p_.op <= OP_SEPTAR) {
            put(22, "Bezugszeitpunkt:", true);
            put(23, compact_date(st_, 2) + "  " + st_.data_text[2][F_TIME], true);
        }
        return lines;
    }

    void header_texts() {
        set_pen(c_, PAGE_TEXT_COLOUR, dev_);
        for (const HeaderText& t : header_lines()) label(c_, t.row, t.col, dev_, t.text);
    }

    ChartState& st_;
    Canvas& c_;
    int dev_;
    Plan p_;
    double s_;
    GlyphTable table0_, table1_;
};

}  // namespace

namespace gfx {
void draw_wheel_on(Session& s, Canvas& c, int device) { Wheel(s, c, device, false).draw(); }
}  // namespace gfx

std::string wheel_svg(Session& s) {
    // A plotter of its own, whatever the configuration says: the square sheet
    // with eight pens, no frame, the whole wheel; the file stays in memory.
    gfx::PlotterConfig pc;
    pc.type = 2;
    pc.pens = 8;
    gfx::Sheet sheet;
    gfx::sheet_for(pc, sheet);
    gfx::PlotFile plot(pc, sheet, false);
    plot.setup(s.st.operation);
    gfx::WheelPlotter out(s.st, plot);
    Canvas c;
    c.frame = plotter_frame();
    c.plotter = &out;
    Wheel(s, c, 1, true).draw();
    return plot_to_svg(plot.text()).svg;
}

void draw_wheel(Session& s, PlotterOut* plotter) {
    ChartState& st = s.st;
    if (st.to_plotter == 1) {
        if (!plotter) return;
        Canvas c;
        c.frame = plotter_frame();
        c.plotter = plotter;
        draw_wheel_on(s, c, 1);
        return;
    }
    GraphicsPage page(int(std::lround(to_number(st.config[CFG_CARD]))));
    st.card = int16_t(page.card());
    begin_page(s.con, s.dir, page);
    Canvas c;
    c.session = &s;
    c.page = &page;
    c.card = st.card;
    c.frame = screen_frame(page.mode(), to_number(st.config[CFG_WINDOW_WIDTH]),
                           to_number(st.config[CFG_WHEEL_SCALE]));
    page.set_window(-c.frame.X, -10, c.frame.X, 10);
    if (st.card == 3) {
        page.set_foreground(8);
        page.set_background(config_color(st, CFG_PAGE_BACKGROUND));
    }
    draw_wheel_on(s, c, 0);
    // Kept beside the page's PNG file: made once, when the file is first written.
    page.vector_picture = [&s, svg = std::string()]() mutable {
        if (svg.empty()) svg = wheel_svg(s);
        return svg;
    };
    print_dialog(s, page);
    end_page(s.con, page);
    normal_colors(s);
}

}  // namespace orbi
