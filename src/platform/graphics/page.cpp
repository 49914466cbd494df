/*
 * Holds a graphics page as one byte per pixel and draws lines, circles, images and text cells into
 * it. Calls in window coordinates are converted by to_pixel() and handed to the pixel versions,
 * which write through put(), where anything off the page is dropped. Text cells and image pixels
 * are addressed on the page directly and ignore the window scale. Stored values are colour
 * numbers, turned into RGB only by rgb(). Drawing operations raise version_ once each, so a change
 * of the page can be noticed without comparing pixels.
 */
#include "platform/graphics/page.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/font.h"

namespace orbi {

namespace {

// code, size, colours, aspect p, half-width H, card afterwards, text cell.
// Every mode fills the same 4:3 tube, so a wheel is round where p is a
// pixel's width over its height there (1 on the square 640 x 480 pixels,
// 0.4167 on both 640 x 200 modes) and H is 16.
// clang-format off
const PageMode MODES[5] = {
    {1, 640, 200, 2, 0.4167, 16, 1, 8, 8},
    {2, 720, 348, 2, 0.64, 16, 2, 9, 14},
    {3, 640, 350, 16, 0.73, 16, 3, 8, 14},
    {4, 640, 480, 2, 1.0, 16, 3, 8, 16},
    {5, 640, 200, 2, 0.4167, 16, 1, 8, 8},
};
// clang-format on

const uint32_t PALETTE[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would round
// towards zero and make the pixels around 0 uneven.
int nearest(double v) { return int(std::floor(v + 0.5)); }

// The second modulo brings negative numbers into range: -1 becomes 15, and 17 becomes 1.
int colour_16(int c) { return ((c % 16) + 16) % 16; }

// Raised before use, so the first page gets 1 and 0 is never the first id handed out.
uint64_t next_page_id = 0;

}  // namespace

// The code is used as an index, so MODES has to stay in code order without gaps.
const PageMode* find_page_mode(int code) {
    if (code < 1 || code > 5) return nullptr;
    return &MODES[code - 1];
}

const PageMode& page_mode(int code) {
    const PageMode* m = find_page_mode(code);
    // An unknown code falls back to mode 3, 640 x 350 in 16 colours.
    return m ? *m : MODES[2];
}

uint32_t palette_rgb(int colour) { return PALETTE[colour_16(colour)]; }

// console_font() may give nullptr; the page still works then, and draw_cell() only blanks its
// cells.
GraphicsPage::GraphicsPage(const PageMode& mode)
    : mode_(mode),
      pixels_(size_t(mode.width) * size_t(mode.height), 0),
      font_(console_font(mode.cell_height)),
      fg_(mode.colours == 16 ? 15 : 1),
      wx2_(mode.width - 1),
      wy2_(mode.height - 1),
      id_(++next_page_id) {}

GraphicsPage::GraphicsPage(int code) : GraphicsPage(page_mode(code)) {}

void GraphicsPage::set_foreground(int colour) {
    if (mode_.colours == 16) fg_ = colour_16(colour);
}

void GraphicsPage::set_background(int colour) {
    if (mode_.colours != 16) return;
    bg_ = colour_16(colour);
    // Pixels of value 0 are shown in the background colour, so the look changes although no pixel
    // is written. A new foreground affects later drawing only and needs no new version.
    ++version_;
}

uint32_t GraphicsPage::rgb(uint8_t value) const {
    if (mode_.colours != 16) return value ? 0xFFFFFF : 0x000000;
    return value == 0 ? PALETTE[bg_] : PALETTE[value & 15];
}

// On a 16-colour page a negative number means the current foreground. On a two-colour page any
// number but 0, negative ones included, sets the pixel.
int GraphicsPage::colour_of(int colour) const {
    if (mode_.colours != 16) return colour == 0 ? 0 : 1;
    return colour < 0 ? fg_ : colour_16(colour);
}

// --- window --------------------------------------------------------------

void GraphicsPage::set_window(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2) return;  // an empty window would map every point to infinity
    wx1_ = x1;
    wy1_ = y1;
    wx2_ = x2;
    wy2_ = y2;
}

// The size less one maps the window's far edge onto the last pixel: a window from 0 to 100 on 640
// pixels has scale 6.39, and 100 lands on 639. A window given in reverse order makes the scale
// negative and mirrors the axis.
double GraphicsPage::scale_x() const { return (mode_.width - 1) / (wx2_ - wx1_); }
double GraphicsPage::scale_y() const { return (mode_.height - 1) / (wy2_ - wy1_); }
double GraphicsPage::pixel_x(double x) const { return (x - wx1_) * scale_x(); }
double GraphicsPage::pixel_y(double y) const { return (y - wy1_) * scale_y(); }

PixelPoint GraphicsPage::to_pixel(double x, double y) const {
    double px = pixel_x(x), py = pixel_y(y);
    // Points far off the page stay far off without overflowing an int.
    px = std::clamp(px, -1e6, 1e6);
    py = std::clamp(py, -1e6, 1e6);
    return {nearest(px), nearest(py)};
}

// --- pixels --------------------------------------------------------------

void GraphicsPage::put(int x, int y, uint8_t value) {
    // Clips each write, so the drawing code can run past the edges. The version is left to the
    // callers, which raise it once per operation instead of once per pixel.
    if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return;
    pixels_[size_t(y) * size_t(mode_.width) + size_t(x)] = value;
}

uint8_t GraphicsPage::pixel(int x, int y) const {
    // Off the page reads as 0, so an image taken across the edge is filled up with background.
    if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return 0;
    return pixels_[size_t(y) * size_t(mode_.width) + size_t(x)];
}

void GraphicsPage::plot(int x, int y, int colour) {
    put(x, y, uint8_t(colour_of(colour)));
    ++version_;
}

void GraphicsPage::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    ++version_;
}

// Packs eight pixels with the leftmost in bit 7; any colour but 0 sets the bit.
uint8_t GraphicsPage::packed_byte(int row, int byte_col) const {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (pixel(byte_col * 8 + i, row) != 0) b |= uint8_t(0x80 >> i);
    return b;
}

// Both ends are drawn, and equal ends give one pixel. The low 16 bits of style are a dash pattern
// used from bit 15 down, so -1 is solid and 0xF0F0 draws four pixels and skips four.
void GraphicsPage::line_pixels(PixelPoint a, PixelPoint b, int colour, int32_t style) {
    const uint8_t value = uint8_t(colour_of(colour));
    const uint16_t pattern = uint16_t(uint32_t(style) & 0xFFFF);
    // A line wholly off the page draws nothing; keep the loop short for wild ends.
    const int limit = 4 * (mode_.width + mode_.height);
    if (std::abs(a.x - b.x) > limit || std::abs(a.y - b.y) > limit) {
        // Bring the far end in along the line so that the visible part is kept.
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::max(std::abs(dx), std::abs(dy));
        // On a 640 x 200 page the limit is 3360. A line from (0, 0) to (100000, 50000) has f =
        // 0.0336 and ends at (3360, 1680) instead, with the same slope.
        double f = limit / len;
        if (std::abs(a.x) > limit || std::abs(a.y) > limit) return;
        b = {a.x + nearest(dx * f), a.y + nearest(dy * f)};
    }
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    // Bresenham's method with dy held negative, so one error value serves all directions. From (0,
    // 0) to (3, 1) err starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    int err = dx + dy;
    int x = a.x, y = a.y;
    int bit = 15;
    for (;;) {
        if ((pattern >> bit) & 1) put(x, y, value);
        // Moves on for gaps and for pixels off the page too, so clipping does not shift the
        // dashes.
        bit = bit == 0 ? 15 : bit - 1;
        if (x == b.x && y == b.y) break;
        // Doubled once before both tests: the second must see the error from before the x step, or
        // diagonal moves would go wrong.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    ++version_;
}

void GraphicsPage::line_to(double x1, double y1, double x2, double y2, int colour, int32_t style) {
    line_pixels(to_pixel(x1, y1), to_pixel(x2, y2), colour, style);
}

void GraphicsPage::set_pixel(double x, double y, int colour) {
    PixelPoint p = to_pixel(x, y);
    plot(p.x, p.y, colour);
}

void GraphicsPage::circle(double cx, double cy, double radius, double aspect, int colour) {
    const uint8_t value = uint8_t(colour_of(colour));
    const PixelPoint c = to_pixel(cx, cy);
    // The radius is measured in window units along x, and the height follows from the aspect
    // alone; the window's y scale plays no part. The absolute values allow for negative radii and
    // mirrored windows.
    const double rx = std::abs(radius * scale_x());
    const double ry = std::abs(aspect * rx);
    if (!std::isfinite(rx) || !std::isfinite(ry) || rx > 1e5 || ry > 1e5) return;
    // Walk both axes so that the outline has no gaps where it runs steep or flat.
    for (int dx = -int(rx); dx <= int(rx); ++dx) {
        double t = rx > 0 ? double(dx) / rx : 0;
        // With rx = 100 and aspect 0.4167, ry is 41.67; at dx = 60 the root is 0.8 and dy is 33.
        // The max() keeps rounding from putting a negative number under the root.
        int dy = nearest(ry * std::sqrt(std::max(0.0, 1 - t * t)));
        put(c.x + dx, c.y + dy, value);
        put(c.x + dx, c.y - dy, value);
    }
    for (int dy = -int(ry); dy <= int(ry); ++dy) {
        double t = ry > 0 ? double(dy) / ry : 0;
        int dx = nearest(rx * std::sqrt(std::max(0.0, 1 - t * t)));
        put(c.x + dx, c.y + dy, value);
        put(c.x - dx, c.y + dy, value);
    }
    ++version_;
}

// --- images --------------------------------------------------------------

ImageRecord GraphicsPage::get_image_pixels(int x1, int y1, int x2, int y2) const {
    // The corners may come in any order and both belong to the image, hence the + 1 in the sizes.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    const int planes = image_planes();
    const int rb = image_row_bytes(w);
    ImageRecord image(size_t(image_words(w, h, planes)), 0);
    image[0] = uint16_t(w);
    image[1] = uint16_t(h);
    // Runs on through rows and planes without a reset, which gives the record's byte order. An
    // image 10 pixels wide with four planes takes 2 bytes a plane and 8 a row.
    int at = 0;
    for (int y = 0; y < h; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            for (int byte = 0; byte < rb; ++byte, ++at) {
                uint8_t bits = 0;
                for (int i = 0; i < 8 && byte * 8 + i < w; ++i) {
                    uint8_t v = pixel(x1 + byte * 8 + i, y1 + y);
                    bool on = planes == 1 ? v != 0 : ((v >> plane) & 1) != 0;
                    if (on) bits |= uint8_t(0x80 >> i);
                }
                set_image_byte(image, at, bits);
            }
        }
    }
    return image;
}

ImageRecord GraphicsPage::get_image(double x1, double y1, double x2, double y2) const {
    PixelPoint a = to_pixel(x1, y1), b = to_pixel(x2, y2);
    return get_image_pixels(a.x, a.y, b.x, b.y);
}

bool GraphicsPage::put_image_pixels(int x, int y, const ImageRecord& image, PutMode mode) {
    if (image.size() < 2) return false;
    const int w = image[0], h = image[1];
    const int planes = image_planes();
    // A record too short for its stated size is refused before any pixel changes; a longer one is
    // accepted and its surplus ignored.
    if (image.size() < size_t(image_words(w, h, planes))) return false;
    const int rb = image_row_bytes(w);
    const uint8_t all = mode_.colours == 16 ? 15 : 1;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int byte = col / 8, bit = 7 - col % 8;
            uint8_t v = 0;
            for (int plane = 0; plane < planes; ++plane) {
                // With width 10 and four planes, column 9 of row 1 in plane 2 is byte (1 * 4 + 2)
                // * 2 + 1 = 13, bit 6.
                if ((image_byte(image, (row * planes + plane) * rb + byte) >> bit) & 1)
                    v |= uint8_t(1 << plane);
            }
            // A 16-colour image on a two-colour page shows every pixel that has a colour.
            if (mode_.colours != 16) v = v ? 1 : 0;
            const int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= mode_.width || py >= mode_.height) continue;
            uint8_t old = pixel(px, py);
            switch (mode) {
                case PutMode::PSET:
                    break;
                case PutMode::PRESET:
                    // The mask keeps the inverse within the page's colours: 5 becomes 10 in 16
                    // colours, where a bare ~ would leave the upper bits set.
                    v = uint8_t(~v & all);
                    break;
                case PutMode::AND:
                    v = old & v;
                    break;
                case PutMode::OR:
                    v = old | v;
                    break;
                case PutMode::XOR:
                    // Putting the same image twice at the same place restores the page.
                    v = old ^ v;
                    break;
            }
            put(px, py, v);
        }
    }
    ++version_;
    return true;
}

bool GraphicsPage::put_image(double x, double y, const ImageRecord& image, PutMode mode) {
    PixelPoint p = to_pixel(x, y);
    return put_image_pixels(p.x, p.y, image, mode);
}

// --- text grid -----------------------------------------------------------

int GraphicsPage::cell_left(int col) const { return (col - 1) * mode_.width / COLS; }
int GraphicsPage::cell_top(int row) const { return (row - 1) * mode_.height / ROWS; }
int GraphicsPage::cell_bottom(int row) const { return std::min(mode_.height, cell_top(row + 1)); }

// Unlike colour_of(), a negative number does not mean the foreground here: on a 16-colour page it
// wraps, so -1 is 15.
uint8_t GraphicsPage::text_value(int fg) const {
    return uint8_t(mode_.colours == 16 ? colour_16(fg) : (fg == 0 ? 0 : 1));
}

void GraphicsPage::draw_cell(int row, int col, uint8_t ch, int fg) {
    if (row < 1 || row > ROWS || col < 1 || col > COLS) return;
    const uint8_t value = text_value(fg);
    const int left = cell_left(col), right = cell_left(col + 1);
    const int top = cell_top(row), bottom = cell_bottom(row);
    if (font_) {
        // The cell is written in full, with 0 wherever the glyph has no ink, so old text and
        // graphics beneath it disappear. A cell taller than the glyph gets blank rows at its
        // bottom.
        draw_glyph(*font_, ch, right - left, bottom - top,
                   [&](int x, int y, bool ink) { put(left + x, top + y, ink ? value : 0); });
    } else {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) put(x, y, 0);
    }
    ++version_;
}

// Moves whole pixel rows up by one text row, graphics included. At 350 pixels and 25 rows the
// shift is 14 and end is 336: rows 14 to 335 move to the top, and rows 322 to 335 are cleared.
void GraphicsPage::scroll_text() {
    const int shift = cell_top(2) - cell_top(1);
    const int end = cell_top(ROWS);  // row 25 stays
    const size_t w = size_t(mode_.width);
    // The ranges overlap; std::copy is right here because the target starts before the source.
    std::copy(pixels_.begin() + ptrdiff_t(size_t(shift) * w), pixels_.begin() + ptrdiff_t(size_t(end) * w),
              pixels_.begin());
    std::fill(pixels_.begin() + ptrdiff_t(size_t(end - shift) * w),
              pixels_.begin() + ptrdiff_t(size_t(end) * w), 0);
    ++version_;
}

}  // namespace orbi
