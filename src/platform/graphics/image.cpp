/*
 * Flattens an image record into a byte sequence, splitting each word by shifts so the host's byte
 * order plays no part.
 */
#include "platform/graphics/image.h"

namespace orbi {

std::vector<uint8_t> image_bytes(const ImageRecord& image) {
    std::vector<uint8_t> out;
    out.reserve(image.size() * 2);
    for (uint16_t w : image) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

}  // namespace orbi
