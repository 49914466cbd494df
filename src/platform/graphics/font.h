#pragma once
// The CP866 bitmap font of the text grid over a graphics page, read at run
// time from the system's console fonts (PSF1 or PSF2, gzip-packed, with a
// Unicode table), so that every CP866 byte draws the character it stands for.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace orbi {

class Font {
public:
    // The tallest glyphs a font may have.
    static constexpr int MAX_HEIGHT = 32;

    int width = 8, height = 0;
    // For each CP866 byte its rows from top to bottom, bit 7 the leftmost
    // pixel: MAX_HEIGHT rows a byte, the first `height` of them used.
    std::array<uint8_t, 256 * MAX_HEIGHT> rows{};
    // Bytes whose character the font has.
    int covered = 0;

    // The rows of the byte's glyph.
    std::span<const uint8_t> glyph(uint8_t ch) const {
        return std::span<const uint8_t>(rows).subspan(size_t(ch) * MAX_HEIGHT, size_t(height));
    }
    // Bit (x, y) of the byte's glyph; false outside it.
    bool bit(uint8_t ch, int x, int y) const {
        if (x < 0 || x >= 8 || y < 0 || y >= height) return false;
        return (rows[size_t(ch) * MAX_HEIGHT + size_t(y)] >> (7 - x)) & 1;
    }
    // The lowest glyph row with a set pixel among the characters of a CP866
    // text (its ink's bottom row); -1 when they draw nothing.
    int ink_bottom(std::string_view text) const {
        int bottom = -1;
        for (char c : text) {
            const std::span<const uint8_t> g = glyph(uint8_t(c));
            for (int y = int(g.size()) - 1; y > bottom; --y)
                if (g[size_t(y)] != 0) bottom = y;
        }
        return bottom;
    }
};

// The one way a glyph is put into pixels, for the graphics page's text grid
// and the window's text screen alike: put(x, y, ink) for every pixel of a
// character cell `width` pixels wide and `height` tall, x and y from its top
// left, `ink` where the byte's glyph has a set pixel. A cell nine pixels wide
// (the 720-pixel mode) continues the line-drawing characters (0xC0-0xDF) into
// its ninth column, as the display adapter does; every other glyph leaves it
// blank.
template <class Put>
void draw_glyph(const Font& font, uint8_t ch, int width, int height, Put&& put) {
    const bool continues = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int gx = x < 8 ? x : continues ? 7 : -1;
            put(x, y, font.bit(ch, gx, y));
        }
    }
}

// Reads one PSF file (gzip-packed or not) and maps its glyphs to CP866 through
// its Unicode table. False, with a message naming the file, when it cannot be used.
bool load_psf_font(const std::filesystem::path& file, Font& font, std::string& error);

// The console font of cell height `height` (8, 14 or 16) with the widest
// cover of CP866, loaded once; nullptr when none can be read.
// ORBIMETER_FONT_DIR names another folder of console fonts.
const Font* console_font(int height);

}  // namespace orbi
