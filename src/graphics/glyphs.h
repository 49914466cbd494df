#pragma once
// The glyph table a drawing puts its body glyphs from: the image set of the
// card, with the Moon of the chart's phase.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/glyph_data.h"

namespace orbi::gfx {

struct GlyphTable {
    GlyphSet set = GlyphSet::TWO_COLOUR;
    std::array<std::vector<uint16_t>, GLYPH_BODIES> body;
    std::vector<uint16_t> retro;
};

// The set of a card: card 3 the large 16-colour set when `large` (config 19
// is "g"), otherwise the small one; every other card the two-colour set.
GlyphSet glyph_set_for(int card, bool large);

// Fills the table from a set; with moon_phase 1 the alternate Moon stands in for the Moon.
GlyphTable load_glyphs(GlyphSet set, int moon_phase);

}  // namespace orbi::gfx
