// House and moon-node horoscopes: the proportional place of bodies and sign
// beginnings inside their houses, the count backwards from the node, the move
// of the house horoscope's aspects below the diagonal, and the radix operation
// that leaves both sets of aspects beside each other.
#include "shell/house_charts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/house_positions.h"
#include "chart/orbs.h"
#include "support/session.h"

namespace orbi {
namespace {

constexpr double DEG = 3.14159265 / 180;

struct HouseFixture : ::testing::Test, test::TestSession {
    void cusps(const std::array<double, 12>& deg, int s = 0) {
        for (int k = 1; k <= 12; ++k) st.house_cusp[k][s] = deg[size_t(k - 1)] * DEG;
    }
};

// Unequal houses around the circle, with the span of house 10 holding 0 Aries:
// 1 asc 100, ... 9 at 340, 10 at 10, 11 at 40, 12 at 70.
const std::array<double, 12> UNEQUAL = {100, 120, 150, 200, 240, 280, 300, 320, 340, 10, 40, 70};

TEST_F(HouseFixture, BodiesAtTheirProportionalPlaceInsideTheirHouse) {
    cusps(UNEQUAL);
    struct Case {
        double lon, want;
        const char* why;
    };
    const Case cases[] = {
        {100, 0, "on the ascendant"},
        {110, 15, "halfway through house 1 (20 degrees wide)"},
        {240, 120, "exactly on the cusp of house 5"},
        {200 + 40 * 0.25, 90 + 7.5, "a quarter into house 4"},
        {10, 270, "on the midheaven, cusp 10"},
        {5, 240 + 25, "house 9 across 0 Aries: 340 ... 10"},
        {355, 240 + 15, "house 9 before 0 Aries"},
        {99.999, 330 + 30 * 29.999 / 30, "just before the ascendant: the end of house 12"},
    };
    for (int b = 0; b < 8; ++b) st.body_lon[b][0] = cases[b].lon;
    house_positions(st, 0, 0);
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(cases[b].why);
        EXPECT_NEAR(st.house_pos[b], cases[b].want, 1e-6);
    }
    // Sign beginnings: 0 Aries lies a third into house 9, 0 Taurus two thirds into house 10.
    EXPECT_NEAR(st.house_sign_cusp[1], 240 + 20, 1e-6);
    EXPECT_NEAR(st.house_sign_cusp[2], 270 + 20, 1e-6);
    // 0 Cancer (90) lies two thirds into house 12 (70 ... 100); 0 Libra on cusp 6 area: 180 in house 3.
    EXPECT_NEAR(st.house_sign_cusp[4], 330 + 20, 1e-6);
    EXPECT_NEAR(st.house_sign_cusp[7], 60 + 30 * 30.0 / 50, 1e-6);
    // The twelfth degree of every sign: 12 Aries has passed cusp 10 by 2 degrees.
    house_positions(st, 0, 12);
    EXPECT_NEAR(st.house_sign_cusp[1], 270 + 2, 1e-6);
}

TEST_F(HouseFixture, EqualHousesFromZeroAriesGiveTheRadixBack) {
    // The cusps never decrease: the search for the house holding 0 Aries stops at 12.
    std::array<double, 12> equal{};
    for (int k = 0; k < 12; ++k) equal[size_t(k)] = 30.0 * k;
    cusps(equal);
    const double lons[BODIES] = {0, 5, 29.5, 30, 89, 123.4, 180, 210.7, 270, 300.1, 333, 359.9, 12};
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][0] = lons[b];
    house_horoscope(st, 0);
    for (int b = 0; b < BODIES; ++b) EXPECT_NEAR(st.body_lon[b][0], lons[b], 1e-6) << "body " << b;
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(st.sign_cusp[k][0], 30.0 * (k - 1), 1e-6);
        EXPECT_NEAR(st.house_cusp[k][0], 30.0 * (k - 1) * DEG, 1e-12);
    }
}

TEST_F(HouseFixture, CoincidingCuspsNeitherHangNorGiveNaN) {
    std::array<double, 12> flat{};
    flat.fill(45);
    cusps(flat);
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][0] = 27.0 * b;
    house_horoscope(st, 0);
    for (int b = 0; b < BODIES; ++b) EXPECT_TRUE(std::isfinite(st.body_lon[b][0])) << b;
    for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(st.sign_cusp[k][0])) << k;
}

TEST_F(HouseFixture, MoonNodeHoroscopeCountsBackwardsFromTheNode) {
    cusps(UNEQUAL);
    st.body_lon[10][0] = 50;  // the node
    st.body_lon[0][0] = 50;   // the Sun on it
    st.body_lon[1][0] = 80;
    st.body_lon[2][0] = 20;
    moon_node_horoscope(st, 0);
    EXPECT_NEAR(st.body_lon[0][0], 0, 1e-12);
    EXPECT_NEAR(st.body_lon[1][0], 330, 1e-12);
    EXPECT_NEAR(st.body_lon[2][0], 30, 1e-12);
    // The node's own entry: node minus ascendant.
    EXPECT_NEAR(st.body_lon[10][0], 310, 1e-6);
    EXPECT_NEAR(st.sign_cusp[1][0], 310, 1e-12);
    EXPECT_NEAR(st.sign_cusp[3][0], 10, 1e-12);
    EXPECT_NEAR(st.house_cusp[4][0], 90 * DEG, 1e-12);
}

TEST(HouseAspectMove, UpperTriangleGoesBelowTheDiagonal) {
    ChartState st;
    st.aspect_kind[1][4] = 4;
    st.aspect_class[1][4] = 6;
    st.aspect_kind[0][11] = 7;
    st.aspect_class[0][11] = 2;
    move_aspects_below(st);
    EXPECT_EQ(st.aspect_kind[4][1], 4);
    EXPECT_EQ(st.aspect_class[4][1], 6);
    EXPECT_EQ(st.aspect_kind[11][0], 7);
    EXPECT_EQ(st.aspect_class[11][0], 2);
    for (int r = 0; r < 12; ++r)
        for (int c = r + 1; c < 12; ++c) EXPECT_EQ(st.aspect_kind[r][c] + st.aspect_class[r][c], 0);
}

// A chart with unequal houses so that the house horoscope's aspects differ from the radix's.
void fixture_chart(ChartState& st) {
    const double lons[BODIES] = {10, 100, 190, 215, 250, 305, 330, 12, 140, 200, 64, 266, 64};
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][0] = lons[b];
    for (int k = 1; k <= 12; ++k) st.house_cusp[k][0] = UNEQUAL[size_t(k - 1)] * DEG;
    copy_slot(st, 2, 0);
}

TEST_F(HouseFixture, RadixOperationKeepsTheRadixAndBothSetsOfAspects) {
    fixture_chart(st);
    ChartState radix = st, houses = st;
    clear_aspects(radix);
    compute_aspects(radix, 0);
    house_horoscope(houses, 0);
    clear_aspects(houses);
    compute_aspects(houses, 0);

    radix_operation(s);
    for (int b = 0; b < BODIES; ++b) EXPECT_EQ(st.body_lon[b][0], radix.body_lon[b][0]) << b;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(st.house_cusp[k][0], radix.house_cusp[k][0]) << k;
    int differing = 0;
    for (int r = 0; r < 12; ++r)
        for (int c = r + 1; c < 12; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(st.aspect_kind[r][c], radix.aspect_kind[r][c]);
            EXPECT_EQ(st.aspect_class[r][c], radix.aspect_class[r][c]);
            EXPECT_EQ(st.aspect_kind[c][r], houses.aspect_kind[r][c]);
            EXPECT_EQ(st.aspect_class[c][r], houses.aspect_class[r][c]);
            differing += radix.aspect_kind[r][c] != houses.aspect_kind[r][c];
        }
    EXPECT_GT(differing, 0) << "the fixture does not tell the two triangles apart";
    // house_pos still holds the house horoscope, as the wheel and the listings expect.
    EXPECT_NEAR(st.house_pos[0], 240 + 30 * 30.0 / 30, 1e-6);
}

TEST_F(HouseFixture, HouseAndMoonNodeOperationsTransformSlotZero) {
    fixture_chart(st);
    house_operation(s);
    EXPECT_NEAR(st.body_lon[0][0], 270, 1e-6);  // 10 is the midheaven
    EXPECT_NEAR(st.house_cusp[2][0], 30 * DEG, 1e-12);
    copy_slot(st, 0, 2);
    moon_node_operation(s);
    EXPECT_NEAR(st.body_lon[0][0], 54, 1e-9);
    EXPECT_NEAR(st.body_lon[10][0], 324, 1e-6);
}

}  // namespace
}  // namespace orbi
