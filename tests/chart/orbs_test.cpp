// Aspects: kinds, strength classes, the tolerance zone, the ascendant standing in
// for body 11 and the reduced orbs of the second chart.
#include "chart/orbs.h"

#include <gtest/gtest.h>

#include "astro/angles.h"
#include "support/reference.h"

namespace orbi {
namespace {

// The orbs of the reference table: conj., opp., trine, square, sextile, quincunx, semi-sextile.
void fill_orbs(ChartState& st) {
    // Columns follow the order named above, not the aspect kind: the opposition, kind 7, is column
    // 1, and the square, kind 4, is column 3.
    const float big[7] = {9, 9, 8, 6, 5, 5, 3}, inner[7] = {7, 7, 6, 5, 4, 4, 2},
                mars[7] = {6, 6, 5, 4, 3, 3, 1.5f}, outer[7] = {5, 5, 4, 3, 2, 2, 1};
    // One row per body number, so body 4 gets 6 for a conjunction and body 5 gets 7; the cases
    // below count on such differences.
    const float* rows[12] = {big, big, inner, inner, mars, inner, mars, outer, outer, outer, outer, outer};
    for (int i = 0; i < 12; ++i)
        for (int c = 0; c < 7; ++c) st.orb_table[i][c] = rows[i][c];
}

// A chart with every body placed; each case moves the two bodies it looks at.
struct AspectFixture : ::testing::Test {
    ChartState st;
    // Tests with a case table call this again for each case, so bodies moved by one case are back
    // in place and the aspect tables empty before the next.
    void SetUp() override {
        test::load_reference_state(st);
        fill_orbs(st);
        for (int s = 0; s < SLOTS; ++s) {
            // Neighbours stand 30.1 degrees apart, so untouched pairs form aspects too; a test
            // should read only the cells of bodies it has placed.
            for (int b = 0; b < BODIES; ++b) st.body_lon[b][s] = 15 + 30 * b + 0.1 * b;  // all near 15
            st.house_cusp[1][s] = 1.0;
        }
        clear_aspects(st);
    }
};

TEST(AspectClass, BoundsOfEachClass) {
    struct Case {
        double dev, larger, smaller;
        bool row_larger;
        int cls;
        const char* why;
    };
    // Limits belong to the tighter class. They are written as products, such as 1.1 * 9, so the
    // deviation lands on the limit itself; 9.95 is just past 9.9.
    const Case cases[] = {
        {1.1 * 9, 9, 7, true, 2, "equal to 1.1 x the larger orb: tolerance zone"},
        {9.95, 9, 7, true, 0, "beyond the tolerance zone"},
        {9, 9, 7, true, 3, "equal to the larger orb, the row's orb is larger"},
        {9, 9, 7, false, 4, "equal to the larger orb, the column's orb is larger"},
        {7, 7, 7, false, 5, "equal to the larger orb when both are the same"},
        {0.67 * 6, 6, 6, true, 6, "equal to 0.67 x the smaller orb"},
        {0.33 * 6, 6, 6, true, 7, "equal to 0.33 x the smaller orb"},
        {0, 6, 6, true, 7, "exact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(aspect_class_of(c.dev, c.larger, c.smaller, c.row_larger), c.cls);
    }
}

TEST_F(AspectFixture, PairsOfOneChart) {
    struct Case {
        int i, j;
        double lon_i, lon_j;
        int kind, cls;
        const char* why;
    };
    // Deviation is taken from the nearest multiple of 30 degrees after folding the separation: 350
    // and 75 differ by 275, folded 85, so 5 short of the square. With orb 6 that lies between 0.67
    // x 6 = 4.02 and 6, hence class 5.
    const Case cases[] = {
        {0, 1, 40, 40, 1, 7, "same longitude: conjunction, class 7"},
        {0, 1, 40, 55, 0, 0, "exactly 15 degrees: conjunction candidate beyond every orb"},
        {0, 2, 100, 109, 1, 3, "deviation 9 = Sun's orb, Mercury's 7: row larger"},
        {4, 5, 100, 107, 1, 4, "Mars 6 / Jupiter 7 at 7: column larger"},
        {2, 3, 100, 93, 1, 5, "Mercury / Venus, both 7, at 7: class 5"},
        {0, 1, 10, 190, 7, 7, "opposition"},
        {0, 1, 10, 340, 2, 7, "semi-sextile across 0 Aries"},
        {0, 1, 350, 75, 4, 5, "square across 0 Aries, 5 degrees off, orb 6"},
        {0, 1, 350, 73, 0, 0, "7 degrees off a square: beyond 6.6"},
        {0, 1, 10, 162, 6, 6, "quincunx, 2 degrees off, orb 5"},
        {0, 10, 100, 108, 1, 5, "Sun / node: both orbs 9, deviation 8: class 5"},
        {0, 10, 100, 109.5, 1, 2, "Sun / node beyond 9: class 2, never 3"},
        {7, 10, 100, 105.4, 1, 2, "Uranus / node: both 5, 5.4 is in the tolerance zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        st.body_lon[c.i][0] = c.lon_i;
        st.body_lon[c.j][0] = c.lon_j;
        compute_aspects(st, 0);
        EXPECT_EQ(st.aspect_kind[c.i][c.j], c.kind);
        EXPECT_EQ(st.aspect_class[c.i][c.j], c.cls);
        EXPECT_EQ(st.aspect_kind[c.j][c.i], 0) << "one chart fills only the upper triangle";
    }
}

TEST_F(AspectFixture, AscendantStandsInForBody11AndIsRestored) {
    st.body_lon[0][0] = 200;
    st.body_lon[11][0] = 123.456;  // the galactic-centre point
    // Cusps are held in radians, body longitudes in degrees. The cusp is half a degree from the
    // Sun, while 123.456 is 76.544 away and in no orb, so the conjunction can only come from the
    // ascendant.
    st.house_cusp[1][0] = 200.5 / astro::DEG_PER_RAD;
    const double cusp = st.house_cusp[1][0];
    compute_aspects(st, 0);
    EXPECT_EQ(st.aspect_kind[0][11], 1);
    EXPECT_EQ(st.aspect_class[0][11], 7);
    // Exact equality: a value converted to radians and back could differ in its last bits.
    EXPECT_EQ(st.body_lon[11][0], 123.456);
    EXPECT_EQ(st.house_cusp[1][0], cusp);
}

TEST_F(AspectFixture, SecondChartHasHalfOrbs) {
    struct Case {
        double sun_1;
        int kind, cls;
    };
    // The Sun's conjunction orb of 9 becomes 4.5, and its tolerance zone ends at 4.95: 4.9 still
    // gets class 2, 5.0 nothing.
    const Case cases[] = {{104.5, 1, 5}, {104.9, 1, 2}, {105.0, 0, 0}, {100, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun_1);
        SetUp();
        st.body_lon[0][0] = 100;
        st.body_lon[0][1] = c.sun_1;
        compute_aspects(st, 1);
        // With two charts the diagonal is a real pair, here the Sun of one against the Sun of the
        // other.
        EXPECT_EQ(st.aspect_kind[0][0], c.kind);
        EXPECT_EQ(st.aspect_class[0][0], c.cls);
    }
}

TEST_F(AspectFixture, SecondChartComparesBothAscendantsAndRestoresBoth) {
    st.house_cusp[1][0] = 0.5;
    st.house_cusp[1][1] = 0.5 + 90 / astro::DEG_PER_RAD;
    compute_aspects(st, 1);
    // Body 11 has the same longitude in both slots, which would give a conjunction; kind 4 shows
    // that both cusps were used.
    EXPECT_EQ(st.aspect_kind[11][11], 4);  // AC square AC
    EXPECT_EQ(st.aspect_class[11][11], 7);
    EXPECT_DOUBLE_EQ(st.body_lon[11][0], 15 + 330 + 1.1);
    EXPECT_DOUBLE_EQ(st.body_lon[11][1], 15 + 330 + 1.1);
}

TEST_F(AspectFixture, DoesNotClearAndClearResetsAll) {
    // Row 5, column 2 is in the lower triangle, which a single chart leaves alone, so old entries
    // there last until the tables are cleared.
    st.aspect_kind[5][2] = 3;
    st.aspect_class[5][2] = 6;
    compute_aspects(st, 0);
    EXPECT_EQ(st.aspect_kind[5][2], 3);
    clear_aspects(st);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) ASSERT_EQ(st.aspect_kind[i][j] + st.aspect_class[i][j], 0);
}

}  // namespace
}  // namespace orbi
