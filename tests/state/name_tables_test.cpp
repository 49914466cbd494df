/*
 * Checks the fixed tables that load_name_tables puts into a ChartState: names padded to set
 * widths, abbreviations, and the orbs by body and aspect.
 */
#include "state/name_tables.h"

#include <gtest/gtest.h>

#include "astro/angles.h"
#include "platform/cp866.h"

using namespace orbi;

TEST(NameTables, NamesHaveTheirFixedWidths) {
    ChartState st;
    load_name_tables(st);
    // The names are CP866, one byte per character, so size() is the width on screen; in UTF-8 the
    // Cyrillic letters would count twice.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(st.body_name[size_t(i)].size(), 7u) << i;
    EXPECT_TRUE(st.body_name[13].empty());
    EXPECT_EQ(to_utf8(st.body_name[2]), "Меркур.");
    EXPECT_EQ(to_utf8(st.body_name[11]), "AC     ");
    EXPECT_EQ(to_utf8(st.aspect_abbrev[1]), "Hal");
    EXPECT_EQ(to_utf8(st.sign_abbrev[11]), "Рыб");
    for (const auto& d : st.weekday_name) EXPECT_EQ(d.size(), 10u);
    EXPECT_EQ(to_utf8(st.weekday_name[0]), "Воскрес.  ");
    // Eight decimals only: a pi of full double precision would fail this comparison.
    EXPECT_DOUBLE_EQ(astro::PI, 3.14159265);
    EXPECT_DOUBLE_EQ(st.mod_base, 360);
}

TEST(NameTables, OrbTableRows) {
    ChartState st;
    load_name_tables(st);
    // Columns: conjunction, opposition, trine, square, sextile, quincunx, semi-sextile.
    const float sun[7] = {9, 9, 8, 6, 5, 5, 3};
    const float mars[7] = {6, 6, 5, 4, 3, 3, 1.5f};
    const float outer[7] = {5, 5, 4, 3, 2, 2, 1};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(st.orb_table[0][j], sun[j]);
        EXPECT_EQ(st.orb_table[1][j], sun[j]);
        EXPECT_EQ(st.orb_table[4][j], mars[j]);
        EXPECT_EQ(st.orb_table[6][j], mars[j]);
        for (int i = 7; i < 12; ++i) EXPECT_EQ(st.orb_table[i][j], outer[j]) << i;
    }
    // Rows 2, 3 and 5 are sampled at one column each: semi-sextile, conjunction and trine.
    EXPECT_EQ(st.orb_table[2][6], 2.0f);
    EXPECT_EQ(st.orb_table[3][0], 7.0f);
    EXPECT_EQ(st.orb_table[5][2], 6.0f);
}
