#pragma once
// The graphics page: an indexed pixel buffer of one of the five adapters, the
// logical window over it (vertical axis downward), patterned lines, pixels,
// circles with their aspect, image get and put, and the 80 x 25 text grid
// drawn over the pixels with a CP866 bitmap font of the mode's cell size.
//
// Use (a drawing on the screen):
//     GraphicsPage page(card_code);         // the mode of the adapter code 1-5
//     st.card = page.card();                // 4 acts as 3 from now on, 5 as 1
//     begin_page(con, dir, page);           // set_screen_mode (page_show.h)
//     page.set_window(-X, -10, X, 10);
//     page.set_foreground(8); page.set_background(bg);   // card 3 only
//     page.circle(0, 0, r, q); s.con.locate(2, 1); s.con.print(...);
//     show_page(con, page); con.wait_key();
//     end_page(con, page);                  // set_text_mode: the text screen as it was
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/graphics/image.h"

namespace orbi {

class DataDir;
class Font;

// One row of the adapter table.
struct PageMode {
    int code;           // adapter code 1-5 as configured
    int width, height;  // pixels
    int colours;        // 2 or 16
    double aspect;      // pixel aspect p
    double half_width;  // half-width H of the chart window
    int card_after;     // the value left in `card` once the mode is set
    int cell_width;     // the text grid's cell: 80 columns ...
    int cell_height;    // ... and 25 rows over the page
};

// The row of adapter code 1-5; nullptr for any other code.
const PageMode* find_page_mode(int code);
// The row of code 1-5; other codes get the row of code 3 (the reference adapter).
const PageMode& page_mode(int code);

// The 16-colour palette as 0xRRGGBB (1 blue, 2 green, 4 red, 8 grey, 9 light
// blue, 10 light green, 12 light red, 14 yellow, 15 white).
uint32_t palette_rgb(int colour);

// Line style: the low 16 bits are the repeating pixel pattern along the line,
// most significant bit first.
constexpr int32_t STYLE_SOLID = -1;
constexpr int32_t STYLE_DASHED = -3856;  // 0xF0F0: four pixels on, four off

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

class GraphicsPage {
public:
    explicit GraphicsPage(const PageMode& mode);
    // The mode of adapter code `code` (page_mode's rule for other codes).
    explicit GraphicsPage(int code);

    const PageMode& mode() const { return mode_; }
    int width() const { return mode_.width; }
    int height() const { return mode_.height; }
    int colours() const { return mode_.colours; }
    int card() const { return mode_.card_after; }
    double pixel_aspect() const { return mode_.aspect; }
    double half_width() const { return mode_.half_width; }

    // --- colours ---------------------------------------------------------
    // On a 16-colour page: the colour of lines, pixels and circles drawn with
    // the default colour, and the colour shown for pixel value 0. On a
    // two-colour page colour requests are ignored: everything is drawn in the
    // one foreground colour on black.
    void set_foreground(int colour);
    void set_background(int colour);
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    // What a pixel value looks like, as 0xRRGGBB.
    uint32_t rgb(uint8_t value) const;
    // The pixel value the text grid draws a character of colour `fg` in.
    uint8_t text_value(int fg) const;

    // --- window ----------------------------------------------------------
    // Window point (x1, y1) is the top-left pixel, (x2, y2) the bottom-right.
    void set_window(double x1, double y1, double x2, double y2);
    // Window to pixel, unrounded and rounded to the nearest pixel.
    double pixel_x(double x) const;
    double pixel_y(double y) const;
    PixelPoint to_pixel(double x, double y) const;
    double window_x1() const { return wx1_; }
    double window_y1() const { return wy1_; }
    double window_x2() const { return wx2_; }
    double window_y2() const { return wy2_; }
    // Pixels per window unit, horizontally and vertically.
    double scale_x() const;
    double scale_y() const;

    // --- drawing in window units ----------------------------------------
    // A line in `colour` (-1: the foreground) with the style's pattern.
    void line_to(double x1, double y1, double x2, double y2, int colour = -1, int32_t style = STYLE_SOLID);
    void set_pixel(double x, double y, int colour = -1);
    // Horizontal radius `radius` window units; vertical radius in pixels is
    // `aspect` times the horizontal radius in pixels.
    void circle(double cx, double cy, double radius, double aspect, int colour = -1);
    // The pixels of the rectangle between the two window points, in the
    // page's image format (two- or 16-colour).
    ImageRecord get_image(double x1, double y1, double x2, double y2) const;
    // The image's top-left pixel goes to window point (x, y); what falls off
    // the page is cut. False, and nothing put, for a record shorter than its
    // size says.
    bool put_image(double x, double y, const ImageRecord& image, PutMode mode);
    // The planes of the page's image records: 4 (16-colour format) where the
    // card is 3 afterwards (codes 3 and 4), otherwise 1 (two-colour format).
    int image_planes() const { return mode_.card_after == 3 ? 4 : 1; }

    // --- drawing in pixels -----------------------------------------------
    void line_pixels(PixelPoint a, PixelPoint b, int colour = -1, int32_t style = STYLE_SOLID);
    void plot(int x, int y, int colour = -1);
    ImageRecord get_image_pixels(int x1, int y1, int x2, int y2) const;
    bool put_image_pixels(int x, int y, const ImageRecord& image, PutMode mode);
    // Every pixel to value 0.
    void clear();

    // --- reading ---------------------------------------------------------
    // The value of a pixel (0-15, or 0-1 on a two-colour page); 0 off the page.
    uint8_t pixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Eight pixels of scan line `row` from pixel 8 * byte_col, most
    // significant bit leftmost, a bit set for every pixel not 0 (the layout of
    // the Hercules video memory, which the printer dump reads).
    uint8_t packed_byte(int row, int byte_col) const;
    // Counts every change of the pixels, so a front end knows what it has shown.
    uint64_t version() const { return version_; }
    // Tells pages apart, also one made where an earlier one stood.
    uint64_t id() const { return id_; }

    // --- text grid -------------------------------------------------------
    // The pixel box of text cell (row 1-25, column 1-80).
    int cell_left(int col) const;
    int cell_top(int row) const;
    int cell_bottom(int row) const;  // one past the last pixel row of the cell
    // Draws one cell of the grid: the character in `fg` on pixel value 0.
    void draw_cell(int row, int col, uint8_t ch, int fg);
    // Rows 1-24 of the grid move up by one row; row 24 is cleared.
    void scroll_text();
    // False when no console font of the cell size could be read: text is then
    // kept in the console's grid only.
    bool has_font() const { return font_ != nullptr; }
    const Font* font() const { return font_; }

    // --- the page on the console (page_show.h) ----------------------------
    // The text screen saved when the page went up, restored when it goes.
    ScreenImage saved_screen{};
    // Where an interactive run keeps the page as a PNG file (set by begin_page).
    DataDir* file_dir = nullptr;
    // The last file the page was written to, and the version written.
    mutable std::string file_name;
    mutable uint64_t file_version = 0;
    mutable bool file_has_vector = false;  // its SVG picture was written beside it
    // The same drawing as an SVG picture, kept beside the PNG file (empty:
    // the page has none). Made only when the file is written.
    std::function<std::string()> vector_picture;

private:
    int colour_of(int colour) const;
    void put(int x, int y, uint8_t value);

    PageMode mode_;
    std::vector<uint8_t> pixels_;
    const Font* font_ = nullptr;
    int fg_, bg_ = 0;
    double wx1_ = 0, wy1_ = 0, wx2_, wy2_;
    uint64_t version_ = 1;
    uint64_t id_;
};

}  // namespace orbi
