#pragma once
// The graphics page as a picture: PNG bytes, and the escape sequences that
// show it in a terminal (sixel, or the kitty graphics protocol).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/average.h"
#include "platform/graphics/page.h"

namespace orbi {

// The page as a PNG image of its own size, one pixel per page pixel; its
// physical-pixel chunk gives the pixels the shape they have on the picture
// tube (4:3 over the whole page), so a viewer that reads it shows no ellipses.
// The PNG module writes it: empty, with a message, when the module is missing.
std::string encode_png(const GraphicsPage& page, std::string& error);

// The page scaled to width x height pixels, as palette indices, with the 16
// colours of the palette that the page shows. Each picture pixel takes the
// page pixel its top-left corner falls in, so a whole factor replicates every
// page pixel exactly that many times and any other factor spreads the rows
// and columns as evenly as whole pixels can.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> index;     // width * height
    std::vector<uint32_t> colours;  // 0xRRGGBB for each index value
};
IndexedPicture scale_page(const GraphicsPage& page, int width, int height);
// The page's pixels in the colours it shows them in, one for one.
RgbPicture page_picture(const GraphicsPage& page);

// The page as the picture tube shows it, in square pixels: 4:3 at
// SQUARE_WIDTH x SQUARE_HEIGHT (the 640-pixel modes doubled across, 640 x 480
// also doubled down; the other heights spread evenly).
inline constexpr int SQUARE_WIDTH = 1280, SQUARE_HEIGHT = 960;
// That picture as PNG bytes, with a physical-pixel chunk of square pixels;
// empty, with a message, as encode_png.
std::string encode_square_png(const GraphicsPage& page, std::string& error);

// The size a page is shown at inside a window of `width` x `height` pixels:
// the picture tube's 4:3, as large as fits.
std::pair<int, int> shown_size(int width, int height);

// A sixel image of the picture (DCS ... ST), empty on an encoder failure.
std::string encode_sixel(const IndexedPicture& picture);
// The same of a picture in any colours, in at most `colours` (2-256) of
// them, each pixel the nearest, without dithering.
std::string encode_sixel(const RgbPicture& picture, int colours);
// The page as a sixel picture of width x height: scaled as scale_page where
// neither side is smaller than the page's, else averaged down (average_down),
// so that no stroke is lost, in at most `colours`.
std::string page_sixel(const GraphicsPage& page, int width, int height, int colours);

// The kitty graphics protocol: the PNG shown over `cols` x `rows` cells at
// the cursor, in chunks of at most 4096 base64 characters.
std::string encode_kitty(std::string_view png, int cols, int rows);
// Takes every kitty picture off the screen.
extern const std::string_view KITTY_DELETE_ALL;

// The largest picture a terminal takes when it does not say.
inline constexpr int DEFAULT_PICTURE_LIMIT = 1000;

// How a terminal shows pictures.
enum class PictureProtocol { NONE, SIXEL, KITTY };

// ORBIMETER_GRAPHICS: "sixel", "kitty" or "png" (png: no terminal picture);
// `found` for an empty or unknown value.
PictureProtocol forced_protocol(const char* env, bool& forced);

// The terminal queries sent to learn what it can show: the kitty query, the
// largest sixel picture and the number of its colour registers (XTSMGRAPHICS,
// "CSI ? 2 ; 1 S" and "CSI ? 1 ; 1 S"), the size of a
// character cell in pixels ("CSI 16 t"), then primary device attributes
// (which every terminal answers, so that answer ends the wait). Inside tmux
// (`in_tmux`) without the kitty query: tmux takes its APC for a pane title.
std::string picture_query(bool in_tmux);
// True where the program runs inside tmux (TMUX set and not empty).
bool inside_tmux(const char* tmux_env);
// A sequence wrapped for tmux to hand to the terminal it runs in ("DCS tmux;"
// with every ESC doubled, then ST); tmux drops it where passthrough is off.
std::string tmux_passthrough(std::string_view sequence);
// What the answer to the picture query says: kitty when the kitty query was
// answered "OK", sixel when the device attributes list 4, otherwise none.
PictureProtocol protocol_from_answer(std::string_view answer);
// True once `answer` holds the whole reply to the device attributes.
bool answer_complete(std::string_view answer);
// The largest sixel picture the answer allows ("CSI ? 2 ; 0 ; W ; H S"), or
// DEFAULT_PICTURE_LIMIT both ways where the terminal did not say or refused.
std::pair<int, int> picture_limit_from_answer(std::string_view answer);
// The colour registers a sixel picture may use, from the answer's
// "CSI ? 1 ; 0 ; N S" (at most 256); DEFAULT_SIXEL_COLOURS where it did not say.
inline constexpr int DEFAULT_SIXEL_COLOURS = 256;
int sixel_colours_from_answer(std::string_view answer);
// The character cell in pixels, width and height, from the answer's
// "CSI 6 ; height ; width t"; (0, 0) where the terminal did not say.
std::pair<int, int> cell_size_from_answer(std::string_view answer);
// The length of the terminal answer (a CSI ?, CSI 4 ; or CSI 6 ; report, a kitty
// reply) that starts at `at`, 0 where none does or it is not whole yet.
size_t answer_length(std::string_view bytes, size_t at);

}  // namespace orbi
