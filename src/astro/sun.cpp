#include "astro/sun.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/circle.h"
#include "astro/planets.h"
#include "astro/sidereal.h"

namespace orbi::astro {
namespace {

// A 32-bit constant of the decimal written.
constexpr double f32(float x) { return double(x); }

// Long-period correction of the Sun's anomaly and longitude, arc seconds.
double long_period(double t) {
    return f32(6.4f) * sin_deg(f32(231.19f) + f32(20.2f) * t) +
           (f32(1.882f) - f32(0.016f) * t) * sin_deg(f32(57.24f) + f32(150.27f) * t) +
           f32(0.266f) * sin_deg(f32(31.8f) + f32(119.f) * t) +
           f32(0.202f) * sin_deg(f32(315.6f) + f32(893.3f) * t);
}

// A turn by an angle: its cosine and sine.
struct Turn {
    double c = 1, s = 0;
};

Turn operator*(Turn a, Turn b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }

// The turns by 0, x, 2x, ... K x, from the one sine and cosine of x.
template <int K>
struct Multiples {
    Turn turn[K + 1];
    explicit Multiples(double degrees) {
        const CosSin one_turn = cos_sin_deg(degrees);
        const Turn one{one_turn.c, one_turn.s};
        for (int n = 1; n <= K; ++n) turn[n] = turn[n - 1] * one;
    }
    Turn operator[](int n) const { return turn[n]; }
};

// One perturbation term: amplitude times the cosine of i x - k m + phase,
// x the planet's mean anomaly, m the Sun's.
struct Wave {
    float amp;
    int i, k;
    float phase;
};

constexpr Wave VENUS[] = {{4.838f, 1, 0, 90},     {5.526f, 2, 0, 90.12f}, {2.497f, 2, 1, 257.75f},
                          {1.559f, 3, 1, 77.96f}, {1.024f, 3, 2, 50.85f}, {0.666f, 3, 0, 270.41f},
                          {0.21f, 4, 0, 89.8f},   {0.154f, 5, 3, 34.1f},  {0.152f, 4, 2, 227.4f},
                          {0.144f, 4, 1, 79}};
constexpr Wave MARS[] = {{2.043f, 2, 0, 89.76f}, {1.77f, 2, 1, 306.27f}, {0.585f, 4, 2, 185.82f},
                         {0.5f, 4, 1, 317.7f},   {0.425f, 3, 1, 317.7f}, {0.204f, 5, 2, 185.5f}};
constexpr Wave JUPITER[] = {{7.208f, 1, 0, 91.08999f},
                            {2.731f, 2, 0, 270.25f},
                            {2.6f, 1, 1, 174.77f},
                            {1.61f, 2, 1, 292.6f},
                            {0.556f, 3, 1, 177.31f}};
constexpr Wave SATURN[] = {{0.419f, 1, 0, 90.33999f}, {0.32f, 1, 1, 259.22f}};

// The turns by the phases of a planet's terms, made once.
template <std::size_t N>
struct Phases {
    Turn turn[N];
    explicit Phases(const Wave (&waves)[N]) {
        for (std::size_t w = 0; w < N; ++w)
            turn[w] = {cos_deg(f32(waves[w].phase)), sin_deg(f32(waves[w].phase))};
    }
};

// The sum of a planet's terms: each cosine from the turns by i x, by -k m
// and by the phase.
template <std::size_t N, int K>
double waves_sum(const Wave (&waves)[N], const Phases<N>& phases, const Multiples<K>& x,
                 const Multiples<3>& m) {
    double sum = 0;
    for (std::size_t w = 0; w < N; ++w) {
        const Turn back{m[waves[w].k].c, -m[waves[w].k].s};
        sum += f32(waves[w].amp) * ((x[waves[w].i] * back) * phases.turn[w]).c;
    }
    return sum;
}

// Periodic perturbations by the planets, arc seconds. m: the Sun's anomaly M', degrees.
double by_planets(double t, double m) {
    static const Phases venus_phases(VENUS);
    static const Phases mars_phases(MARS);
    static const Phases jupiter_phases(JUPITER);
    static const Phases saturn_phases(SATURN);
    const Multiples<5> v(reduce_360(f32(63.07037f) + 22518.44298 * t));
    const Multiples<5> ma(reduce_360(165.94905 + 16859.0697 * t));
    const Multiples<3> j(reduce_360(221.64742 + 32964.4669 * t));
    const Multiples<1> sa(reduce_360(f32(193.1323f) + 34777.259 * t));
    const Multiples<3> sun(m);
    return waves_sum(VENUS, venus_phases, v, sun) + waves_sum(MARS, mars_phases, ma, sun) +
           waves_sum(JUPITER, jupiter_phases, j, sun) + waves_sum(SATURN, saturn_phases, sa, sun);
}

}  // namespace

// Every constant of the Sun with at most seven significant digits is single (f32).
SunPlace sun_place(const LunarElements& el) {
    const double t = el.t, t2 = t * t;
    const double e = bounded_eccentricity(f32(0.01675104f) - f32(0.0000418f) * t - f32(0.000000126f) * t2);
    const double ecc_anom = kepler(to_radians(el.sun_anom), e);
    const double nu = to_degrees(2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(ecc_anom / 2)));
    const double lon0 = reduce_360(nu - el.sun_anom + el.sun_lon);

    const double c = long_period(t);
    SunPlace out{};
    out.anomaly = el.sun_anom + c / 3600;
    const double moon = f32(6.454f) * sin_deg(el.elong) + f32(0.424f) * sin_deg(el.elong - el.sun_anom_l);
    out.true_lon = reduce_circle(lon0 + c / 3600 + (by_planets(t, out.anomaly) + moon) / 3600 + el.nutation);
    out.lon = sun_aberration(out.true_lon, out.anomaly);
    return out;
}

double sun_longitude(const LunarElements& el) { return sun_place(el).lon; }

double sun_aberration(double true_lon, double anomaly) {
    return reduce_circle(true_lon - (f32(20.47f) + f32(0.342f) * cos_deg(anomaly)) / 3600);
}

double equation_of_time(double t) {
    const LunarElements el = lunar_elements(t);
    const SunPlace sun = sun_place(el);
    const double obliquity = true_obliquity(t);
    const double lon = sun.lon * RAD_PER_DEG;
    const double ra =
        reduce_circle(std::atan2(std::cos(obliquity) * std::sin(lon), std::cos(lon)) * DEG_PER_RAD);
    // The mean Sun less the aberration (20.5 arc seconds), against the apparent right ascension.
    double e = el.sun_lon - 0.0057183 - ra + el.nutation * std::cos(obliquity);
    e -= 360 * std::floor((e + 180) / 360);
    return e * 4;
}

}  // namespace orbi::astro
