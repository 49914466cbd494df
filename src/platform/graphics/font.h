#pragma once
// The CP866 bitmap font of the text grid over a graphics page, read at run
// time from the system's console fonts (PSF1 or PSF2, gzip-packed, with a
// Unicode table), so that every CP866 byte draws the character it stands for.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

class Font {
public:
    int width = 8, height = 0;
    // For each CP866 byte its rows from top to bottom, bit 7 the leftmost pixel.
    std::array<std::vector<uint8_t>, 256> glyphs{};
    // Bytes whose character the font has.
    int covered = 0;

    // Bit (x, y) of the byte's glyph; false outside it.
    bool bit(uint8_t ch, int x, int y) const {
        const std::vector<uint8_t>& g = glyphs[ch];
        if (x < 0 || x >= 8 || y < 0 || y >= int(g.size())) return false;
        return (g[size_t(y)] >> (7 - x)) & 1;
    }
    // The lowest glyph row with a set pixel among the characters of a CP866
    // text (its ink's bottom row); -1 when they draw nothing.
    int ink_bottom(std::string_view text) const {
        int bottom = -1;
        for (char c : text) {
            const std::vector<uint8_t>& g = glyphs[uint8_t(c)];
            for (int y = int(g.size()) - 1; y > bottom; --y)
                if (g[size_t(y)] != 0) bottom = y;
        }
        return bottom;
    }
};

// Reads one PSF file (gzip-packed or not) and maps its glyphs to CP866 through
// its Unicode table. False, with a message naming the file, when it cannot be used.
bool load_psf_font(const std::filesystem::path& file, Font& font, std::string& error);

// The console font of cell height `height` (8, 14 or 16) with the widest
// cover of CP866, loaded once; nullptr when none can be read.
// ORBIMETER_FONT_DIR names another folder of console fonts.
const Font* console_font(int height);

}  // namespace orbi
