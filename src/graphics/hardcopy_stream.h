#pragma once
// The dot-matrix hardcopy of the Hercules page: the page's bytes, eight
// pixels each (most significant bit leftmost), sent column by column as
// bit-image stripes, so the picture comes out turned by 90 degrees with the
// bottom scan line first. Pure functions.
#include <cstdint>
#include <string>
#include <vector>

namespace orbi::gfx {

constexpr int HERCULES_WIDTH = 720, HERCULES_HEIGHT = 348;
constexpr int HERCULES_LINE_BYTES = 90;
// Bit-image data bytes announced per stripe: 157 + 256 x 1.
constexpr int STRIPE_DATA_BYTES = 413;
constexpr int STRIPE_MARGIN_BYTES = 65;  // blank print columns before the page

// The printer bytes for a page given as 348 scan lines of 90 bytes, top line first:
// ESC "A" 8 CR LF; per byte column c = 0-89 ESC "K" 157 1, 65 zero bytes and
// the bytes of column c from scan line 347 up to 0, then CR LF; a final CR LF.
std::string hercules_stream(const std::vector<uint8_t>& scan_lines);

}  // namespace orbi::gfx
