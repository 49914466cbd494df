#pragma once
// The graphics page as a picture: PNG bytes, and the escape sequences that
// show it in a terminal (sixel, or the kitty graphics protocol).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/page.h"

namespace orbi {

// The page as a PNG image of its own size, one pixel per page pixel.
std::string encode_png(const GraphicsPage& page);

// The page scaled to width x height pixels (nearest page pixel), as palette
// indices, with the 16 colours of the palette that the page shows.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> index;     // width * height
    std::vector<uint32_t> colours;  // 0xRRGGBB for each index value
};
IndexedPicture scale_page(const GraphicsPage& page, int width, int height);

// The size a page is shown at inside a window of `width` x `height` pixels:
// the picture tube's 4:3, as large as fits.
std::pair<int, int> shown_size(int width, int height);

// A sixel image of the picture (DCS ... ST), empty on an encoder failure.
std::string encode_sixel(const IndexedPicture& picture);

// The kitty graphics protocol: the PNG shown over `cols` x `rows` cells at
// the cursor, in chunks of at most 4096 base64 characters.
std::string encode_kitty(std::string_view png, int cols, int rows);
// Takes every kitty picture off the screen.
extern const std::string_view KITTY_DELETE_ALL;

// How a terminal shows pictures.
enum class PictureProtocol { NONE, SIXEL, KITTY };

// ORBIMETER_GRAPHICS: "sixel", "kitty" or "png" (png: no terminal picture);
// `found` for an empty or unknown value.
PictureProtocol forced_protocol(const char* env, bool& forced);

// The terminal queries sent to learn what it can show: the kitty query, then
// primary device attributes (which every terminal answers, so the answer ends the wait).
extern const std::string_view PICTURE_QUERY;
// What the answer to PICTURE_QUERY says: kitty when the kitty query was
// answered "OK", sixel when the device attributes list 4, otherwise none.
PictureProtocol protocol_from_answer(std::string_view answer);
// True once `answer` holds the whole reply to the device attributes.
bool answer_complete(std::string_view answer);

}  // namespace orbi
