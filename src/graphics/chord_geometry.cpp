#include "graphics/chord_geometry.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi::gfx {

using astro::SGN;

int aspect_colour(int kind) {
    switch (kind) {
        case 1:
            return 12;
        case 2:
        case 6:
            return 10;
        case 3:
        case 5:
            return 9;
        default:
            return 4;
    }
}

HalfStyles half_styles(int aspect_class, HalfStyles previous) {
    switch (aspect_class) {
        case 2:
            return {DASHED, DASHED};
        case 3:
            return {SOLID, DASHED};
        case 4:
            return {DASHED, SOLID};
        case 5:
        case 6:
        case 7:
            return {SOLID, SOLID};
        default:
            return previous;
    }
}

namespace {

// The two pieces of a line that passes inside the inner circle, or none when it does not.
bool gap_pieces(Point p1, Point p2, HalfStyles styles, double inner, double c, std::vector<Stroke>& out) {
    const Point m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const double D = inner * inner - (m.x * m.x + m.y * m.y);
    if (D <= 0) return false;
    const double L =
        std::sqrt((p1.x - m.x) * (p1.x - m.x) + (p1.y - m.y) * c * (p1.y - m.y) * c) - std::sqrt(D);
    Point e1, e2;
    if (std::fabs(p1.x - p2.x) < 0.1) {
        const double sg = SGN(p1.y - p2.y);
        e1 = {p1.x, p1.y - sg * L};
        e2 = {p2.x, p2.y + sg * L};
    } else {
        const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const double ux = (p2.x - p1.x) / len, uy = (p2.y - p1.y) / len;
        e1 = {p1.x + ux * L, p1.y + uy * L};
        e2 = {p2.x - ux * L, p2.y - uy * L};
    }
    out.push_back({p1, e1, styles.first});
    out.push_back({p2, e2, styles.second});
    return true;
}

}  // namespace

std::vector<Stroke> aspect_pieces(Point p1, Point p2, int kind, int aspect_class, HalfStyles styles,
                                  double inner, double c) {
    std::vector<Stroke> out;
    if (kind == 7 && gap_pieces(p1, p2, styles, inner, c, out)) return out;
    if (aspect_class >= 5 && aspect_class <= 7) {
        out.push_back({p1, p2, SOLID});
    } else {
        const Point m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
        out.push_back({p1, m, styles.first});
        out.push_back({m, p2, styles.second});
    }
    return out;
}

std::vector<Stroke> thickening(Point p1, Point p2, int kind, double d, double k, double inner, double c,
                               const std::vector<int>& steps) {
    static const double FACTOR[5] = {0.47, 0.42, 0.36, 0.29, 0.20};
    std::vector<Stroke> out;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double len = std::hypot(dx, dy);
    if (len == 0) return out;
    // The unit normal; a line exactly along an axis still has one (the slope's
    // sign counts as positive there).
    const double slope_sign = dx * dy < 0 ? -1 : 1;
    const double nx = std::fabs(dy) / len, ny = -slope_sign * std::fabs(dx) / len;
    const double ux = dx / len, uy = dy / len;
    const Point m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    // One pen path: the pen goes from where it stands to the near end of the
    // next parallel, along it, and back to the previous piece's end on that
    // side. It starts at P2, the previous piece being P1-P2 itself.
    Point prev1 = p1, prev2 = p2, pen = p2;
    bool pen_at_p2_side = true;
    for (int i : steps) {
        if (i < 1 || i > 5) continue;
        const double f = FACTOR[i - 1];
        for (int side : {-1, 1}) {
            const Point mid{m.x + side * i * d * nx / 4, m.y + side * i * d * ny / 4 / k};
            const Point a{mid.x - ux * f * len, mid.y - uy * f * len};  // towards P1
            const Point b{mid.x + ux * f * len, mid.y + uy * f * len};  // towards P2
            const Point from = pen_at_p2_side ? b : a, to = pen_at_p2_side ? a : b;
            out.push_back({pen, from, SOLID});
            std::vector<Stroke> bent;
            if (kind == 7 && gap_pieces(from, to, {SOLID, SOLID}, inner, c, bent))
                out.insert(out.end(), bent.begin(), bent.end());
            else
                out.push_back({from, to, SOLID});
            pen = pen_at_p2_side ? prev1 : prev2;
            out.push_back({to, pen, SOLID});
            pen_at_p2_side = !pen_at_p2_side;
            prev1 = a;
            prev2 = b;
        }
    }
    return out;
}

double fan_depth(int aspect_class) {
    switch (aspect_class) {
        case 2:
            return 0.15;
        case 5:
            return 0.25;
        case 6:
            return 0.35;
        default:
            return 0.45;
    }
}

std::vector<Chord> conjunction_fan(double a1, double a2, double delta, int aspect_class, double outer,
                                   double step) {
    std::vector<Chord> chords;
    const double t_max = fan_depth(aspect_class);
    // A fixed count of chords: t = 0, step, ... up to t_max.
    const int count = int(std::floor(t_max / step + 1e-9));
    for (int i = 0; i <= count; ++i) {
        const double t = i * step;
        if (aspect_class == 3) a2 = a1 + delta * t / t_max;
        if (aspect_class == 4) a1 = a2 - delta * t / t_max;
        chords.push_back({a1, a2, outer - t_max + t});
    }
    return chords;
}

}  // namespace orbi::gfx
