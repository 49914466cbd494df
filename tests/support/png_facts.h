#pragma once
// Facts about PNG bytes for the picture tests: the pixels as 0xRRGGBB and the
// physical-pixel chunk.
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbi::test {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

inline PngPixels png_pixels(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngPixels d;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return d;
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

// The pixels not white among every second pixel across and down: a
// quarter of the picture sampled, to tell a drawing from a blank sheet.
inline size_t inked_samples(const PngPixels& p) {
    size_t inked = 0;
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width; x += 2) inked += p.at(x, y) != 0xFFFFFF;
    return inked;
}

// The pHYs chunk: pixels per unit across and down, and the unit (1: metre).
struct PngPhys {
    uint32_t x = 0, y = 0;
    int unit = 0;
};

inline std::optional<PngPhys> png_phys(const std::string& bytes) {
    // Chunks after the 8-byte signature: length, type, data, CRC.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = be32(at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "pHYs" && length == 9 && at + 17 <= bytes.size())
            return PngPhys{be32(at + 8), be32(at + 12), uint8_t(bytes[at + 16])};
        if (type == "IDAT") return std::nullopt;  // pHYs must come before the image data
        at += 12 + size_t(length);
    }
    return std::nullopt;
}

}  // namespace orbi::test
