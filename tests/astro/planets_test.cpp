#include "astro/planets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "astro/circle.h"
#include "astro/lunar.h"
#include "astro/sun.h"
#include "support/figures.h"
#include "support/trig_count.h"

using namespace orbi::astro;
using orbi::test::angle_diff;
using orbi::test::centuries;

namespace {

struct PlanetCase {
    Orbit orbit;
    int body;
    double lon;  // geocentric longitude before nutation at T = 1.0, degrees
    bool retro;
};

// 1 January 2000, 12:00 ephemeris time (T = 1.0); figures to 0.001 degree.
const PlanetCase PLANETS_2000[] = {
    {Orbit::Mercury, B_MERCURY, 271.894, false}, {Orbit::Venus, B_VENUS, 241.571, false},
    {Orbit::Mars, B_MARS, 327.968, false},       {Orbit::Jupiter, B_JUPITER, 25.256, false},
    {Orbit::Saturn, B_SATURN, 40.391, true},     {Orbit::Uranus, B_URANUS, 314.812, false},
    {Orbit::Neptune, B_NEPTUNE, 303.200, false}, {Orbit::Pluto, B_PLUTO, 251.475, false},
};

bool finite_position(const Ecliptic& e) { return std::isfinite(e.lon) && std::isfinite(e.lat); }

}  // namespace

TEST(Planets, GeocentricLongitudesOf2000BeforeNutation) {
    const Heliocentric earth = heliocentric(Orbit::Earth, 1.0);
    double worst = 0;
    for (const PlanetCase& c : PLANETS_2000) {
        SCOPED_TRACE(c.body);
        const Ecliptic e = geocentric(heliocentric(c.orbit, 1.0), earth, 0);
        ASSERT_TRUE(finite_position(e));
        const double err = std::fabs(angle_diff(e.lon, c.lon));
        EXPECT_LE(err, 0.0005) << e.lon;
        EXPECT_EQ(e.retro, c.retro);
        worst = std::max(worst, err);
    }
    std::printf("worst planet longitude error at T = 1.0: %.6f deg\n", worst);
}

TEST(Planets, PlutoLatitudeAndEarthOf2000) {
    const Heliocentric earth = heliocentric(Orbit::Earth, 1.0);
    EXPECT_NEAR(geocentric(heliocentric(Orbit::Pluto, 1.0), earth, 0).lat, 10.85, 0.005);
    EXPECT_NEAR(heliocentric_longitude(earth), 100.381, 0.0005);
}

// The chart positions carry the short nutation, the same shift for every planet.
TEST(Planets, ChartPositionsOf2000IncludeNutation) {
    BodyPositions p;
    compute_positions(1.0, EphMode::All, p);
    const double nutation = lunar_elements(1.0).nutation;
    EXPECT_NEAR(nutation * 3600, -13.7, 0.1);  // arc seconds
    for (const PlanetCase& c : PLANETS_2000) {
        SCOPED_TRACE(c.body);
        EXPECT_LE(std::fabs(angle_diff(p.body[c.body].lon, c.lon + nutation)), 0.0005);
        EXPECT_EQ(p.body[c.body].retro, c.retro);
    }
    EXPECT_NEAR(p.body[B_MOON].lon, 223.315, 0.0005);
    EXPECT_NEAR(p.body[B_MOON].lat, 5.169, 0.0005);
    EXPECT_NEAR(p.body[B_NODE].lon, 123.924, 0.0005);
    EXPECT_NEAR(p.body[B_GALACTIC_CENTRE].lon, 265.0119749 + 1.3948466, 1e-9);
    EXPECT_NEAR(p.body[B_MEAN_NODE].lon, 259.183275 - 134.142008 + 0.002078, 1e-9);
    EXPECT_NEAR(p.body[B_SUN].lon, 280.368, 0.001);  // apparent Sun of J2000
}

TEST(Planets, WhatEachModeProduces) {
    const double t = 0.93;
    BodyPositions all, sun, moon;
    compute_positions(t, EphMode::All, all);
    compute_positions(t, EphMode::SunOnly, sun);
    compute_positions(t, EphMode::MoonOnly, moon);
    for (int b = 0; b < BODY_COUNT; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(all.lon_set[b]);
        EXPECT_EQ(all.lat_set[b], b != B_GALACTIC_CENTRE);
        EXPECT_EQ(sun.lon_set[b], b == B_SUN);
        EXPECT_EQ(moon.lon_set[b], b == B_MOON);
        EXPECT_FALSE(sun.lat_set[b]);
        EXPECT_FALSE(moon.lat_set[b]);
        EXPECT_FALSE(sun.body[b].retro);
        EXPECT_FALSE(moon.body[b].retro);
        EXPECT_TRUE(finite_position(all.body[b]));
        EXPECT_GE(all.body[b].lon, 0);
        EXPECT_LT(all.body[b].lon, 360);
    }
    EXPECT_EQ(sun.body[B_SUN].lon, all.body[B_SUN].lon);
    EXPECT_EQ(moon.body[B_MOON].lon, all.body[B_MOON].lon);
    for (int b : {B_SUN, B_NODE, B_MEAN_NODE}) EXPECT_EQ(all.body[b].lat, 0);
    for (int b : {B_SUN, B_MOON, B_NODE, B_GALACTIC_CENTRE, B_MEAN_NODE}) EXPECT_FALSE(all.body[b].retro);
}

TEST(Planets, ModeTexts) {
    EXPECT_EQ(eph_mode_of("s"), EphMode::SunOnly);
    EXPECT_EQ(eph_mode_of("l"), EphMode::MoonOnly);
    EXPECT_EQ(eph_mode_of("n"), EphMode::All);
    EXPECT_EQ(eph_mode_of(""), EphMode::All);
    EXPECT_EQ(eph_mode_of("S"), EphMode::All);
}

// The retrograde mark follows the true motion: compare with the change of
// the longitude over one day centred on the moment, wherever the motion is
// not close to a station.
TEST(Planets, RetrogradeMarkFollowsTheMotion) {
    const double half_day = 0.5 / 36525;
    int retro_seen = 0, checked = 0;
    for (double t = 0.5; t <= 1.2; t += 0.0031) {
        BodyPositions now, before, after;
        compute_positions(t, EphMode::All, now);
        compute_positions(t - half_day, EphMode::All, before);
        compute_positions(t + half_day, EphMode::All, after);
        for (int b = B_MERCURY; b <= B_PLUTO; ++b) {
            const double motion = angle_diff(after.body[b].lon, before.body[b].lon);  // degrees per day
            if (std::fabs(motion) < 0.01) continue;                                   // near a station
            EXPECT_EQ(now.body[b].retro, motion < 0) << "body " << b << " T " << t << " motion " << motion;
            retro_seen += now.body[b].retro;
            ++checked;
        }
    }
    EXPECT_GT(retro_seen, checked / 10);
}

// Geocentric latitudes stay within about 18 degrees (Pluto reaches 18.3), Pluto's the largest;
// everything is finite and in range for centuries either side of 1900.
TEST(Planets, LatitudesAndRangesOverCenturies) {
    double max_lat[BODY_COUNT] = {};
    for (double t = -3; t <= 3; t += 0.00731) {
        BodyPositions p;
        compute_positions(t, EphMode::All, p);
        for (int b = 0; b < BODY_COUNT; ++b) {
            ASSERT_TRUE(finite_position(p.body[b])) << b << " " << t;
            ASSERT_GE(p.body[b].lon, 0);
            ASSERT_LT(p.body[b].lon, 360);
            max_lat[b] = std::max(max_lat[b], std::fabs(p.body[b].lat));
        }
    }
    for (int b = B_MERCURY; b <= B_PLUTO; ++b) {
        EXPECT_LT(max_lat[b], 18.5) << b;
        if (b != B_PLUTO) {
            EXPECT_LT(max_lat[b], max_lat[B_PLUTO]) << b;
        }
    }
}

// Far outside the dates of a chart the polynomials drift, but every position
// stays finite and in range; beyond the limit, or for a t that is not a
// number, nothing is produced.
TEST(Planets, ExtremeMoments) {
    for (double t : {-10000.0, -300.0, 300.0, 9999.5, 10000.0}) {
        BodyPositions p;
        compute_positions(t, EphMode::All, p);
        for (int b = 0; b < BODY_COUNT; ++b) {
            SCOPED_TRACE(testing::Message() << "T " << t << " body " << b);
            EXPECT_TRUE(p.lon_set[b]);
            EXPECT_TRUE(finite_position(p.body[b]));
            EXPECT_GE(p.body[b].lon, 0);
            EXPECT_LT(p.body[b].lon, 360);
        }
    }
    for (double t : {10000.5, -1e300, double(NAN), double(INFINITY)}) {
        BodyPositions p;
        compute_positions(t, EphMode::All, p);
        for (int b = 0; b < BODY_COUNT; ++b) {
            EXPECT_FALSE(p.lon_set[b] || p.lat_set[b]) << t;
            EXPECT_TRUE(finite_position(p.body[b]));
        }
    }
    EXPECT_EQ(bounded_eccentricity(1.3), MAX_ECCENTRICITY);
    EXPECT_EQ(bounded_eccentricity(0.2056), 0.2056);
}

TEST(Planets, KeplerFivePassesSolveLowEccentricities) {
    struct Case {
        double m, e, tol;
    };
    const Case cases[] = {{1.0, 0.0, 0}, {1.0, 0.0167, 1e-9}, {4.0, 0.0933, 1e-5}, {2.5, 0.2056, 1e-3}};
    for (const Case& c : cases) {
        const double e_anom = kepler(c.m, c.e);
        EXPECT_NEAR(e_anom - c.e * std::sin(e_anom), c.m, c.tol) << c.e;
    }
}

TEST(Planets, OnlyTheOuterPlanetsArePerturbed) {
    for (Orbit o : {Orbit::Earth, Orbit::Mercury, Orbit::Venus, Orbit::Mars}) {
        const Offset d = outer_perturbation(o, 1.0);
        EXPECT_EQ(d.dx, 0);
        EXPECT_EQ(d.dy, 0);
        EXPECT_EQ(d.dz, 0);
    }
    EXPECT_EQ(outer_perturbation(Orbit::Jupiter, 1.0).dz, 0);
    // Neptune at T = 0: the polynomial and the four terms of its y series.
    EXPECT_NEAR(outer_perturbation(Orbit::Neptune, 0).dy,
                0.1832 - 0.1923 * std::cos(31.829 * RAD_PER_DEG) + 0.0122 * std::cos(189.61 * RAD_PER_DEG) +
                    0.0027 * std::cos(178.12 * RAD_PER_DEG) - 0.005 * std::cos(-31.29 * RAD_PER_DEG),
                1e-12);
}

// A whole chart solves the nine orbits side by side and shares the lunar
// series' angles between the Moon's stages; one body alone takes each on its
// own. Both must give the same figures to the last bit.
TEST(Planets, OneBodyAloneIsTheWholeChartsBody) {
    for (double t : {-MAX_CENTURIES, -31.7, -0.0137, 0.0, 0.53435513, 1.0, 2.1347579, 250.3, MAX_CENTURIES}) {
        BodyPositions p{};
        compute_positions(t, EphMode::All, p);
        for (int b = 0; b < BODY_COUNT; ++b) {
            const Ecliptic one = body_position(t, b);
            EXPECT_EQ(one.lon, p.body[b].lon) << "t " << t << " body " << b;
            EXPECT_EQ(one.lat, p.body[b].lat) << "t " << t << " body " << b;
            EXPECT_EQ(one.retro, p.body[b].retro) << "t " << t << " body " << b;
        }
    }
}

TEST(Planets, NutationShiftsLongitudeOnly) {
    const Heliocentric earth = heliocentric(Orbit::Earth, 0.9), mars = heliocentric(Orbit::Mars, 0.9);
    const Ecliptic a = geocentric(mars, earth, 0), b = geocentric(mars, earth, 0.01);
    EXPECT_NEAR(angle_diff(b.lon, a.lon), 0.01, 1e-9);
    EXPECT_EQ(a.lat, b.lat);
}

TEST(Planets, MeanNodeAgreesWithLunarMeanNode) {
    for (double t = -2; t <= 2; t += 0.05) {
        EXPECT_LT(std::fabs(angle_diff(mean_node(t), lunar_elements(t).node)), 0.001) << t;
        EXPECT_GE(galactic_centre(t), 0);
        EXPECT_LT(galactic_centre(t), 360);
    }
}

namespace {

// The trigonometric calls of one computation in `mode`, counted by
// interposition (support/trig_count.h), after one computation that makes the
// tables made once.
std::uint64_t trig_calls_of(EphMode mode) {
    BodyPositions p;
    compute_positions(1.0, mode, p);
    orbi::test::trig_calls = 0;
    orbi::test::trig_counting = true;
    compute_positions(1.0, mode, p);
    orbi::test::trig_counting = false;
    return orbi::test::trig_calls;
}

}  // namespace

TEST(Planets, TrigTallyCountsOneFullCall) {
    const auto all = trig_calls_of(EphMode::All);
    const auto sun = trig_calls_of(EphMode::SunOnly);
    const auto moon = trig_calls_of(EphMode::MoonOnly);
    // Lunar stage 1: 5; a sine and a cosine of the series' four arguments (8),
    // shared by stages 2 and 3 in a whole chart, and stage 3 four more; Sun: 14,
    // and a sine and a cosine of the five arguments of the planets' terms (10);
    // the Earth's orbit 9 (it lies in the ecliptic), the eight others 13 each,
    // 69 perturbation terms, 2 for each of the eight planets.
    EXPECT_EQ(sun, 5u + (14u + 10u));
    EXPECT_EQ(moon, 5u + 8u);
    EXPECT_EQ(all, 5u + 8u + 4u + (14u + 10u) + 9u + 8u * 13u + 69u + 8u * 2u);
}

// ---- the Sun --------------------------------------------------------------

TEST(Sun, ApparentLongitudeOfOctober1992) {
    const double lon = sun_longitude(lunar_elements(centuries(2448908.5)));  // 13 October 1992, 0 h
    ASSERT_TRUE(std::isfinite(lon));
    EXPECT_NEAR(lon, 199.9058, 0.00005);
    std::printf("Sun 1992-10-13: %.6f deg (error %.6f)\n", lon, lon - 199.9058);
}

TEST(Sun, AberrationWrapsBelowZero) {
    const double lon = sun_aberration(0.003, 0);
    EXPECT_NEAR(lon, 360 + 0.003 - (20.47 + 0.342) / 3600, 1e-6);
    EXPECT_LT(lon, 360);
    EXPECT_NEAR(sun_aberration(0.003, 180), 360 + 0.003 - (20.47 - 0.342) / 3600, 1e-6);
    // a result a hair below zero is 0, never 360
    EXPECT_EQ(reduce_circle(-1e-15), 0);
    EXPECT_LT(reduce_circle(-1e-13), 360);
}

TEST(Sun, TrueAndApparentLongitude) {
    for (double t = -3; t <= 3; t += 0.0173) {
        const SunPlace s = sun_place(lunar_elements(t));
        ASSERT_TRUE(std::isfinite(s.lon) && std::isfinite(s.true_lon) && std::isfinite(s.anomaly));
        const double ab = angle_diff(s.true_lon, s.lon) * 3600;  // arc seconds
        EXPECT_GT(ab, 20.1);
        EXPECT_LT(ab, 20.9);
    }
}

// The Sun of the lunar-theory elements and the Earth of the element table
// are opposite each other to within the Sun's perturbations and aberration.
TEST(Sun, OppositeTheEarth) {
    for (double t = -1; t <= 2; t += 0.037) {
        const double sun = sun_longitude(lunar_elements(t));
        const double earth = heliocentric_longitude(heliocentric(Orbit::Earth, t));
        EXPECT_LT(std::fabs(angle_diff(sun, earth + 180)), 0.02) << t;
    }
}
