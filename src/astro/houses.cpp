#include "astro/houses.h"

#include <cmath>

#include "astro/angles.h"

namespace orbi::astro {

namespace {

// The sky of one chart, with the functions of its angles formed once.
struct Sky {
    double r;      // ramc, radians
    double r_deg;  // ramc, degrees
    double eps;    // obliquity, radians
    double phi;    // geographic latitude, radians
    double cos_e, sin_e, tan_e, tan_p;
    bool polar;  // beyond a polar circle: parts of the ecliptic never rise or set
};

// One twelfth of the circle per house; the cusps of most systems start at house
// 1 with 90 degrees from the meridian.
double house_offset_deg(int k) { return 30.0 * k + 60; }

// atan(ratio) brought into [0, 2*PI) by the rule of the whole computation:
// add PI when the arctangent is negative, and again when the quantity y (the
// numerator of the ratio) is negative.
double quadrant_rule(double ratio, double y) {
    double a = std::isnan(ratio) ? 0 : std::atan(ratio);
    if (a < 0) a += PI;
    if (y < 0) a += PI;
    return a;
}

// atan(y / x) with the quadrant rule on y. Where y and x are both 0 there is
// no direction; the answer is then 0, not a failed division.
double quadrant_atan(double y, double x) {
    if (y == 0 && x == 0) return 0;
    return quadrant_rule(y / x, y);
}

// The circle through the equator point a with pole height atan(q) cuts the
// ecliptic twice, half a circle apart; the quadrant rule gives the cut on the
// side of a wherever |q| < cot(obliquity), which holds for every pole up to
// the polar circles. Beyond them it can give the cut opposite a (for the
// ascendant: the western point of the horizon); far_cut says when it does.
bool far_cut(const Sky& s, double a, double q) { return s.polar && s.cos_e - q * s.sin_e * std::cos(a) < 0; }

// The other cut of the same circle: half a circle on, radians in [0, 2*PI).
double other_cut(double l) {
    l += PI;
    return l < 2 * PI ? l : l - 2 * PI;
}

// Ecliptic longitude, radians in [0, 2*PI), where the circle through the
// equator point a (counted like right ascension) with pole height atan(q)
// cuts the ecliptic on the side of a.
double ecliptic_point(const Sky& s, double a, double q) {
    const double l = quadrant_atan(std::sin(a), std::cos(a) * s.cos_e - q * s.sin_e);
    return far_cut(s, a, q) ? other_cut(l) : l;
}

// Regiomontanus and Campanus divide the sky by circles through the north and
// south points of the horizon: the cusp is where the ecliptic crosses the half
// of such a circle that holds its equator point a. Up to the polar circles the
// quadrant rule gives that crossing; beyond them it can give the one on the
// other half, and the side is tested on the sphere (x towards the equinox, z
// towards the north pole).
double house_circle_point(const Sky& s, double a, double q) {
    const double l = quadrant_atan(std::sin(a), std::cos(a) * s.cos_e - q * s.sin_e);
    if (!s.polar) return l;
    const double sin_p = std::sin(s.phi);
    const double nx = -sin_p * std::cos(s.r), ny = -sin_p * std::sin(s.r),
                 nz = std::cos(s.phi);                // north point
    const double px = std::cos(a), py = std::sin(a);  // equator point
    // The direction from the north point towards the equator point's half.
    const double pn = px * nx + py * ny;
    const double ux = px - pn * nx, uy = py - pn * ny, uz = -pn * nz;
    const double side = std::cos(l) * ux + std::sin(l) * s.cos_e * uy + std::sin(l) * s.sin_e * uz;
    return side < 0 ? other_cut(l) : l;
}

// Radians to degrees in [0, 360).
double circle_deg(double radians) { return reduce_360(to_degrees(radians)); }

// Degrees to radians, brought into [0, 2*PI): the single subtraction of
// reduce_360 can leave 360 itself (an angle a hair below 0) or a hair below 0.
double circle_rad(double degrees) {
    double r = reduce_360(degrees) * RAD_PER_DEG;
    if (r < 0) r += 2 * PI;
    if (!(r < 2 * PI)) r = 0;
    return r;
}

// Radians brought into [0, 2*PI) in the same way.
double to_circle(double r) {
    if (r < 0) r += 2 * PI;
    if (!(r < 2 * PI)) r = 0;
    return r;
}

double mc_deg(const Sky& s) {
    double m = std::atan(std::tan(s.r) / s.cos_e);
    if (m < 0) m += PI;
    if (s.r > PI) m += PI;
    return circle_deg(m);
}

// The point of the ecliptic rising on the eastern horizon.
double ac_deg(const Sky& s) {
    // ecliptic_point(R + pi/2, tan phi), written out.
    const double a = quadrant_atan(std::cos(s.r), -std::sin(s.r) * s.cos_e - s.tan_p * s.sin_e);
    return circle_deg(far_cut(s, s.r + PI / 2, s.tan_p) ? other_cut(a) : a);
}

double vertex_rad(const Sky& s) {
    const double y = std::cos(s.r + PI);
    const double x = -std::sin(s.r + PI) * s.cos_e - s.sin_e / s.tan_p;
    return quadrant_atan(y, x);
}

double east_point_rad(const Sky& s) { return quadrant_atan(std::cos(s.r), s.cos_e * -std::sin(s.r)); }

using Cusps = std::array<double, 12>;  // degrees; c[k - 1] is the cusp of house k

// Opposite houses: cusp k + 6 is cusp k turned by 180 degrees, k = 1...6.
void fill_opposites(Cusps& c) {
    for (int k = 0; k < 6; ++k) c[k + 6] = reduce_360(c[k] + 180);
}

// Koch: false where the MC degree has no ascensional difference.
bool koch(const Sky& s, Cusps& c) {
    const double x = std::sin(s.r) * s.tan_p * s.tan_e;
    if (!(std::fabs(x) < 1)) return false;
    const double ad_deg = to_degrees(arc_sin(x));
    for (int k = 1; k <= 12; ++k) {
        const double h = reduce_360(house_offset_deg(k));
        double f = h / 90 - 1, sigma = 1;
        if (h >= 180) {
            f = h / 90 - 3;
            sigma = -1;
        }
        const double a = to_radians(reduce_360(s.r_deg + h + f * ad_deg));
        c[k - 1] = circle_deg(ecliptic_point(s, a, sigma * s.tan_p));
    }
    return true;
}

// One Placidus cusp: ten passes of the semi-arc with no convergence test, or
// passes until the right ascension settles. False where a pass finds no
// semi-arc. Result in degrees, not yet reduced.
bool placidus_cusp(const Sky& s, double start, double q, bool upper, Passes passes, double& out) {
    const double sigma = upper ? -1 : 1;
    const int most = passes == Passes::Ten ? 10 : PLACIDUS_MAX_PASSES;
    double rho = start;
    for (int pass = 0; pass < most; ++pass) {
        const double before = rho;
        const double x = std::sin(rho) * s.tan_e * s.tan_p * sigma;
        if (!(std::fabs(x) <= 1)) return false;
        // alpha = arccos x in (0, pi): the diurnal semi-arc (upper), the nocturnal one (lower).
        double alpha = std::atan(std::sqrt(1 - x * x) / x);
        if (alpha < 0 || (alpha == 0 && x < 0)) alpha += PI;
        rho = upper ? s.r + alpha / q : s.r + PI - alpha / q;
        if (passes == Passes::Converged && std::fabs(rho - before) < PLACIDUS_TOLERANCE) break;
    }
    out = to_degrees(quadrant_rule(std::tan(rho) / s.cos_e, std::sin(rho)));
    return true;
}

bool placidus(const Sky& s, double mc, double ac, Passes passes, Cusps& c) {
    double c11, c12, c2, c3;
    if (!placidus_cusp(s, s.r + to_radians(30), 3, true, passes, c11) ||
        !placidus_cusp(s, s.r + to_radians(60), 1.5, true, passes, c12) ||
        !placidus_cusp(s, s.r + to_radians(120), 1.5, false, passes, c2) ||
        !placidus_cusp(s, s.r + to_radians(150), 3, false, passes, c3))
        return false;
    c[0] = ac;
    c[1] = reduce_360(c2);
    c[2] = reduce_360(c3);
    c[3] = reduce_360(mc + 180);
    c[4] = reduce_360(c11 + 180);
    c[5] = reduce_360(c12 + 180);
    fill_opposites(c);
    return true;
}

void equal(double ac, Cusps& c) {
    const double b = reduce_360(ac - 30);
    for (int k = 1; k <= 12; ++k) c[k - 1] = reduce_360(30.0 * k + b);
}

void regiomontanus(const Sky& s, Cusps& c) {
    for (int k = 1; k <= 12; ++k) {
        const double h = to_radians(house_offset_deg(k));  // 90 to 420 degrees, not reduced
        c[k - 1] = circle_deg(house_circle_point(s, s.r + h, std::sin(h) * s.tan_p));
    }
}

void campanus(const Sky& s, Cusps& c) {
    const double cos_p = std::cos(s.phi);
    for (int k = 1; k <= 12; ++k) {
        // The extra millionth of a degree keeps tan h finite at 90 and 270 degrees.
        const double h = to_radians(30.0 * k + 60.000001);
        // The prime-vertical division projected onto the equator.
        const double g = quadrant_rule(std::tan(h) * cos_p, std::sin(h));
        c[k - 1] = circle_deg(house_circle_point(s, s.r + g, std::sin(g) * s.tan_p));
    }
}

void porphyry(double mc, double ac, Cusps& c) {
    double d1 = ac - mc;
    if (d1 < 0) d1 += 360;
    const double q1 = d1 / 3;
    const double ic = reduce_360(180 + mc);
    double d2 = ic - ac;
    if (d2 < 0) d2 += 360;
    const double q2 = d2 / 3;
    c[0] = ac;
    c[1] = reduce_360(ac + q2);
    c[2] = reduce_360(ac + 2 * q2);
    c[3] = reduce_360(ac + 3 * q2);
    c[4] = reduce_360(180 + mc + q1);
    c[5] = reduce_360(180 + mc + 2 * q1);
    fill_opposites(c);
}

void morinus(const Sky& s, Cusps& c) {
    for (int k = 1; k <= 12; ++k) {
        const double h = to_radians(house_offset_deg(k));
        const double y = std::sin(s.r + h) * s.cos_e;
        c[k - 1] = circle_deg(quadrant_atan(y, std::cos(s.r + h)));
    }
}

// One topocentric cusp, radians: the equator point a seen through the pole p.
// It is the ecliptic point of a with the pole's tangent, by another formula,
// and takes the cut of the quadrant rule.
double topocentric_cusp(const Sky& s, double a, double p) {
    const double x = std::atan(std::tan(p) / std::cos(a));
    const double b = x + s.eps;
    return quadrant_rule(std::cos(x) * std::tan(a) / std::cos(b), std::sin(a));
}

// Beyond the polar circles every cusp keeps the cut of the quadrant rule, and
// where the ascendant's is the western point the division is turned half a
// circle as a whole, the midheaven with it. The ascendant then lies less than
// half a circle behind the turned midheaven, so the cusps cannot run in the
// order of the zodiac: false, no such division.
bool topocentric(const Sky& s, double mc, Cusps& c) {
    if (far_cut(s, s.r + PI / 2, s.tan_p)) return false;
    // The poles of the intermediate houses are local values: the latitude is not changed.
    const double p1 = std::atan(s.tan_p / 3), p2 = std::atan(2 * s.tan_p / 3);
    const double step = to_radians(30);
    double r[6];
    r[3] = reduce_2pi(to_radians(mc + 180));
    double a = reduce_2pi(s.r + step);
    r[4] = reduce_2pi(topocentric_cusp(s, a, p1) + PI);
    a = reduce_2pi(a + step);
    r[5] = reduce_2pi(topocentric_cusp(s, a, p2) + PI);
    a = reduce_2pi(a + step);
    r[0] = topocentric_cusp(s, a, s.phi);
    a = reduce_2pi(a + step);
    r[1] = topocentric_cusp(s, a, p2);
    a = reduce_2pi(a + step);
    r[2] = topocentric_cusp(s, a, p1);
    for (int k = 0; k < 6; ++k) c[k] = circle_deg(r[k]);
    fill_opposites(c);
    return true;
}

void meridian(const Sky& s, Cusps& c) {
    for (int k = 1; k <= 12; ++k) {
        const double h = to_radians(house_offset_deg(k));
        const double y = std::sin(s.r + h);
        c[k - 1] = circle_deg(quadrant_atan(y, s.cos_e * std::cos(s.r + h)));
    }
}

// Whether the twelve cusps, house 1 to house 12 and back to 1, go once round
// the circle in the order of the zodiac, no two of them on the same degree.
bool in_zodiac_order(const Cusps& c) {
    double round = 0;
    for (int k = 0; k < 12; ++k) {
        double step = c[(k + 1) % 12] - c[k];
        if (step < 0) step += 360;
        if (!(step > 0)) return false;
        round += step;
    }
    return round < 540;  // 360 once round; twice round or more for cusps out of order
}

// The systems whose cusps can leave the order of the zodiac beyond the polar
// circles: every cusp there is a cut of its own circle, and the cuts can pass
// each other.
bool may_leave_order(int system) {
    return system == KOCH || system == PLACIDUS || system == REGIOMONTANUS || system == CAMPANUS ||
           system == TOPOCENTRIC;
}

double finite_or_zero(double x) { return std::isfinite(x) ? x : 0; }

}  // namespace

Houses compute_houses(double ramc, double obliquity, double geo_lat, int system, Passes passes) {
    if (system < KOCH || system > MERIDIAN) system = KOCH;
    const double pole = 90 * RAD_PER_DEG;
    ramc = to_circle(reduce_2pi(finite_or_zero(ramc)));  // the midheaven's quadrant test needs [0, 2*PI)
    obliquity = finite_or_zero(obliquity);
    geo_lat = finite_or_zero(geo_lat);
    if (geo_lat == 0) geo_lat = RAD_PER_DEG * sexa_to_dec(EQUATOR_LATITUDE_DMS);
    if (geo_lat > pole) geo_lat = pole;
    if (geo_lat < -pole) geo_lat = -pole;

    Sky s{};
    s.r = ramc;
    s.r_deg = to_degrees(ramc);
    s.eps = obliquity;
    s.phi = geo_lat;
    s.cos_e = std::cos(obliquity);
    s.sin_e = std::sin(obliquity);
    s.tan_e = std::tan(obliquity);
    s.tan_p = std::tan(geo_lat);
    s.polar = std::fabs(geo_lat) > pole - obliquity;

    const double mc = mc_deg(s), ac = ac_deg(s);
    Cusps c{};
    switch (system) {
        case KOCH:
            if (!koch(s, c)) system = PORPHYRY;
            break;
        case PLACIDUS:
            if (!placidus(s, mc, ac, passes, c)) system = PORPHYRY;
            break;
        case EQUAL:
            equal(ac, c);
            break;
        case REGIOMONTANUS:
            regiomontanus(s, c);
            break;
        case CAMPANUS:
            campanus(s, c);
            break;
        case MORINUS:
            morinus(s, c);
            break;
        case TOPOCENTRIC:
            if (!topocentric(s, mc, c)) system = PORPHYRY;
            break;
        case MERIDIAN:
            meridian(s, c);
            break;
        default:
            break;
    }
    // Where the cuts have passed each other there is no such division of the houses.
    if (s.polar && may_leave_order(system) && !in_zodiac_order(c)) system = PORPHYRY;
    if (system == PORPHYRY) porphyry(mc, ac, c);

    Houses h{};
    for (int k = 0; k < 12; ++k) h.cusp[k] = circle_rad(finite_or_zero(c[k]));
    h.mc = circle_rad(mc);
    h.asc = circle_rad(ac);
    h.vertex = to_circle(vertex_rad(s));
    h.east_point = to_circle(east_point_rad(s));
    h.system = system;
    return h;
}

const char* house_system_name(int system) {
    static const char* const NAMES[] = {"Кох ",     "Плацидус", "Равн.",          "Региомонтанус", "Кампанус",
                                        "Порфирий", "Моринус",  "Топоцентрическ", "Меридиан"};
    if (system < KOCH || system > MERIDIAN) system = KOCH;
    return NAMES[system - 1];
}

}  // namespace orbi::astro
