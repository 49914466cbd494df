// The glyph shapes: image records in both formats, the sign paths as screen
// drawing strings, and the stroke-style signs.
#include "graphics/glyph_data.h"

#include <gtest/gtest.h>

#include "graphics/glyphs.h"

using namespace orbi::gfx;

TEST(GlyphData, EveryImageRecordHasTheWordCountOfItsSet) {
    for (GlyphSet set : {GlyphSet::TWO_COLOUR, GlyphSet::SMALL_COLOUR, GlyphSet::LARGE_COLOUR})
        for (int i = 0; i < IMAGES_PER_SET; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(int(image_record(set, i).size()), words_per_image(set));
        }
    EXPECT_EQ(words_per_image(GlyphSet::TWO_COLOUR), 10);
    EXPECT_EQ(words_per_image(GlyphSet::SMALL_COLOUR), 18);
    EXPECT_EQ(words_per_image(GlyphSet::LARGE_COLOUR), 46);
}

TEST(GlyphData, RecordsPackRowsLowByteFirstAndPlanesByColour) {
    // Two-colour Sun, 14 x 8: the first row 1F E0 is the word E01F.
    std::vector<uint16_t> sun2 = image_record(GlyphSet::TWO_COLOUR, 0);
    EXPECT_EQ(sun2[0], 14);
    EXPECT_EQ(sun2[1], 8);
    EXPECT_EQ(sun2[2], 0xE01F);
    // Small Sun in colour 4 (plane 2 only): row 0 is 00 00 3C 00.
    std::vector<uint16_t> sun16 = image_record(GlyphSet::SMALL_COLOUR, 0);
    EXPECT_EQ(sun16[2], 0x0000);
    EXPECT_EQ(sun16[3], 0x003C);
    // Large Mercury in colour 9 (planes 0 and 3), 10 wide: C0 C0 | 00 00 | 00 00 | C0 C0.
    std::vector<uint16_t> merc = image_record(GlyphSet::LARGE_COLOUR, 2);
    EXPECT_EQ(merc[0], 10);
    EXPECT_EQ(merc[1], 11);
    EXPECT_EQ(merc[2], 0xC0C0);
    EXPECT_EQ(merc[3], 0x0000);
    EXPECT_EQ(merc[4], 0x0000);
    EXPECT_EQ(merc[5], 0xC0C0);
}

TEST(GlyphData, OnlyTheLargeSetHoldsAMirroredCrescent) {
    for (GlyphSet set : {GlyphSet::TWO_COLOUR, GlyphSet::SMALL_COLOUR})
        EXPECT_EQ(image_record(set, ALT_MOON_IMAGE), image_record(set, 1));
    const BodyImage& moon = body_image(GlyphSet::LARGE_COLOUR, 1);
    const BodyImage& alt = body_image(GlyphSet::LARGE_COLOUR, ALT_MOON_IMAGE);
    for (int r = 0; r < moon.height; ++r) {
        // The ten pixels of a row, leftmost first, read backwards.
        unsigned mirrored = 0;
        for (int x = 0; x < 10; ++x)
            if (moon.rows[size_t(r)] >> (15 - x) & 1) mirrored |= 1u << (6 + x);
        EXPECT_EQ(alt.rows[size_t(r)], mirrored) << "row " << r;
    }
}

TEST(GlyphData, OutlinePathsBecomeDrawingStrings) {
    EXPECT_EQ(sign_outline_drawing(1).substr(0, 31), "BM+0,+12 R2 M+2,-1 M+2,-2 U3 M+");
    // A blank between two numbers separates them like a comma.
    EXPECT_NE(sign_outline_drawing(7).find("M+32,+1 M+8,+1 R8 M+4,-1"), std::string::npos);
    // A pen-up move inside a path.
    EXPECT_NE(sign_outline_drawing(2).find("R4 BM+0,-4 R4 M+16,-1"), std::string::npos);
    for (int sign = 1; sign <= 12; ++sign) {
        SCOPED_TRACE(sign);
        const std::string d = sign_outline_drawing(sign);
        EXPECT_EQ(d.rfind("BM", 0), 0u);
        EXPECT_EQ(d.find("99"), std::string::npos);
    }
}

TEST(GlyphData, StrokeSignsBuildWithTheirColours) {
    const int colours[12] = {4, 10, 14, 1, 4, 10, 14, 1, 4, 10, 14, 1};
    for (int sign = 1; sign <= 12; ++sign) {
        SCOPED_TRACE(sign);
        const StrokeSign& s = stroke_sign(sign);  // a run of dots that does not fill its range throws
        EXPECT_EQ(s.colour, colours[sign - 1]);
        EXPECT_EQ(sign_element_colour(sign), colours[sign - 1]);
        for (const SignItem& it : s.items) {
            EXPECT_LE(std::abs(it.x1), 20);
            EXPECT_LE(std::abs(it.y1), 10);
        }
    }
    EXPECT_EQ(stroke_sign(9).items.size(), 4u);
    // Sign 11: 41 dots twice over and three single dots.
    EXPECT_EQ(stroke_sign(11).items.size(), 85u);
}

TEST(GlyphData, PlotterMoonFollowsThePhase) {
    EXPECT_EQ(plotter_body_glyph(1, 1).substr(0, 16), "UC-99, -12,22,99");
    EXPECT_EQ(plotter_body_glyph(1, 0).substr(0, 15), "UC-99, 12,22,99");
    EXPECT_EQ(plotter_body_glyph(0, 0), "CI.39;CI.095;");
    EXPECT_EQ(plotter_body_glyph(10, 0).substr(0, 15), "UC-99, -4,-9,99");
}

TEST(GlyphTable, SetOfTheCardAndTheMoonOfThePhase) {
    EXPECT_EQ(glyph_set_for(3, true), GlyphSet::LARGE_COLOUR);
    EXPECT_EQ(glyph_set_for(3, false), GlyphSet::SMALL_COLOUR);
    for (int card : {1, 2, 4, 5}) EXPECT_EQ(glyph_set_for(card, true), GlyphSet::TWO_COLOUR) << card;
    const GlyphTable waxing = load_glyphs(GlyphSet::LARGE_COLOUR, 1);
    const GlyphTable waning = load_glyphs(GlyphSet::LARGE_COLOUR, 0);
    EXPECT_EQ(waxing.body[1], image_record(GlyphSet::LARGE_COLOUR, ALT_MOON_IMAGE));
    EXPECT_EQ(waning.body[1], image_record(GlyphSet::LARGE_COLOUR, 1));
    EXPECT_EQ(waxing.body[0], waning.body[0]);
    EXPECT_EQ(waxing.retro, image_record(GlyphSet::LARGE_COLOUR, RETRO_IMAGE));
}
