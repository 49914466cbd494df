// Dynamic calculation: zone values, the share passed over a sign boundary, the
// ascendant's sign, the house zones and the wrap house; and the crosses count.
#include "chart/dynamic.h"

#include <gtest/gtest.h>

namespace orbi {
namespace {

constexpr double DEG = 180 / 3.14159265;

struct DynamicFixture : ::testing::Test {
    ChartState st;
    // Houses of 30 degrees each, cusp 1 at `first` degrees.
    void even_houses(double first) {
        for (int k = 1; k <= 12; ++k) {
            double c = first + 30 * (k - 1);
            if (c >= 360) c -= 360;
            st.house_cusp[k][0] = c / DEG;
        }
    }
    // Every body at `lon` except those a case moves.
    void all_bodies_at(double lon) {
        for (int b = 0; b < BODIES; ++b) st.body_lon[b][0] = lon;
    }
};

TEST(SignZone, Bounds) {
    struct Case {
        double x;
        int z;
    };
    const Case cases[] = {{7, 3},   {17.99, 3}, {18, 0},    {2, 0}, {26.99, 0},
                          {27, -3}, {1.5, -3},  {29.5, -3}, {0, -3}};
    for (const Case& c : cases) EXPECT_EQ(sign_zone_value(c.x), c.z) << c.x;
}

TEST_F(DynamicFixture, SignBoundaryPassesShareToNeighbour) {
    struct Case {
        int body;
        double lon;
        int sign, own, neighbour, share;
        const char* why;
    };
    const Case cases[] = {
        {0, 29.5, 1, 12 - 3, 2, 4, "Sun at 29.5 Aries: -3 and 4 to Taurus"},
        {0, 0.5, 1, 12 - 3, 12, 4, "Sun at 0.5 Aries: 4 to Pisces"},
        {2, 59.2, 2, 8 - 3, 3, 2, "Mercury at 29.2 Taurus: 2 to Gemini"},
        {7, 330.9, 12, 6 - 3, 11, 1, "Uranus at 0.9 Pisces: 1 to Aquarius"},
        {10, 359.5, 12, 4 - 3, 1, 1, "node at 29.5 Pisces: 1 to Aries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        all_bodies_at(195);  // 15 Libra: away from the cases' signs
        even_houses(165);    // ascendant in Virgo: no extra values
        st.body_lon[c.body][0] = c.lon;
        const DynSums S = dyn_sign_sums(st, 0);
        EXPECT_EQ(S.s[c.sign], c.own);
        EXPECT_EQ(S.s[c.neighbour], c.share);
    }
}

TEST_F(DynamicFixture, BodiesInTheAscendantsSignGetExtraValues) {
    all_bodies_at(195);
    even_houses(100);                               // ascendant 10 Cancer
    const double cancer[4] = {100, 101, 102, 103};  // x = 10...13: zone value 3
    for (int b = 0; b < 4; ++b) st.body_lon[b][0] = cancer[b];
    const DynSums S = dyn_sign_sums(st, 0);
    // weights 12, 12, 8, 8 plus 3 each, plus 5, 1, 3, 3
    EXPECT_EQ(S.s[4], 12 + 12 + 8 + 8 + 4 * 3 + 5 + 1 + 3 + 3);
}

TEST_F(DynamicFixture, HouseZones) {
    struct Case {
        int body;
        double lon;
        int house, own, next, to_next;
        const char* why;
    };
    // Cusp 1 at 100: house k spans 100 + 30(k-1) ... +30; house 9 holds 0 Aries.
    const Case cases[] = {
        {0, 190, 4, 12 + 5, 5, 0, "on cusp 4: first zone, start bonus of an angular house"},
        {0, 159.5, 2, 0, 3, 12 + 3, "last 3.33% of house 2: only the next house"},
        {0, 189.5, 3, 0, 4, 12 + 5, "last 3.33% of house 3: end bonus"},
        {0, 125.0, 1, 12, 2, 12, "house 1 at 0.833: both houses, zone value 0"},
        {0, 121.5, 1, 12 - 3, 2, 12 - 3, "house 1 at 0.717: both houses, zone value -3"},
        {0, 109.0, 1, 12, 2, 0, "house 1 at 0.3: own house only, zone value 0"},
        {0, 5, 9, 12, 10, 12, "past 0 Aries in the wrap house, 0.833 of the way"},
        {0, 345, 9, 12 + 3, 10, 0, "house 9 before 0 Aries, 0.167: first zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        all_bodies_at(295);  // house 7 middle
        even_houses(100);
        st.body_lon[c.body][0] = c.lon;
        const DynSums S = dyn_house_sums(st, 0);
        EXPECT_EQ(S.s[c.house], c.own);
        EXPECT_EQ(S.s[c.next], c.to_next);
    }
}

TEST_F(DynamicFixture, ResultsByCrossAndElement) {
    all_bodies_at(15 + 30 * 4);  // 15 Leo: fixed fire, zone value 3
    even_houses(10);             // ascendant in Aries, houses from 10 Aries
    dynamic_calculation(st, 0);
    const int weights = 12 + 12 + 8 + 8 + 8 + 8 + 12 + 6 + 6 + 6 + 4;  // 90
    const int signs = weights + 11 * 3;
    EXPECT_EQ(st.dyn_signs[DYN_TOTAL][0], signs);
    EXPECT_EQ(st.dyn_signs[DYN_FIXED][0], signs);
    EXPECT_EQ(st.dyn_signs[DYN_FIRE][0], signs);
    EXPECT_EQ(st.dyn_signs[DYN_CARDINAL][0], 0);
    EXPECT_EQ(st.dyn_signs[DYN_WATER][0], 0);
    // 135 is 5 degrees into house 5 (130-160): first zone, no bonus for house 5.
    const int houses = weights + 11 * 3;
    EXPECT_EQ(st.dyn_houses[DYN_TOTAL][0], houses);
    EXPECT_EQ(st.dyn_houses[DYN_FIXED][0], houses);  // house 5 counts like Leo
    EXPECT_EQ(st.dyn_houses[DYN_FIRE][0], houses);
}

TEST_F(DynamicFixture, CrossesCountAndModulusBack) {
    all_bodies_at(45);        // Taurus: fixed earth
    st.body_lon[0][0] = 100;  // Cancer: cardinal water
    st.body_lon[1][0] = 250;  // Sagittarius: mutable fire
    double counts[3][4];
    count_crosses(st, 0, counts);
    EXPECT_EQ(counts[1][1], 9);
    EXPECT_EQ(counts[0][3], 1);
    EXPECT_EQ(counts[2][0], 1);
    EXPECT_EQ(st.mod_base, 360);
}

}  // namespace
}  // namespace orbi
