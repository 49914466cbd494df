#pragma once
// Whether a picture made smaller still shows every stroke of the letters in
// it: each column and each row of a glyph's ink in the full-size picture must
// leave a trace over its place in the smaller one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/average.h"

namespace orbi::test {

// A character cell of the full-size picture, in its pixels: [left, right) x [top, bottom).
struct CellBox {
    int left, top, right, bottom;
};

inline int colour_distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
}

// The strokes of the cells lost in `shrunk`: for each column (and each row) of
// ink in a cell, no pixel of `shrunk` over that column and the ink's rows (or
// that row and the ink's columns) is a sixteenth of the way from the background
// to the ink. One text per stroke lost, "" for none.
inline std::vector<std::string> lost_strokes(const RgbPicture& full, uint32_t background,
                                             const RgbPicture& shrunk, const std::vector<CellBox>& cells) {
    std::vector<std::string> lost;
    // The pixels of `shrunk` over [from, to) of `size` full-size pixels.
    auto over = [](int from, int to, int size, int smaller) {
        const int first = int(int64_t(from) * smaller / size);
        const int last = int((int64_t(to) * smaller + size - 1) / size) - 1;
        return std::pair<int, int>{first, std::min(std::max(last, first), smaller - 1)};
    };
    auto traced = [&](int x0, int x1, int y0, int y1, uint32_t ink) {
        const auto [sx0, sx1] = over(x0, x1, full.width, shrunk.width);
        const auto [sy0, sy1] = over(y0, y1, full.height, shrunk.height);
        const int need = std::max(1, colour_distance(ink, background) / 16);
        for (int y = sy0; y <= sy1; ++y)
            for (int x = sx0; x <= sx1; ++x)
                if (colour_distance(shrunk.at(x, y), background) >= need) return true;
        return false;
    };
    for (const CellBox& c : cells) {
        for (int x = c.left; x < c.right; ++x) {  // each column: over the rows of its ink
            int top = -1, bottom = -1;
            uint32_t ink = background;
            for (int y = c.top; y < c.bottom; ++y)
                if (full.at(x, y) != background) {
                    if (top < 0) top = y;
                    bottom = y + 1;
                    ink = full.at(x, y);
                }
            if (top >= 0 && !traced(x, x + 1, top, bottom, ink))
                lost.push_back("column " + std::to_string(x) + " rows " + std::to_string(top) + "-" +
                               std::to_string(bottom - 1));
        }
        for (int y = c.top; y < c.bottom; ++y) {  // each row: over the columns of its ink
            int left = -1, right = -1;
            uint32_t ink = background;
            for (int x = c.left; x < c.right; ++x)
                if (full.at(x, y) != background) {
                    if (left < 0) left = x;
                    right = x + 1;
                    ink = full.at(x, y);
                }
            if (left >= 0 && !traced(left, right, y, y + 1, ink))
                lost.push_back("row " + std::to_string(y) + " columns " + std::to_string(left) + "-" +
                               std::to_string(right - 1));
        }
    }
    return lost;
}

}  // namespace orbi::test
