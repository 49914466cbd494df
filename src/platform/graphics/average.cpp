/*
 * Shrinks a picture by area averaging in two passes. The share of each source pixel in each target
 * pixel is worked out for both axes, every source row is averaged across into a buffer of doubles,
 * and the target rows are then averaged down from that buffer. Values are rounded once, at the
 * very end, so the first pass adds no rounding to whole colour steps.
 */
#include "platform/graphics/average.h"

#include <algorithm>

namespace orbi {

namespace {

// For each pixel of the smaller side, the pixels of the larger it covers and
// the share of each: pixel i covers [i * from / to, (i + 1) * from / to).
struct Span {
    int first = 0;
    std::vector<double> weight;  // of pixels first, first + 1, ...
};

// Both sizes must be at least 1. For 5 pixels into 2 the step is 2.5: pixel 0 starts at source
// pixel 0 with weights 0.4, 0.4, 0.2, and pixel 1 starts at source pixel 2 with 0.2, 0.4, 0.4. The
// weights of a pixel add up to 1 (but for rounding), which keeps the brightness.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(size_t(std::max(to, 1)));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * step, b = (i + 1) * step;
        Span& s = out[size_t(i)];
        s.first = std::min(int(a), from - 1);
        for (int p = s.first; p < from && p < b; ++p) {
            const double w = std::min(b, p + 1.0) - std::max(a, double(p));
            // A zero share is stored too, because weight[k] has to belong to pixel first + k.
            if (w > 0)
                s.weight.push_back(w / (b - a));
            else
                s.weight.push_back(0);
        }
    }
    return out;
}

}  // namespace

RgbPicture average_down(const RgbPicture& picture, int width, int height) {
    RgbPicture out;
    out.width = std::max(1, width);
    out.height = std::max(1, height);
    out.rgb.assign(size_t(out.width) * size_t(out.height), 0);
    // An empty source gives a black picture of the asked size; spans() needs at least one source
    // pixel.
    if (picture.width <= 0 || picture.height <= 0) return out;
    const std::vector<Span> across = spans(picture.width, out.width),
                            down = spans(picture.height, out.height);
    // The rows averaged across first, one channel sum per picture row.
    std::vector<double> row(size_t(out.width) * 3 * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const Span& s = across[size_t(x)];
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < s.weight.size(); ++k) {
                const uint32_t c = picture.at(s.first + int(k), y);
                r += s.weight[k] * double(c >> 16);
                g += s.weight[k] * double((c >> 8) & 255);
                b += s.weight[k] * double(c & 255);
            }
            double* at = &row[(size_t(y) * size_t(out.width) + size_t(x)) * 3];
            at[0] = r, at[1] = g, at[2] = b;
        }
    for (int y = 0; y < out.height; ++y) {
        const Span& s = down[size_t(y)];
        for (int x = 0; x < out.width; ++x) {
            double sum[3] = {0, 0, 0};
            for (size_t k = 0; k < s.weight.size(); ++k) {
                const double* at = &row[(size_t(s.first + int(k)) * size_t(out.width) + size_t(x)) * 3];
                for (int c = 0; c < 3; ++c) sum[c] += s.weight[k] * at[c];
            }
            // Adding 0.5 before the cut to int rounds to the nearest step, and the clamp keeps a
            // channel out of its neighbour's bits.
            auto channel = [](double v) { return uint32_t(std::clamp(int(v + 0.5), 0, 255)); };
            out.rgb[size_t(y) * size_t(out.width) + size_t(x)] =
                channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);
        }
    }
    return out;
}

}  // namespace orbi
