// The precise ephemeris against the worked examples of the astronomical
// literature, its sources and range, the Sun-only and Moon-only modes, and
// the classic theory behind the same seam.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "ephemeris/classic_ephemeris.h"
#include "ephemeris/precise_ephemeris.h"
#include "support/figures.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using test::angle_diff;
using test::centuries;

constexpr double ARCSEC = 1.0 / 3600;

astro::BodyPositions positions(Ephemeris& e, double jd_tt, astro::EphMode mode = astro::EphMode::All) {
    astro::BodyPositions p;
    e.positions(centuries(jd_tt), mode, p);
    return p;
}

// Apparent places of date, as the textbook examples print them (0 h
// ephemeris time). The lunar figure comes from the textbook's truncated
// series, good to a few arc seconds.
TEST(PreciseEphemeris, AgreesWithTextbookFigures) {
    struct Case {
        const char* source;
        double jd_tt;
        int body;
        double lon, lat;  // degrees
        double tol;       // arc seconds
    };
    const Case cases[] = {
        // 1992 October 13: 199 deg 54' 21.818" (VSOP87 in full), latitude +0.72" (shown as 0).
        {"textbook example, Sun 1992-10-13", 2448908.5, astro::B_SUN, 199 + 54 / 60.0 + 21.818 / 3600, 0, 1},
        // 1992 April 12: 133.167265 deg, -3.229126 deg.
        {"textbook example, Moon 1992-04-12", 2448724.5, astro::B_MOON, 133.167265, -3.229126, 2.5},
        // 1992 December 20: 313.08102 deg, -2.08474 deg.
        {"textbook example, Venus 1992-12-20", 2448976.5, astro::B_VENUS, 313.08102, -2.08474, 1.5},
    };
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    for (const Case& c : cases) {
        const astro::BodyPositions p = positions(e, c.jd_tt);
        ASSERT_TRUE(p.lon_set[c.body] && p.lat_set[c.body]) << c.source;
        EXPECT_NEAR(angle_diff(p.body[c.body].lon, c.lon) * 3600, 0, c.tol) << c.source;
        EXPECT_NEAR((p.body[c.body].lat - c.lat) * 3600, 0, c.tol) << c.source;
        EXPECT_EQ(e.source(), EphemerisSource::Files) << c.source;
    }
}

// Sidereal time and obliquity of 1987 April 10, 0 h UT: apparent sidereal time
// 13 h 10 min 46.1351 s, true obliquity 23 deg 26' 36.850" (textbook examples;
// the library's newer rotation model of the Earth differs by 4 ms).
TEST(PreciseEphemeris, SiderealTimeAndObliquityOfTheTextbook) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    const double jd = 2446895.5;
    const astro::JulianDay m = e.moment(astro::julian_day_from_ut(10, 4, 1987, 0));
    ASSERT_EQ(m.jd, jd);
    const astro::SiderealFrame f = e.sidereal(m.t_cent, 0, jd, 0);
    EXPECT_NEAR((f.sidereal_hours - (13 + 10 / 60.0 + 46.1351 / 3600)) * 3600, 0, 0.01);  // seconds
    EXPECT_NEAR((astro::to_degrees(f.obliquity) - (23 + 26 / 60.0 + 36.850 / 3600)) * 3600, 0, 0.05);
    // 30 degrees west: two hours earlier.
    const astro::SiderealFrame west = e.sidereal(m.t_cent, 0, jd, 30);
    EXPECT_NEAR(f.sidereal_hours - west.sidereal_hours, 2, 1e-9);
}

// Delta T of the library: the observed figures (63.8 s in 2000, about +9 s in
// 1850), where the classic fit gives 64 s and -435 s.
TEST(PreciseEphemeris, DeltaTAndTheTimeArgument) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    struct Case {
        int year;
        double delta_t, tol;
    };
    for (const Case c : {Case{2000, 63.8, 0.5}, Case{1850, 9.0, 1.0}}) {
        const astro::JulianDay classic = astro::julian_day_from_ut(1, 1, c.year, 0);
        const astro::JulianDay m = e.moment(classic);
        EXPECT_NEAR(m.delta_t, c.delta_t, c.tol) << c.year;
        EXPECT_EQ(m.jd, classic.jd);
        EXPECT_EQ(m.ut_hours, classic.ut_hours);
        EXPECT_NEAR((m.t_cent * 36525 - (m.jd - 2415020)) * 86400, m.delta_t, 1e-4) << c.year;
    }
}

TEST(PreciseEphemeris, RetrogradeMarksNodesAndTheProgramsOwnPoint) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    // 2000 January 1.5: Saturn retrograde, the others direct.
    const astro::BodyPositions p = positions(e, 2451545.0);
    for (int b = 0; b <= 12; ++b) EXPECT_EQ(p.body[b].retro, b == astro::B_SATURN) << b;
    // The true node lies within 1.7 degrees of the mean node; both on the ecliptic.
    EXPECT_LT(std::fabs(angle_diff(p.body[astro::B_NODE].lon, p.body[astro::B_MEAN_NODE].lon)), 1.7);
    EXPECT_EQ(p.body[astro::B_NODE].lat, 0);
    EXPECT_EQ(p.body[astro::B_MEAN_NODE].lat, 0);
    // The mean node agrees with the classic polynomial to a few arc seconds.
    EXPECT_NEAR(angle_diff(p.body[astro::B_MEAN_NODE].lon, astro::mean_node(1.0)) * 3600, 0, 10);
    // The galactic-centre point is the program's own, without latitude.
    EXPECT_EQ(p.body[astro::B_GALACTIC_CENTRE].lon, astro::galactic_centre(1.0));
    EXPECT_FALSE(p.lat_set[astro::B_GALACTIC_CENTRE]);
}

// The chart asks for the nodes with their motion (its daily motions then find
// them computed); their places are the very ones asked for without it.
TEST(PreciseEphemeris, NodePlacesAreThoseWithoutTheMotion) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    for (double day = 2415020.5; day < 2488069.5; day += 1461.3) {
        const astro::BodyPositions p = positions(e, day);
        const double jd =
            astro::JD_1900 + centuries(day) * astro::DAYS_PER_CENTURY;  // as the ephemeris has it
        const int nodes[][2] = {{astro::B_NODE, SE_TRUE_NODE}, {astro::B_MEAN_NODE, SE_MEAN_NODE}};
        for (const auto& n : nodes) {
            double x[6];
            char err[AS_MAXCH];
            ASSERT_GE(swe_calc(jd, n[1], SEFLG_SWIEPH, x, err), 0) << err;
            EXPECT_EQ(p.body[n[0]].lon, astro::reduce_360(x[0])) << jd << " " << n[0];
        }
    }
}

// The return searches ask for one body at a time: only it is given, at the
// place of a full computation (to 1e-6 arc seconds: it is found without the motion).
TEST(PreciseEphemeris, SunOnlyAndMoonOnlyModes) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Precise);
    const double jd = 2460000.25;
    const astro::BodyPositions all = positions(e, jd);
    struct Case {
        astro::EphMode mode;
        int body;
    };
    for (const Case c :
         {Case{astro::EphMode::SunOnly, astro::B_SUN}, Case{astro::EphMode::MoonOnly, astro::B_MOON}}) {
        const astro::BodyPositions one = positions(e, jd, c.mode);
        for (int b = 0; b <= 12; ++b) {
            EXPECT_EQ(one.lon_set[b], b == c.body) << b;
            EXPECT_FALSE(one.lat_set[b]) << b;
            EXPECT_FALSE(one.body[b].retro) << b;
        }
        EXPECT_NEAR((one.body[c.body].lon - all.body[c.body].lon) * 3600, 0, 1e-6);
    }
}

// Within the files' span the files serve; beyond it, within the library's own
// range, the built-in analytical ephemeris; beyond that the classic figures
// stand in and the source says the moment is out of range.
TEST(PreciseEphemeris, SourcesAndRange) {
    PreciseEphemeris& e = static_cast<PreciseEphemeris&>(ephemeris_of(EphemerisKind::Precise));
    ASSERT_TRUE(e.have_files());
    EXPECT_LE(e.files_first_jd(), astro::day_number(2, 1, 1800));
    EXPECT_GT(e.files_last_jd(), astro::day_number(31, 12, 2399));
    EXPECT_EQ(e.files_dir(), PRECISE_FILES_DIR);

    struct Case {
        int year;
        EphemerisSource source;
    };
    const Case cases[] = {{1800, EphemerisSource::Files},       {2399, EphemerisSource::Files},
                          {1700, EphemerisSource::BuiltIn},     {2500, EphemerisSource::BuiltIn},
                          {-2900, EphemerisSource::BuiltIn},    {2990, EphemerisSource::BuiltIn},
                          {-3100, EphemerisSource::OutOfRange}, {3100, EphemerisSource::OutOfRange}};
    for (const Case& c : cases) {
        const double jd = astro::day_number(1, 7, c.year);
        const astro::BodyPositions p = positions(e, jd);
        EXPECT_EQ(e.source(), c.source) << c.year;
        for (int b = 0; b <= 12; ++b) EXPECT_TRUE(std::isfinite(p.body[b].lon) && p.lon_set[b]) << c.year;
        if (c.source == EphemerisSource::OutOfRange) {
            astro::BodyPositions classic;
            astro::compute_positions(centuries(jd), astro::EphMode::All, classic);
            EXPECT_EQ(p.body[astro::B_JUPITER].lon, classic.body[astro::B_JUPITER].lon) << c.year;
        }
    }
    positions(e, 2451545.0);
    EXPECT_EQ(e.source(), EphemerisSource::Files);
}

// Without files the built-in analytical ephemeris serves every moment, to about
// an arc second of the files (the Moon to a few).
TEST(PreciseEphemeris, WithoutFilesTheBuiltInEphemeris) {
    test::TempDir empty;
    PreciseEphemeris built_in(empty.path().string());
    EXPECT_FALSE(built_in.have_files());
    EXPECT_EQ(built_in.files_dir(), "");
    const astro::BodyPositions b = positions(built_in, 2451545.0);
    EXPECT_EQ(built_in.source(), EphemerisSource::BuiltIn);
    Ephemeris& files = ephemeris_of(EphemerisKind::Precise);
    const astro::BodyPositions f = positions(files, 2451545.0);
    EXPECT_EQ(files.source(), EphemerisSource::Files);
    for (int body = 0; body <= 9; ++body)
        EXPECT_NEAR(angle_diff(b.body[body].lon, f.body[body].lon) * 3600, 0, body == 1 ? 5 : 2) << body;
}

// The classic theory behind the seam is the theory itself.
TEST(ClassicEphemeris, IsTheSystemsOwnTheory) {
    Ephemeris& e = ephemeris_of(EphemerisKind::Classic);
    const astro::JulianDay m = astro::julian_day_from_ut(13, 10, 1992, 5.5);
    const astro::JulianDay got = e.moment(m);
    EXPECT_EQ(got.t_cent, m.t_cent);
    EXPECT_EQ(got.delta_t, m.delta_t);
    astro::BodyPositions want;
    astro::compute_positions(m.t_cent, astro::EphMode::All, want);
    const astro::BodyPositions p = positions(e, 2415020 + m.t_cent * 36525);
    EXPECT_NEAR(p.body[astro::B_SUN].lon, want.body[astro::B_SUN].lon, 1e-9);
    const astro::SiderealFrame f = e.sidereal(m.t_cent, m.ut_hours, m.jd, -13.4);
    const astro::SiderealFrame w = astro::sidereal_frame(m.t_cent, m.ut_hours, -13.4);
    EXPECT_EQ(f.ramc, w.ramc);
    EXPECT_EQ(f.obliquity, w.obliquity);
    EXPECT_EQ(e.source(), EphemerisSource::Theory);
}

TEST(EphemerisChoice, OptionThenEnvironmentThenClassic) {
    unsetenv("ORBIMETER_EPHEMERIS");
    EphemerisChoice c = choose_ephemeris(std::nullopt);
    EXPECT_EQ(c.kind, EphemerisKind::Classic);
    EXPECT_FALSE(c.named);
    setenv("ORBIMETER_EPHEMERIS", "precise", 1);
    c = choose_ephemeris(std::nullopt);
    EXPECT_EQ(c.kind, EphemerisKind::Precise);
    EXPECT_TRUE(c.named);
    c = choose_ephemeris(std::string("classic"));
    EXPECT_EQ(c.kind, EphemerisKind::Classic);
    EXPECT_TRUE(c.named);
    setenv("ORBIMETER_EPHEMERIS", "exact", 1);
    c = choose_ephemeris(std::nullopt);
    EXPECT_EQ(c.error, "ORBIMETER_EPHEMERIS: \"exact\" is not classic or precise");
    c = choose_ephemeris(std::string("Precise"));
    EXPECT_EQ(c.error, "--ephemeris: \"Precise\" is not classic or precise");
    unsetenv("ORBIMETER_EPHEMERIS");
}

}  // namespace
}  // namespace orbi
