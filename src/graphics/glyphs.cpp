/*
 * Picks an image set from the card number and packs its images into a table, where image 12
 * replaces image 1 when moon_phase is 1.
 */
#include "graphics/glyphs.h"

namespace orbi::gfx {

GlyphSet glyph_set_for(int card, bool large) {
    if (card != 3) return GlyphSet::TWO_COLOUR;
    return large ? GlyphSet::LARGE_COLOUR : GlyphSet::SMALL_COLOUR;
}

GlyphTable load_glyphs(GlyphSet set, int moon_phase) {
    GlyphTable t;
    t.set = set;
    for (int b = 0; b < GLYPH_BODIES; ++b) t.body[size_t(b)] = image_record(set, b);
    if (moon_phase == 1) t.body[1] = image_record(set, ALT_MOON_IMAGE);
    t.retro = image_record(set, RETRO_IMAGE);
    return t;
}

}  // namespace orbi::gfx
