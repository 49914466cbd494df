#include "astro/lunar.h"

#include <cmath>
#include <iterator>

#include "astro/angles.h"
#include "astro/circle.h"

namespace orbi::astro {
namespace {

// One periodic term: coefficient in arc seconds times the sine of
// i_l*l + i_lp*l' + i_d*D + i_f*F. The coefficients are 32-bit values of the
// decimals written (float), the sum is formed in 64 bits.
struct Term {
    float coeff;
    signed char i_l, i_lp, i_d, i_f;
};

// Longitude of the Moon: 71 terms. l - 4D occurs twice (-38.43 and 0.64).
constexpr Term LONGITUDE_TERMS[] = {
    {22639.55f, 1, 0, 0, 0}, {-4586.47f, 1, 0, -2, 0}, {2369.912f, 0, 0, 2, 0}, {769.02f, 2, 0, 0, 0},
    {-668.15f, 0, 1, 0, 0},  {-411.61f, 0, 0, 0, 2},   {-211.66f, 2, 0, -2, 0}, {-205.96f, 1, 1, -2, 0},
    {191.95f, 1, 0, 2, 0},   {-165.15f, 0, 1, -2, 0},  {147.69f, 1, -1, 0, 0},  {-125.15f, 0, 0, 1, 0},
    {-109.67f, 1, 1, 0, 0},  {-55.17f, 0, 0, -2, 2},   {-45.099f, 1, 0, 0, 2},  {39.53f, 1, 0, 0, -2},
    {-38.43f, 1, 0, -4, 0},  {36.12f, 3, 0, 0, 0},     {-30.77f, 2, 0, -4, 0},  {28.48f, 1, -1, -2, 0},
    {-24.42f, 0, 1, 2, 0},   {18.61f, 1, 0, -1, 0},    {18.02f, 0, 1, 1, 0},    {14.58f, 1, -1, 2, 0},
    {14.39f, 2, 0, 2, 0},    {13.9f, 0, 0, 4, 0},      {-13.19f, 3, 0, -2, 0},  {9.7f, 2, -1, 0, 0},
    {9.37f, 1, 0, -2, -2},   {-8.63f, 2, 1, -2, 0},    {-8.47f, 1, 0, 1, 0},    {-8.096f, 0, 2, -2, 0},
    {-7.65f, 2, 1, 0, 0},    {-7.49f, 0, 2, 0, 0},     {-7.41f, 1, 2, -2, 0},   {-6.38f, 1, 0, 2, -2},
    {-5.74f, 0, 0, 2, 2},    {-4.39f, 1, 1, -4, 0},    {-3.99f, 2, 0, 0, 2},    {3.22f, 1, 0, -3, 0},
    {-2.92f, 1, 1, 2, 0},    {-2.74f, 2, 1, -4, 0},    {-2.49f, 2, -1, -2, 0},  {2.58f, 1, -2, 0, 0},
    {2.53f, 1, -2, -2, 0},   {-2.15f, 0, 1, -2, 2},    {1.98f, 1, 0, 4, 0},     {1.94f, 4, 0, 0, 0},
    {-1.88f, 0, 1, -4, 0},   {1.75f, 2, 0, -1, 0},     {-1.44f, 0, 1, 2, -2},   {-1.298f, 2, 0, 0, -2},
    {1.27f, 1, 1, 1, 0},     {1.23f, 2, 0, -3, 0},     {-1.19f, 3, 0, -4, 0},   {1.18f, 2, -1, 2, 0},
    {-1.17f, 1, 2, 0, 0},    {-1.09f, 1, -1, -1, 0},   {1.06f, 3, 0, 2, 0},     {-0.59f, 2, 0, 1, 0},
    {-0.99f, 1, 0, 2, 2},    {-0.95f, 4, 0, -2, 0},    {-0.57f, 2, 0, -6, 0},   {0.64f, 1, 0, -4, 0},
    {0.56f, 0, 1, -1, 0},    {0.76f, 1, -2, 2, 0},     {0.58f, 0, 0, -1, 2},    {-0.55f, 3, 1, 0, 0},
    {0.68f, 3, -1, 0, 0},    {0.557f, 2, 0, -2, 2},    {0.538f, 2, 0, -2, -2},
};
static_assert(std::size(LONGITUDE_TERMS) == 71);

// Argument of latitude: 17 terms.
constexpr Term ARG_LATITUDE_TERMS[] = {
    {22609.f, 1, 0, 0, 0},  {-4578.1f, 1, 0, -2, 0}, {2373.4f, 0, 0, 2, 0},  {768.f, 2, 0, 0, 0},
    {192.7f, 1, 0, 2, 0},   {-182.4f, 1, 1, -2, 0},  {-165.1f, 0, 1, -2, 0}, {-152.5f, 2, 0, -2, 0},
    {-138.8f, -1, 1, 0, 0}, {-127.f, 0, 1, 0, 0},    {-115.2f, 1, 1, 0, 0},  {-112.8f, 0, 0, 1, 0},
    {-85.1f, -1, 0, 0, 2},  {-52.1f, 0, 0, -2, 2},   {50.64f, 3, 0, 0, 0},   {-38.6f, 1, 0, -4, 0},
    {-34.1f, 2, 0, -4, 0},
};
static_assert(std::size(ARG_LATITUDE_TERMS) == 17);

// The eight further terms of the latitude.
constexpr Term LATITUDE_TERMS[] = {
    {-526.1f, 0, 0, -2, 1}, {44.3f, 1, 0, -2, 1}, {-30.6f, -1, 0, -2, 1}, {-24.6f, -2, 0, 0, 1},
    {-22.6f, 0, 1, -2, 1},  {20.6f, -1, 0, 0, 1}, {11.f, 0, -1, -2, 1},   {-6.f, 1, 0, -4, 1},
};
static_assert(std::size(LATITUDE_TERMS) == 8);

// A turn by an angle: its cosine and sine.
struct Turn {
    double c = 1, s = 0;
};

Turn operator*(Turn a, Turn b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }

// The multiples -K .. K of one argument, built from its one sine and cosine
// by turning on (sin and cos of n x from those of (n - 1) x and x).
template <int K>
struct Multiples {
    Turn turn[2 * K + 1];
    explicit Multiples(double degrees) {
        const CosSin one_turn = cos_sin_deg(degrees);
        const Turn one{one_turn.c, one_turn.s};
        turn[K] = Turn{};
        for (int n = 1; n <= K; ++n) {
            turn[K + n] = turn[K + n - 1] * one;
            turn[K - n] = Turn{turn[K + n].c, -turn[K + n].s};
        }
    }
    Turn operator[](int n) const { return turn[K + n]; }
};

// The multiples of the four arguments that the series' terms take.
struct SeriesArguments {
    Multiples<4> l;
    Multiples<2> lp;
    Multiples<6> d;
    Multiples<2> f;
    explicit SeriesArguments(const LunarElements& el)
        : l(el.moon_anom), lp(el.sun_anom_l), d(el.elong), f(el.arg_lat) {}
};

// Sum of a series in arc seconds: the sine of each term's argument from the
// multiples, by the sum formula.
template <std::size_t N>
double series(const Term (&terms)[N], const SeriesArguments& a) {
    double sum = 0;
    for (const Term& term : terms)
        sum += double(term.coeff) * ((a.l[term.i_l] * a.lp[term.i_lp]) * (a.d[term.i_d] * a.f[term.i_f])).s;
    return sum;
}

// 275.05 - 2.3 T + Omega: argument of the second nodal term (single constants).
double second_nodal_argument(double t, double node) { return double(275.05f) - double(2.3f) * t + node; }

}  // namespace

// A = sin(51.2 + 20.2 T): the long-period term with a period of about 1780
// years in the Moon's mean motions (51.2 and 20.2 are single constants).
double lunar_slow_factor(double t) { return sin_deg(double(51.2f) + double(20.2f) * t); }

LunarElements lunar_elements(double t) { return lunar_elements(t, lunar_slow_factor(t)); }

// Constants with at most seven significant digits are single (double(x.f)).
LunarElements lunar_elements(double t, double a) {
    const double t2 = t * t;
    const double d = 36525 * t;
    LunarElements el{};
    el.t = t;
    el.node = reduce_circle(double(259.1833f) - double(0.05295392f) * d +
                            (double(0.002078f) + double(0.000002f) * t) * t2);
    el.sun_lon = reduce_360(279.69668 + 36000.7689 * t + double(0.0003025f) * t2);
    el.elong = reduce_360(350.737486 + 445267.114 * t - double(0.001436f) * t2);
    el.perigee = reduce_360(334.32956 + 0.11140408 * d + (double(0.010325f) - double(0.000012f) * t) * t2);
    el.sun_anom = reduce_360(358.47584 + 35999.04975 * t - double(0.00015f) * t2);
    el.moon_lon =
        reduce_360(270.434164 + 13.1763965 * d + (double(-0.001133f) + double(0.0000019f) * t) * t2);

    const double s = sin_deg(el.node);
    el.nutation =
        (-(double(17.2327f) + double(0.01737f) * t) * s - double(1.273f) * sin_deg(2 * el.sun_lon)) / 3600;

    el.sun_anom_l = el.sun_anom;
    el.moon_anom = el.moon_lon - el.perigee;
    el.arg_lat = el.moon_lon - el.node;

    const double b =
        double(14.27f) * sin_deg(double(193.4404f) - double(132.87f) * t - double(0.0091731f) * t2);
    el.moon_lon += (double(0.84f) * a + b + double(7.261f) * s) / 3600;
    el.moon_anom += (double(2.94f) * a + b + double(9.337f) * s) / 3600;
    el.elong += (double(7.24f) * a + b + double(7.261f) * s) / 3600;
    el.sun_anom_l += (double(-6.4f) * a) / 3600;
    el.arg_lat += (double(0.21f) * a + b - double(88.699f) * s -
                   double(15.58f) * sin_deg(second_nodal_argument(t, el.node))) /
                  3600;
    return el;
}

namespace {

double longitude_from(const LunarElements& el, const SeriesArguments& arguments) {
    return reduce_circle(el.moon_lon + series(LONGITUDE_TERMS, arguments) / 3600 + el.nutation);
}

// The node's terms take the sines of 2F - 2D, 2D, 2F and 2l - 2F from the
// series' multiples; sin 3s is 3 sin s - 4 sin^3 s.
MoonLatNode latitude_node_from(const LunarElements& el, const SeriesArguments& a) {
    const double s = el.arg_lat + series(ARG_LATITUDE_TERMS, a) / 3600;
    const double sin_s = sin_deg(s);
    const double k = (1 - double(0.00004664f) * cos_deg(el.node) -
                      double(0.0000754f) * cos_deg(second_nodal_argument(el.t, el.node))) *
                     sin_s;
    const double n = series(LATITUDE_TERMS, a);
    const double sin_3s = sin_s * (3 - 4 * sin_s * sin_s);
    MoonLatNode out{};
    out.lat = (double(18519.7f) * k - double(6.2f) * sin_3s + n) / 3600;

    // The Sun's mean longitude of perigee (P); L - D - P is then the Sun's mean anomaly.
    const double p = (double(1012395.f) + double(6189.f) * el.t) / 3600;
    const double x = el.moon_lon - el.elong - p;
    const Turn f2 = a.f[2], d2 = a.d[2], l2 = a.l[2];
    const Turn f2_back{f2.c, -f2.s}, d2_back{d2.c, -d2.s};
    out.true_node = reduce_circle(el.node + (double(5392.f) * (f2 * d2_back).s - double(541.f) * sin_deg(x) -
                                             double(442.f) * d2.s + double(423.f) * f2.s -
                                             double(291.f) * (l2 * f2_back).s) /
                                                3600);
    return out;
}

}  // namespace

double moon_longitude(const LunarElements& el) { return longitude_from(el, SeriesArguments(el)); }

MoonLatNode moon_latitude_node(const LunarElements& el) {
    return latitude_node_from(el, SeriesArguments(el));
}

MoonPlace moon_place(const LunarElements& el) {
    const SeriesArguments arguments(el);
    return {longitude_from(el, arguments), latitude_node_from(el, arguments)};
}

}  // namespace orbi::astro
