/*
 * Checks compute_houses, which takes RAMC, obliquity and latitude in radians plus a system number,
 * against figures in degrees and against rules that hold whatever the input. One table pins nine
 * systems at a single mid latitude; later tests sweep latitudes and RAMCs and cover the fallback
 * to Porphyry, the equator, unknown system numbers, extra turns and non-finite input.
 * Houses::system reports the system really used, so the tests read it to tell a fallback from the
 * system asked for. Cusp k sits at index k - 1 throughout.
 */
#include "astro/houses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/angles.h"

using namespace orbi::astro;

namespace {

const double EPS = to_radians(23.44);

// Difference of two longitudes in degrees, across 0/360.
double arc_diff(double a, double b) {
    // Taking fmod first lets either argument lie beyond one turn: 10 and 370 give 0. The fold then
    // picks the shorter way round, so 359.9 and 0.1 differ by 0.2, not 359.8.
    double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

// RAMC 123.4, obliquity 23.44, latitude 48.1 (degrees), cusps to 0.001 degree.
struct Case {
    int system;
    double cusp11, cusp12, cusp1, cusp2, cusp3, cusp10;
};
// Cusp 10 is not the MC in every system: Equal puts it 90 degrees before the ascendant, 204.475 -
// 90 = 114.475, while the MC is 121.172.
const Case kCases[] = {
    {KOCH, 148.925, 176.671, 204.475, 232.118, 261.524, 121.172},
    {PLACIDUS, 155.198, 182.803, 204.475, 231.539, 264.335, 121.172},
    {EQUAL, 144.475, 174.475, 204.475, 234.475, 264.475, 114.475},
    {REGIOMONTANUS, 156.747, 182.612, 204.475, 228.368, 260.488, 121.172},
    {CAMPANUS, 147.341, 174.060, 204.475, 238.728, 272.121, 121.172},
    {PORPHYRY, 148.940, 176.708, 204.475, 236.708, 268.940, 121.172},
    {MORINUS, 155.324, 183.120, 211.172, 241.374, 273.705, 125.704},
    {TOPOCENTRIC, 155.180, 182.803, 204.475, 231.692, 264.656, 121.172},
    {MERIDIAN, 151.374, 183.705, 215.704, 245.324, 273.120, 121.172},
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, so a
// caller that must stop has to test HasFatalFailure itself.
void expect_on_circle(const Houses& h) {
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(std::isfinite(h.cusp[k])) << "cusp " << k + 1;
        EXPECT_GE(h.cusp[k], 0) << "cusp " << k + 1;
        // The range is half open: a cusp of exactly 2 * PI fails, as it should have been reduced
        // to 0.
        EXPECT_LT(h.cusp[k], 2 * PI) << "cusp " << k + 1;
    }
    for (double a : {h.mc, h.asc, h.vertex, h.east_point}) {
        ASSERT_TRUE(std::isfinite(a));
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 2 * PI);
    }
}

// Whether cusps 1...12 go once round the circle in the order of the zodiac.
bool in_zodiac_order(const Houses& h) {
    double round = 0;
    for (int k = 0; k < 12; ++k) {
        // Adding 720 keeps the fmod argument positive across the zero point: from 350 to 20 the
        // difference is -330, which becomes 390 and then 30. Two equal cusps give a step of 0,
        // which counts as out of order.
        const double step = std::fmod(to_degrees(h.cusp[(k + 1) % 12] - h.cusp[k]) + 720, 360);
        if (!(step > 0)) return false;
        round += step;
    }
    // The steps lead back to the first cusp, so their sum is a multiple of 360. One round gives
    // 360 and a cusp stepping backwards makes it at least 720; 540 separates the two with ample
    // room for rounding.
    return round < 540;
}

}  // namespace

TEST(Houses, NineSystemsAtMidLatitude) {
    double worst = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(house_system_name(c.system));
        const Houses h = compute_houses(to_radians(123.4), EPS, to_radians(48.1), c.system);
        expect_on_circle(h);
        EXPECT_EQ(h.system, c.system);
        const double want[][2] = {{11, c.cusp11}, {12, c.cusp12}, {1, c.cusp1},
                                  {2, c.cusp2},   {3, c.cusp3},   {10, c.cusp10}};
        // The cusp number shares an array of doubles with its figure, hence the cast before
        // indexing.
        for (const auto& [k, deg] : want) {
            const double got = to_degrees(h.cusp[int(k) - 1]);
            EXPECT_NEAR(got, deg, 0.0005) << "cusp " << k;  // degrees
            worst = std::max(worst, std::fabs(got - deg));
        }
        // Cusps 4-9 are the opposites of cusps 10-3.
        for (int k = 4; k <= 9; ++k) {
            // Maps 4 to 10, 7 to 1 and 9 to 3.
            const int opposite = (k + 5) % 12 + 1;
            EXPECT_NEAR(arc_diff(to_degrees(h.cusp[k - 1]), to_degrees(h.cusp[opposite - 1])), 180, 0.0005)
                << "cusp " << k;
        }
        // These four points do not depend on the system. The ascendant stays 204.475 even for
        // Morinus and Meridian, whose first cusps are 211.172 and 215.704.
        EXPECT_NEAR(to_degrees(h.mc), 121.172, 0.0005);
        EXPECT_NEAR(to_degrees(h.asc), 204.475, 0.0005);
        EXPECT_NEAR(to_degrees(h.vertex), 53.386, 0.0005);
        EXPECT_NEAR(to_degrees(h.east_point), 215.704, 0.0005);
    }
    RecordProperty("worst_cusp_degrees", std::to_string(worst));
}

TEST(Houses, SouthernPlacidus) {
    const Houses h = compute_houses(to_radians(200), EPS, to_radians(-33.9), PLACIDUS);
    expect_on_circle(h);
    EXPECT_EQ(h.system, PLACIDUS);
    EXPECT_NEAR(to_degrees(h.cusp[0]), 301.732, 0.0005);
    EXPECT_NEAR(to_degrees(h.cusp[1]), 323.900, 0.0005);
    EXPECT_NEAR(to_degrees(h.cusp[2]), 350.078, 0.0005);
    EXPECT_NEAR(to_degrees(h.cusp[9]), 201.639, 0.0005);
}

TEST(Houses, EqualHousesFollowOnlyTheAscendant) {
    const Houses h = compute_houses(to_radians(77), EPS, to_radians(-20), EQUAL);
    // The expected value passes 360 for the later cusps when the ascendant is large; arc_diff
    // removes the extra turn.
    for (int k = 1; k <= 12; ++k)
        EXPECT_NEAR(arc_diff(to_degrees(h.cusp[k - 1]), to_degrees(h.asc) + 30 * (k - 1)), 0, 1e-9);
}

TEST(Houses, EveryLatitudeGivesTwelveCuspsOnTheCircle) {
    // Beyond the polar circles, at the poles and beyond them, for the whole day.
    const double lats[] = {0, 1e-12, -1e-12, 45, 66.0, 66.6, -66.6, 70, -75, 80, 89.9, 90, -90, 95, -200};
    for (int system = 1; system <= 9; ++system)
        for (double lat : lats)
            for (double ramc = 0; ramc < 360; ramc += 2.5) {
                SCOPED_TRACE(std::to_string(system) + " lat " + std::to_string(lat) + " ramc " +
                             std::to_string(ramc));
                const Houses h = compute_houses(to_radians(ramc), EPS, to_radians(lat), system);
                expect_on_circle(h);
                // The systems whose cusps are cuts of circles of their own can lose
                // their order up here and become Porphyry's.
                if (system == KOCH || system == PLACIDUS || system == REGIOMONTANUS || system == CAMPANUS ||
                    system == TOPOCENTRIC)
                    EXPECT_TRUE(h.system == system || h.system == PORPHYRY);
                else
                    EXPECT_EQ(h.system, system);
                // In order short of the poles themselves (where the horizon is the equator
                // and the ascendant an equinox); topocentric cusps close to a polar circle
                // cross as the construction has them and stay as they were.
                const bool polar = std::fabs(lat) > 90 - 23.44;
                // The polar limit is 66.56 degrees, so 66.6 counts as polar and 66.0 does not.
                // Latitudes of 90 and beyond skip the order check for every system.
                if (std::fabs(lat) < 90 && (polar || system != TOPOCENTRIC)) {
                    EXPECT_TRUE(in_zodiac_order(h));
                }
                // Ends the sweep at the first non-finite result instead of repeating the failure
                // over thousands of combinations.
                if (HasFatalFailure()) return;
            }
}

TEST(Houses, KochAndPlacidusWithoutSemiArcFallBackToPorphyry) {
    for (int system : {KOCH, PLACIDUS}) {
        SCOPED_TRACE(system);
        // At 70 north, RAMC 90: sin R * tan(phi) * tan(eps) is about 1.19, no semi-arc.
        const Houses h = compute_houses(to_radians(90), EPS, to_radians(70), system);
        EXPECT_EQ(h.system, PORPHYRY);
        const Houses p = compute_houses(to_radians(90), EPS, to_radians(70), PORPHYRY);
        // Equality is exact because a fallback must give the very cusps of a direct Porphyry call,
        // not merely close ones.
        for (int k = 0; k < 12; ++k) EXPECT_EQ(h.cusp[k], p.cusp[k]) << "cusp " << k + 1;
    }
    // Close to the meridian at 70 north the MC degree has an ascensional
    // difference, but the ascendants of Koch's moments pass each other.
    EXPECT_EQ(compute_houses(0.05, EPS, to_radians(70), KOCH).system, PORPHYRY);
    // At 66.8 north, RAMC 75, they keep their order: Koch stays.
    EXPECT_EQ(compute_houses(to_radians(75), EPS, to_radians(66.8), KOCH).system, KOCH);
}

TEST(Houses, EquatorIsReadAsOneTenthSecondNorth) {
    // The constant is in sexagesimal form, so it goes through sexa_to_dec before the conversion to
    // radians.
    const double tiny = RAD_PER_DEG * sexa_to_dec(EQUATOR_LATITUDE_DMS);
    for (int system = 1; system <= 9; ++system) {
        const Houses a = compute_houses(to_radians(123.4), EPS, 0, system);
        const Houses b = compute_houses(to_radians(123.4), EPS, tiny, system);
        expect_on_circle(a);
        EXPECT_EQ(a.vertex, b.vertex);
        for (int k = 0; k < 12; ++k) EXPECT_EQ(a.cusp[k], b.cusp[k]);
    }
}

TEST(Houses, UnknownSystemComputesKoch) {
    const Houses koch = compute_houses(to_radians(123.4), EPS, to_radians(48.1), KOCH);
    // 0 and 10 are the nearest numbers outside the valid 1 to 9; the name lookup has to fall back
    // to Koch just as the computation does.
    for (int system : {0, -3, 10, 99}) {
        const Houses h = compute_houses(to_radians(123.4), EPS, to_radians(48.1), system);
        EXPECT_EQ(h.system, KOCH);
        EXPECT_EQ(h.cusp, koch.cusp);
        EXPECT_STREQ(house_system_name(system), "Кох ");
    }
}

TEST(Houses, RamcBeyondOneTurnIsTheSameMeridian) {
    const Houses a = compute_houses(to_radians(123.4), EPS, to_radians(48.1), PLACIDUS);
    const Houses b = compute_houses(to_radians(123.4 + 720), EPS, to_radians(48.1), PLACIDUS);
    const Houses c = compute_houses(to_radians(123.4 - 360), EPS, to_radians(48.1), PLACIDUS);
    for (int k = 0; k < 12; ++k) {
        // Reducing the extra turns may change the last bits, hence a tolerance in radians. A plain
        // difference is enough, as no cusp here lies close to 0/360; the nearest is cusp 6 at
        // about 2.8 degrees.
        EXPECT_NEAR(a.cusp[k], b.cusp[k], 1e-9);
        EXPECT_NEAR(a.cusp[k], c.cusp[k], 1e-9);
    }
}

TEST(Houses, NonFiniteInputStillGivesFiniteCusps) {
    // Only finiteness and range are required here; the values themselves are left open.
    const Houses h = compute_houses(std::nan(""), INFINITY, -INFINITY, PLACIDUS);
    expect_on_circle(h);
}

TEST(Houses, DisplayNames) {
    const char* want[] = {"Кох ",     "Плацидус", "Равн.",          "Региомонтанус", "Кампанус",
                          "Порфирий", "Моринус",  "Топоцентрическ", "Меридиан"};
    // The comparison covers whole strings, so the trailing space in the first name is part of what
    // is checked.
    for (int s = 1; s <= 9; ++s) EXPECT_STREQ(house_system_name(s), want[s - 1]);
}
