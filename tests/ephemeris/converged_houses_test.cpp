// The house cusps of precise mode near the polar circles against solutions
// built from each system's geometric definition: vectors, great circles and,
// for Placidus, a bisection of the semi-arc condition.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "astro/angles.h"
#include "astro/houses.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/precise_ephemeris.h"
#include "support/figures.h"

namespace orbi {
namespace {

using test::angle_diff;

constexpr double TRUE_PI = 3.14159265358979323846;
constexpr double DEG = TRUE_PI / 180;

struct Vec {
    double x, y, z;
};
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec scaled(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
Vec sum(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// One sky: equatorial frame, x towards the equinox, z towards the north pole.
struct Sky {
    double ramc, eps, phi;  // radians

    Vec ecliptic_pole() const { return {0, -std::sin(eps), std::cos(eps)}; }
    Vec equator(double ra) const { return {std::cos(ra), std::sin(ra), 0}; }
    Vec zenith(double ramc_, double phi_) const {
        return {std::cos(phi_) * std::cos(ramc_), std::cos(phi_) * std::sin(ramc_), std::sin(phi_)};
    }
    Vec north_point() const {
        return {-std::sin(phi) * std::cos(ramc), -std::sin(phi) * std::sin(ramc), std::cos(phi)};
    }
    // Ecliptic longitude of a direction, degrees in [0, 360).
    double longitude(Vec d) const {
        const double y = d.y * std::cos(eps) + d.z * std::sin(eps);
        double l = std::atan2(y, d.x) / DEG;
        return l < 0 ? l + 360 : l;
    }
    // Where the great circle with pole n cuts the ecliptic, on the side of `near`.
    double cut(Vec n, Vec near) const {
        Vec d = cross(n, ecliptic_pole());
        if (dot(d, near) < 0) d = scaled(d, -1);
        return longitude(d);
    }
    // The ecliptic degree rising at sidereal angle x for latitude p.
    double ascendant(double x, double p) const { return cut(zenith(x, p), equator(x + TRUE_PI / 2)); }
    double mc() const { return cut({-std::sin(ramc), std::cos(ramc), 0}, equator(ramc)); }
    // Right ascension and declination of an ecliptic degree.
    void equatorial(double lon_deg, double& ra, double& dec) const {
        const double l = lon_deg * DEG;
        ra = std::atan2(std::sin(l) * std::cos(eps), std::cos(l));
        dec = std::asin(std::sin(eps) * std::sin(l));
    }
};

using Cusps = std::array<double, 12>;  // degrees, [k - 1] is house k

// Cusps 10, 11, 12, 1, 2, 3 set; the opposite houses follow.
Cusps with_opposites(const Cusps& c) {
    Cusps r = c;
    for (int k : {10, 11, 12, 1, 2, 3}) r[(k + 5) % 12] = std::fmod(c[k - 1] + 180, 360);
    return r;
}

// A Placidus cusp: the ecliptic degree whose meridian distance is the given
// fraction of its semi-arc (diurnal above the horizon, nocturnal below), found
// by bisection along the ecliptic between two angles.
// How far the ecliptic degree lon is from the Placidus condition, radians:
// its meridian distance less the fraction of its semi-arc (diurnal above the
// horizon, nocturnal below).
double placidus_residual(const Sky& s, double lon, double fraction, bool upper) {
    double ra, dec;
    s.equatorial(lon, ra, dec);
    const double diurnal = std::acos(-std::tan(s.phi) * std::tan(dec));
    double east = std::fmod(ra - s.ramc, 2 * TRUE_PI);  // meridian distance, east positive
    if (east < 0) east += 2 * TRUE_PI;
    if (upper && east > TRUE_PI) east -= 2 * TRUE_PI;  // the MC itself is at 0, not at 2 pi
    return upper ? east - fraction * diurnal : east - (TRUE_PI - fraction * (TRUE_PI - diurnal));
}

double placidus_cusp(const Sky& s, double from_deg, double to_deg, double fraction, bool upper) {
    auto condition = [&](double lon) { return placidus_residual(s, lon, fraction, upper); };
    double span = to_deg - from_deg;
    if (span < 0) span += 360;
    double lo = 0, hi = span;
    const double f_lo = condition(from_deg);
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        if ((condition(std::fmod(from_deg + mid, 360)) < 0) == (f_lo < 0))
            lo = mid;
        else
            hi = mid;
    }
    return std::fmod(from_deg + lo, 360);
}

Cusps reference(const Sky& s, int system) {
    const double mc = s.mc(), ac = s.ascendant(s.ramc, s.phi);
    Cusps c{};
    auto arc = [](double from, double to) {
        double d = to - from;
        return d < 0 ? d + 360 : d;
    };
    switch (system) {
        case astro::KOCH: {
            // Ascendants at the moments when the MC degree has run thirds of its diurnal semi-arc.
            double ra, dec;
            s.equatorial(mc, ra, dec);
            const double third = std::acos(-std::tan(s.phi) * std::tan(dec)) / 3;
            c[9] = mc;
            const int houses[] = {11, 12, 1, 2, 3};
            for (int j = 0; j < 5; ++j) c[houses[j] - 1] = s.ascendant(s.ramc + (j - 2) * third, s.phi);
            return with_opposites(c);
        }
        case astro::PLACIDUS:
            c[9] = mc;
            c[0] = ac;
            c[10] = placidus_cusp(s, mc, ac, 1.0 / 3, true);
            c[11] = placidus_cusp(s, mc, ac, 2.0 / 3, true);
            c[1] = placidus_cusp(s, ac, std::fmod(mc + 180, 360), 2.0 / 3, false);
            c[2] = placidus_cusp(s, ac, std::fmod(mc + 180, 360), 1.0 / 3, false);
            return with_opposites(c);
        case astro::EQUAL:
            for (int k = 1; k <= 12; ++k) c[k - 1] = std::fmod(ac + 30 * (k - 1), 360);
            return c;
        case astro::PORPHYRY: {
            const double upper = arc(mc, ac) / 3, lower = arc(ac, std::fmod(mc + 180, 360)) / 3;
            c[9] = mc, c[10] = std::fmod(mc + upper, 360), c[11] = std::fmod(mc + 2 * upper, 360);
            c[0] = ac, c[1] = std::fmod(ac + lower, 360), c[2] = std::fmod(ac + 2 * lower, 360);
            return with_opposites(c);
        }
        case astro::REGIOMONTANUS:
        case astro::CAMPANUS: {
            // Circles through the north and south points of the horizon, through
            // thirds of the equator (Regiomontanus) or of the prime vertical (Campanus).
            const Vec n = s.north_point(), z = s.zenith(s.ramc, s.phi),
                      east = s.equator(s.ramc + TRUE_PI / 2);
            for (int k = 1; k <= 12; ++k) {
                const double h = (30.0 * k + 60) * DEG;
                const Vec p = system == astro::REGIOMONTANUS ? s.equator(s.ramc + h)
                                                             : sum(scaled(east, std::cos(h - TRUE_PI / 2)),
                                                                   scaled(z, -std::sin(h - TRUE_PI / 2)));
                c[k - 1] = s.cut(cross(n, p), p);
            }
            return c;
        }
        case astro::MORINUS:
            // The equator's thirds projected through the poles of the ecliptic.
            for (int k = 1; k <= 12; ++k) c[k - 1] = s.longitude(s.equator(s.ramc + (30.0 * k + 60) * DEG));
            return c;
        case astro::TOPOCENTRIC: {
            // Ascendants thirty degrees of sidereal time apart, for poles of a third of the latitude's
            // tangent.
            const double t = std::tan(s.phi);
            const double pole[] = {0, std::atan(t / 3), std::atan(2 * t / 3), s.phi};
            c[9] = mc;
            const int houses[] = {11, 12, 1, 2, 3}, poles[] = {1, 2, 3, 2, 1};
            for (int j = 0; j < 5; ++j)
                c[houses[j] - 1] = s.ascendant(s.ramc + (j - 2) * 30 * DEG, pole[poles[j]]);
            return with_opposites(c);
        }
        case astro::MERIDIAN:
            // The ecliptic degrees of right ascensions thirty degrees apart.
            for (int k = 1; k <= 12; ++k) {
                const Vec q = s.equator(s.ramc + (30.0 * k + 60) * DEG);
                c[k - 1] = s.cut(cross({0, 0, 1}, q), q);
            }
            return c;
    }
    return c;
}

Cusps program_cusps(EphemerisKind kind, const Sky& s, int system) {
    const astro::Houses h = ephemeris_of(kind).houses(s.ramc, s.eps, s.phi, system);
    EXPECT_EQ(h.system, system);
    Cusps c;
    for (int k = 0; k < 12; ++k) c[k] = astro::to_degrees(h.cusp[k]);
    return c;
}

// Latitudes 60-66 degrees north and south, the sky turned in steps of 15 degrees.
TEST(ConvergedHouses, PreciseModeMatchesTheGeometricSolutions) {
    const double eps = 23.4393 * DEG;
    double worst_classic_placidus = 0;
    for (int system = 1; system <= 9; ++system) {
        double worst = 0;
        for (double lat : {60.0, 62.0, 64.0, 65.0, 66.0, -63.0, -66.0}) {
            for (int step = 0; step < 24; ++step) {
                const Sky s{(step * 15 + 0.5) * DEG, eps, lat * DEG};
                const Cusps want = reference(s, system);
                const Cusps got = program_cusps(EphemerisKind::Precise, s, system);
                for (int k = 0; k < 12; ++k) {
                    const double d = std::fabs(angle_diff(got[k], want[k]));
                    worst = std::max(worst, d);
                    EXPECT_LT(d, 0.001) << "system " << system << " latitude " << lat << " ramc "
                                        << step * 15 + 0.5 << " cusp " << k + 1;
                }
                if (system == astro::PLACIDUS) {
                    const Cusps classic = program_cusps(EphemerisKind::Classic, s, system);
                    for (int k = 0; k < 12; ++k)
                        worst_classic_placidus =
                            std::max(worst_classic_placidus, std::fabs(angle_diff(classic[k], want[k])));
                }
            }
        }
        RecordProperty("worst_" + std::to_string(system), std::to_string(worst));
    }
    // The classic ten passes stay as they were: well short of convergence up here.
    EXPECT_GT(worst_classic_placidus, 0.01);
}

// Whether cusps 1...12 go once round the circle in the order of the zodiac.
bool in_order(const Cusps& c) {
    double round = 0;
    for (int k = 0; k < 12; ++k) {
        const double step = std::fmod(c[(k + 1) % 12] - c[k] + 720, 360);
        if (!(step > 0)) return false;
        round += step;
    }
    return round < 540;
}

// One sky beyond a polar circle, degrees: the ascendant is the degree rising
// in the east, the cusps run in order, a system the library divides in order
// gives its cusps, and one it cannot gives Porphyry's, named so; Koch and
// Placidus either give their own geometric cusps or Porphyry's. Counts the
// skies compared with the library's own system and the fallbacks.
void check_polar_sky(EphemerisKind kind, int system, double lat, double ramc, int& compared, int& fallbacks) {
    const double eps = 23.44;
    SCOPED_TRACE(::testing::Message() << ephemeris_kind_name(kind) << " system " << system << " latitude "
                                      << lat << " ramc " << ramc);
    // The program's own degree, so that 180 degrees is its PI.
    const double rad = astro::RAD_PER_DEG;
    const astro::Houses h = ephemeris_of(kind).houses(ramc * rad, eps * rad, lat * rad, system);
    const LibraryHouses lib = library_houses(ramc, lat, eps, system);
    Cusps got, want;
    for (int k = 0; k < 12; ++k) got[k] = astro::to_degrees(h.cusp[k]), want[k] = lib.cusp[k];
    EXPECT_LT(std::fabs(angle_diff(astro::to_degrees(h.asc), lib.asc)), 0.01);
    EXPECT_TRUE(in_order(got));
    if (h.system != system) ++fallbacks;
    const Sky sky{ramc * DEG, eps * DEG, lat * DEG};
    if (system == astro::PLACIDUS && h.system == system) {
        // Ten passes fall short up here; converged, each cusp meets its semi-arc condition.
        if (kind == EphemerisKind::Classic) return;
        EXPECT_LT(std::fabs(angle_diff(got[9], lib.mc)), 0.01);
        const struct {
            int house;
            double fraction;
            bool upper;
        } arcs[] = {{11, 1.0 / 3, true}, {12, 2.0 / 3, true}, {2, 2.0 / 3, false}, {3, 1.0 / 3, false}};
        for (const auto& a : arcs)
            EXPECT_LT(std::fabs(placidus_residual(sky, got[a.house - 1], a.fraction, a.upper)), 1e-6)
                << "cusp " << a.house;
        return;
    }
    if ((system == astro::KOCH || system == astro::PLACIDUS) && h.system == system) {
        want = reference(sky, system);
    } else if (system != astro::KOCH && system != astro::PLACIDUS && in_order(want)) {
        ++compared;
        EXPECT_EQ(h.system, system);
    } else {
        // No semi-arc, or the library's own cusps run backwards or cross here.
        EXPECT_EQ(h.system, astro::PORPHYRY);
        want = library_houses(ramc, lat, eps, astro::PORPHYRY).cusp;
    }
    for (int k = 0; k < 12; ++k) EXPECT_LT(std::fabs(angle_diff(got[k], want[k])), 0.01) << "cusp " << k + 1;
}

// Beyond the polar circles, north and south, the sky turned in steps of 15
// degrees, both ephemeris modes.
TEST(PolarHouses, RisingAscendantOrderedCuspsAndTheLibrarysDivision) {
    for (EphemerisKind kind : {EphemerisKind::Classic, EphemerisKind::Precise}) {
        for (int system = 1; system <= 9; ++system) {
            int compared = 0, fallbacks = 0;
            for (double lat : {66.8, 69.4, 72.0, 78.0, -67.0, -75.0})
                for (int step = 0; step < 24; ++step)
                    check_polar_sky(kind, system, lat, step * 15.0, compared, fallbacks);
            // Most skies keep the systems defined up here.
            if (system != astro::KOCH && system != astro::PLACIDUS) {
                EXPECT_GT(compared, 80);
            }
            RecordProperty(
                std::string("fallbacks_") + ephemeris_kind_name(kind) + "_" + std::to_string(system),
                fallbacks);
        }
    }
    // Topocentric cusps, the sky turned in steps of 2 degrees where the
    // library's intermediate cusps turn half a circle for part of the day.
    for (double lat : {69.38, -67.0}) {
        int compared = 0, fallbacks = 0;
        for (int step = 0; step < 180; ++step)
            check_polar_sky(EphemerisKind::Precise, astro::TOPOCENTRIC, lat, step * 2.0, compared, fallbacks);
        EXPECT_GT(compared, 0);
        EXPECT_GT(fallbacks, 0);
    }
}

}  // namespace
}  // namespace orbi
