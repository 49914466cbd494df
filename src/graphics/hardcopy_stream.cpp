#include "graphics/hardcopy_stream.h"

#include <stdexcept>

namespace orbi::gfx {

std::string hercules_stream(const std::vector<uint8_t>& scan_lines) {
    if (scan_lines.size() != size_t(HERCULES_HEIGHT * HERCULES_LINE_BYTES))
        throw std::invalid_argument("hercules page: 348 lines of 90 bytes expected");
    const std::string line_end = "\r\n";
    std::string out =
        "\x1b"
        "A\x08" +
        line_end;  // line spacing 8/72 inch
    out.reserve(size_t(5 + HERCULES_LINE_BYTES * (4 + STRIPE_DATA_BYTES + 2) + 2));
    for (int c = 0; c < HERCULES_LINE_BYTES; ++c) {
        // The announced count is exactly the margin and the 348 page bytes:
        // nothing else may stand inside the bit-image data, or the printer
        // would take the last page bytes for characters.
        out +=
            "\x1b"
            "K";
        out += char(STRIPE_DATA_BYTES % 256);
        out += char(STRIPE_DATA_BYTES / 256);
        out.append(size_t(STRIPE_MARGIN_BYTES), '\0');
        for (int r = HERCULES_HEIGHT - 1; r >= 0; --r)
            out += char(scan_lines[size_t(r * HERCULES_LINE_BYTES + c)]);
        out += line_end;
    }
    out += line_end;
    return out;
}

}  // namespace orbi::gfx
