#pragma once
// The shapes of the body and sign glyphs: fixed data.
//
// Body images come in three sets (two-colour, small and large 16-colour); each
// set holds the eleven bodies (0 Sun ... 10 lunar node), the retrograde mark
// and the alternate Moon, in that order. Sign glyphs come as outline paths
// (the plotter's user-defined characters, also turned into screen drawing
// strings) and as strokes and dots for the screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbi::gfx {

constexpr int GLYPH_BODIES = 11;    // 0 Sun ... 10 lunar node
constexpr int RETRO_IMAGE = 11;     // the retrograde mark "R"
constexpr int ALT_MOON_IMAGE = 12;  // the Moon of the other phase
constexpr int IMAGES_PER_SET = 13;

enum class GlyphSet { TWO_COLOUR, SMALL_COLOUR, LARGE_COLOUR };

struct BodyImage {
    int width = 0, height = 0;
    int colour = 0;                   // 16-colour sets: every set pixel has it; two-colour: 0
    int bytes_per_row = 1;            // 1 or 2
    std::array<uint16_t, 11> rows{};  // top to bottom; with two bytes the first byte is the high one
};

// Image i (0-12) of a set.
const BodyImage& body_image(GlyphSet set, int i);
// Words per image record of a set: 10, 18 or 46.
int words_per_image(GlyphSet set);

// The image record of a body image: width, height, then the rows packed as
// bytes into 16-bit words, low byte first; a two-colour row is the row's bytes,
// a 16-colour row four planes of them, plane 0 first, each the row mask where
// the colour has that plane's bit and zero elsewhere. The last word is padded.
std::vector<uint16_t> image_record(GlyphSet set, int i);

// --- sign glyphs ----------------------------------------------------------

// The outline path of sign 1-12 as the plotter's user-defined character lines.
const std::vector<std::string>& sign_outline_lines(int sign);
// The same path as a screen drawing string: pen-up pairs as "BM+dx,+dy",
// pen-down pairs as "M+dx,+dy", or R, L, D, U with the length when the move
// runs along one axis (a negative dy is U).
std::string sign_outline_drawing(int sign);
// Outline colour of sign 1-12: 4 fire, 10 earth, 14 air, 1 water.
int sign_element_colour(int sign);

// One item of a stroke-style sign, in glyph coordinates (x across the sign,
// y along the radius): a straight stroke between two points, or a dot.
struct SignItem {
    bool dot = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a dot uses x1, y1
};
struct StrokeSign {
    int colour = 0;
    std::vector<SignItem> items;  // in drawing order
};
// Stroke-style sign 1-12.
const StrokeSign& stroke_sign(int sign);

// The plotter's user-defined character text of body 0-10 (the Sun is two
// circles); moon_phase picks one of the two crescents.
std::string_view plotter_body_glyph(int body, int moon_phase);

}  // namespace orbi::gfx
