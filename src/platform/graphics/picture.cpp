#include "platform/graphics/picture.h"

#include <sixel/sixel.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/png_module.h"
#include "platform/modules.h"

namespace orbi {

namespace {

// libsixel's write callback: priv is the std::string given to sixel_output_new, so that string
// must outlive the output object.
int sixel_append(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, size_t(size));
    return 0;
}

const char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The uint8_t casts matter: a negative char would sign-extend and spill ones over the
        // other bytes.
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int k = 3; k >= 0; --k) out += BASE64[(v >> (6 * k)) & 63];
    }
    // One byte left gives two digits and "==", two give three digits and "=": "M" (0x4D) gives 19
    // and 16, so "TQ==".
    if (i < in.size()) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
        out += BASE64[(v >> 18) & 63];
        out += BASE64[(v >> 12) & 63];
        out += i + 1 < in.size() ? BASE64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

namespace {

// The picture as PNG bytes, written by the PNG module; empty, with a message,
// when the module is missing or the picture cannot be written.
std::string indexed_png(const PngPicture& picture, std::string& error) {
    std::string png;
    // decltype takes the signature from the header, so the looked-up pointer follows the
    // declaration if that changes.
    auto encode = reinterpret_cast<decltype(&orbimeter_encode_png)>(
        module_function(PNG_MODULE, "orbimeter_encode_png", error));
    if (!encode) {
        error = "no PNG picture: " + error;
        return png;
    }
    // The encoder returns only a bool, so the message is made here; callers can tell failure by
    // the empty string.
    if (!encode(picture, png) || png.empty()) {
        error = "the page could not be made a PNG picture";
        png.clear();
    }
    return png;
}

// Square pixels at 96 to the inch.
constexpr uint32_t SQUARE_PPM = 3780;

}  // namespace

std::string encode_png(const GraphicsPage& page, std::string& error) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = page.rgb(uint8_t(i < page.colours() ? i : 0));
    PngPicture picture;
    picture.width = page.width();
    picture.height = page.height();
    picture.pixels = page.pixels().data();
    picture.colours = colours;
    picture.entries = page.colours();
    // The page fills a 4:3 tube: a pixel is 4 / w wide and 3 / h high, so
    // pixels per unit stand as 3 w to 4 h (a ratio only, no physical unit).
    picture.ppm_x = uint32_t(3 * picture.width);
    // A 640 x 350 page gives 1920 to 1400; 640 x 480 gives 1920 to 1920, square pixels.
    picture.ppm_y = uint32_t(4 * picture.height);
    // Runs of one colour along the rows: zlib's run-length packing is faster
    // here than its full search and gives a smaller file.
    picture.runs = true;
    return indexed_png(picture, error);
}

std::string encode_square_png(const GraphicsPage& page, std::string& error) {
    // Kept in a named local because the PngPicture below points into its vectors until the encoder
    // returns.
    const IndexedPicture p = scale_page(page, SQUARE_WIDTH, SQUARE_HEIGHT);
    PngPicture picture;
    picture.width = p.width;
    picture.height = p.height;
    picture.pixels = p.index.data();
    picture.colours = p.colours.data();
    // Scaling copies indices and never mixes colours, so the page's own palette size still covers
    // every pixel.
    picture.entries = page.colours();
    picture.ppm_x = picture.ppm_y = SQUARE_PPM;
    picture.per_metre = true;
    // Every row twice or more: the full search finds the rows repeated.
    picture.runs = false;
    return indexed_png(picture, error);
}

IndexedPicture scale_page(const GraphicsPage& page, int width, int height) {
    IndexedPicture p;
    p.width = std::max(1, width);
    p.height = std::max(1, height);
    p.index.resize(size_t(p.width) * size_t(p.height));
    // There are 16 entries even for a page with fewer colours, the spare ones repeating colour 0,
    // because encode_sixel reads all 16.
    for (int i = 0; i < 16; ++i) p.colours.push_back(page.rgb(uint8_t(i < page.colours() ? i : 0)));
    // The page pixel that each picture pixel's top-left corner falls in, in whole numbers.
    auto source = [](int i, int from, int to) { return int(int64_t(i) * from / to); };
    std::vector<int> from_x(size_t(p.width));
    for (int x = 0; x < p.width; ++x) from_x[size_t(x)] = source(x, page.width(), p.width);
    const uint8_t* previous = nullptr;
    for (int y = 0; y < p.height; ++y) {
        // With 350 page rows spread over 960, rows 0 to 2 come from page row 0, but page row 3
        // gets only rows 9 and 10.
        const int sy = source(y, page.height(), p.height);
        const uint8_t* src = page.pixels().data() + size_t(sy) * size_t(page.width());
        uint8_t* dst = p.index.data() + size_t(y) * size_t(p.width);
        // Source rows never go backwards, so repeats are neighbours and the row to copy lies
        // directly above dst.
        if (src == previous) {  // a repeated row: copy the one just made
            std::memcpy(dst, dst - p.width, size_t(p.width));
            continue;
        }
        for (int x = 0; x < p.width; ++x) dst[x] = src[from_x[size_t(x)]];
        previous = src;
    }
    return p;
}

RgbPicture page_picture(const GraphicsPage& page) {
    RgbPicture p;
    p.width = page.width();
    p.height = page.height();
    uint32_t colour[16];
    for (int v = 0; v < 16; ++v) colour[v] = page.rgb(uint8_t(v));
    p.rgb.reserve(page.pixels().size());
    for (uint8_t v : page.pixels()) p.rgb.push_back(colour[v & 15]);
    return p;
}

std::pair<int, int> shown_size(int width, int height) {
    if (width <= 0 || height <= 0) return {640, 480};
    // Full width is tried first, then full height if that is too tall: 1920 x 1080 would need 1440
    // rows, so it becomes 1440 x 1080.
    int w = width, h = width * 3 / 4;
    if (h > height) {
        h = height;
        w = height * 4 / 3;
    }
    // Whole-number division can reach 0, as for a window one pixel wide.
    return {std::max(w, 1), std::max(h, 1)};
}

std::string encode_sixel(const IndexedPicture& picture) {
    std::string out;
    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    if (SIXEL_FAILED(sixel_output_new(&output, sixel_append, &out, nullptr))) return std::string();
    if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
        sixel_output_unref(output);
        return std::string();
    }
    unsigned char palette[16 * 3];
    for (int i = 0; i < 16; ++i) {
        // Needs at least 16 colours in the picture, as scale_page supplies; the index is not
        // checked.
        uint32_t c = picture.colours[size_t(i)];
        palette[i * 3] = uint8_t(c >> 16);
        palette[i * 3 + 1] = uint8_t(c >> 8);
        palette[i * 3 + 2] = uint8_t(c);
    }
    sixel_dither_set_palette(dither, palette);
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    std::vector<unsigned char> pixels(picture.index.begin(), picture.index.end());
    SIXELSTATUS status = sixel_encode(pixels.data(), picture.width, picture.height, 8, dither, output);
    // Both objects are released before the status is looked at, so success and failure share one
    // cleanup.
    sixel_dither_unref(dither);
    sixel_output_unref(output);
    // Drops whatever the callback had already appended, so a caller never gets half an image.
    if (SIXEL_FAILED(status)) return std::string();
    return out;
}

std::string encode_sixel(const RgbPicture& picture, int colours) {
    std::string out;
    std::vector<unsigned char> pixels;
    pixels.reserve(picture.rgb.size() * 3);
    for (uint32_t c : picture.rgb) {
        pixels.push_back(uint8_t(c >> 16));
        pixels.push_back(uint8_t(c >> 8));
        pixels.push_back(uint8_t(c));
    }
    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    if (SIXEL_FAILED(sixel_output_new(&output, sixel_append, &out, nullptr))) return std::string();
    if (SIXEL_FAILED(sixel_dither_new(&dither, std::clamp(colours, 2, 256), nullptr))) {
        sixel_output_unref(output);
        return std::string();
    }
    SIXELSTATUS status = sixel_dither_initialize(dither, pixels.data(), picture.width, picture.height,
                                                 SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO, SIXEL_REP_AUTO,
                                                 SIXEL_QUALITY_HIGH);
    // Dithering would scatter dots around the letters; the nearest colour keeps them clean.
    sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
    if (SIXEL_SUCCEEDED(status))
        status = sixel_encode(pixels.data(), picture.width, picture.height, 8, dither, output);
    sixel_dither_unref(dither);
    sixel_output_unref(output);
    if (SIXEL_FAILED(status)) return std::string();
    return out;
}

std::string page_sixel(const GraphicsPage& page, int width, int height, int colours) {
    if (width >= page.width() && height >= page.height())
        return encode_sixel(scale_page(page, width, height));
    return encode_sixel(average_down(page_picture(page), width, height), colours);
}

std::string encode_kitty(std::string_view png, int cols, int rows) {
    const std::string data = base64(png);
    std::string out;
    // A multiple of 4, so each chunk before the last holds whole base64 groups.
    const size_t CHUNK = 4096;
    // The "at == 0" test lets empty data through once, giving a single closing chunk.
    for (size_t at = 0; at < data.size() || at == 0; at += CHUNK) {
        const bool last = at + CHUNK >= data.size();
        out += "\x1b_G";
        // Only the first chunk carries the picture's settings; later ones have just the m flag.
        // q=2 keeps the terminal from replying into the program's input, and C=1 leaves the cursor
        // in place.
        if (at == 0)
            out += "a=T,f=100,q=2,C=1,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
        out += last ? "m=0;" : "m=1;";
        out += data.substr(at, CHUNK);
        out += "\x1b\\";
        if (last) break;
    }
    return out;
}

const std::string_view KITTY_DELETE_ALL = "\x1b_Ga=d,q=2\x1b\\";

PictureProtocol forced_protocol(const char* env, bool& forced) {
    // Taken back only when no name matches: "png" and an unknown value both return NONE, and this
    // flag alone tells them apart.
    forced = true;
    std::string v = env ? env : "";
    for (char& c : v) c = char(std::tolower(uint8_t(c)));
    if (v == "sixel") return PictureProtocol::SIXEL;
    if (v == "kitty") return PictureProtocol::KITTY;
    if (v == "png") return PictureProtocol::NONE;
    forced = false;
    return PictureProtocol::NONE;
}

std::string picture_query(bool in_tmux) {
    std::string q = in_tmux ? "" : "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    return q + "\x1b[?2;1S\x1b[?1;1S\x1b[16t\x1b[c";
}

bool inside_tmux(const char* tmux_env) { return tmux_env && *tmux_env; }

std::string tmux_passthrough(std::string_view sequence) {
    std::string out = "\x1bPtmux;";
    for (char c : sequence) {
        if (c == '\x1b') out += '\x1b';
        out += c;
    }
    return out + "\x1b\\";
}

size_t answer_length(std::string_view bytes, size_t at) {
    const std::string_view rest = bytes.substr(std::min(at, bytes.size()));
    if (rest.substr(0, 3) == "\x1b_G") {
        const size_t end = rest.find("\x1b\\");
        return end == std::string_view::npos ? 0 : end + 2;
    }
    if (rest.substr(0, 3) == "\x1b[?" || rest.substr(0, 4) == "\x1b[4;" || rest.substr(0, 4) == "\x1b[6;") {
        // Parameters and intermediates, then the final byte.
        for (size_t i = 2; i < rest.size(); ++i) {
            const auto b = uint8_t(rest[i]);
            if (b >= 0x40 && b < 0x7F) return i + 1;
            if (b < 0x20 || b >= 0x7F) return 0;
        }
    }
    return 0;
}

namespace {

// The parameters of each whole "CSI ? ... final" report in the answer.
std::vector<std::string_view> reports(std::string_view answer, char final) {
    std::vector<std::string_view> found;
    for (size_t at = answer.find("\x1b[?"); at != std::string_view::npos;
         at = answer.find("\x1b[?", at + 1)) {
        const size_t n = answer_length(answer, at);
        if (n > 3 && answer[at + n - 1] == final) found.push_back(answer.substr(at + 3, n - 4));
    }
    return found;
}

// The numbers of a report's parameters; -1 for one that is not a number.
std::vector<long> numbers(std::string_view params) {
    std::vector<long> out;
    size_t start = 0;
    for (;;) {
        const size_t semi = params.find(';', start);
        const std::string_view p =
            params.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        long v = p.empty() || p.size() > 9 ? -1 : 0;
        for (char c : p) v = v >= 0 && c >= '0' && c <= '9' ? v * 10 + (c - '0') : -1;
        out.push_back(v);
        if (semi == std::string_view::npos) return out;
        start = semi + 1;
    }
}

}  // namespace

bool answer_complete(std::string_view answer) { return !reports(answer, 'c').empty(); }

PictureProtocol protocol_from_answer(std::string_view answer) {
    // Tested first, so a terminal that offers both gets kitty.
    if (answer.find("\x1b_Gi=31;OK") != std::string_view::npos) return PictureProtocol::KITTY;
    // Items are compared as whole numbers, so a 64 or 14 in the list is not taken for 4.
    const std::vector<std::string_view> attributes = reports(answer, 'c');
    if (attributes.empty()) return PictureProtocol::NONE;
    // The attributes are numbers separated by ";"; 4 says sixel graphics.
    for (long v : numbers(attributes.front()))
        if (v == 4) return PictureProtocol::SIXEL;
    return PictureProtocol::NONE;
}

std::pair<int, int> picture_limit_from_answer(std::string_view answer) {
    for (std::string_view r : reports(answer, 'S')) {
        // "2;0;1000;800" gives 1000 x 800, and a side above 65536 is cut to that. A refusal, with
        // another status or fewer items, is passed over and leaves the default.
        const std::vector<long> v = numbers(r);
        // Item 2 (the sixel picture), status 0 (success), width, height.
        if (v.size() == 4 && v[0] == 2 && v[1] == 0 && v[2] > 0 && v[3] > 0)
            return {int(std::min<long>(v[2], 1 << 16)), int(std::min<long>(v[3], 1 << 16))};
    }
    return {DEFAULT_PICTURE_LIMIT, DEFAULT_PICTURE_LIMIT};
}

int sixel_colours_from_answer(std::string_view answer) {
    for (std::string_view r : reports(answer, 'S')) {
        const std::vector<long> v = numbers(r);
        // Item 1 (colour registers), status 0 (success), their number.
        if (v.size() == 3 && v[0] == 1 && v[1] == 0 && v[2] >= 2) return int(std::min<long>(v[2], 256));
    }
    return DEFAULT_SIXEL_COLOURS;
}

std::pair<int, int> cell_size_from_answer(std::string_view answer) {
    for (size_t at = answer.find("\x1b[6;"); at != std::string_view::npos;
         at = answer.find("\x1b[6;", at + 1)) {
        const size_t n = answer_length(answer, at);
        if (n < 4 || answer[at + n - 1] != 't') continue;
        const std::vector<long> v = numbers(answer.substr(at + 2, n - 3));
        // 6, height, width; a cell beyond 1000 pixels is no answer to trust.
        if (v.size() == 3 && v[1] > 0 && v[2] > 0 && v[1] <= 1000 && v[2] <= 1000)
            return {int(v[2]), int(v[1])};
    }
    return {0, 0};
}

}  // namespace orbi
