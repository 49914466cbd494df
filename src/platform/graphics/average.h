#pragma once
// A picture made smaller without losing a stroke: every pixel of the smaller
// picture is the average of the pixels it covers, each weighted by how much
// of it is covered, so a line one pixel wide stays as a fainter line where
// dropping whole rows and columns would take it away.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbi {

// 0xRRGGBB pixels, row by row.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// `picture` averaged down to width x height (each at least 1). A side that
// grows is spread over the same way, each pixel taking the share of the
// pixels it overlaps.
RgbPicture average_down(const RgbPicture& picture, int width, int height);

}  // namespace orbi
