#include "platform/graphics/picture.h"

#include <png.h>
#include <sixel/sixel.h>

#include <algorithm>
#include <cstring>

namespace orbi {

namespace {

void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void png_no_flush(png_structp) {}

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
        uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int k = 3; k >= 0; --k) out += BASE64[(v >> (6 * k)) & 63];
    }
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

std::string encode_png(const GraphicsPage& page) {
    // Everything with a destructor is made before libpng may jump back on an error.
    const int w = page.width(), h = page.height();
    const int entries = page.colours();
    std::string out;
    std::vector<png_byte> row(static_cast<size_t>(w));
    png_color palette[16];
    for (int i = 0; i < entries; ++i) {
        uint32_t c = page.rgb(uint8_t(i));
        palette[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
    }
    const std::vector<uint8_t>& px = page.pixels();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, png_append, png_no_flush);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), entries == 16 ? 4 : 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, entries);
    // Fast compression: a page is shown while the user waits.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < h; ++y) {
        std::memcpy(row.data(), px.data() + size_t(y) * size_t(w), size_t(w));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

IndexedPicture scale_page(const GraphicsPage& page, int width, int height) {
    IndexedPicture p;
    p.width = std::max(1, width);
    p.height = std::max(1, height);
    p.index.resize(size_t(p.width) * size_t(p.height));
    for (int i = 0; i < 16; ++i) p.colours.push_back(page.rgb(uint8_t(i < page.colours() ? i : 0)));
    std::vector<int> from_x(size_t(p.width));
    for (int x = 0; x < p.width; ++x) from_x[size_t(x)] = int(int64_t(x) * page.width() / p.width);
    for (int y = 0; y < p.height; ++y) {
        const int sy = int(int64_t(y) * page.height() / p.height);
        const uint8_t* src = page.pixels().data() + size_t(sy) * size_t(page.width());
        uint8_t* dst = p.index.data() + size_t(y) * size_t(p.width);
        for (int x = 0; x < p.width; ++x) dst[x] = src[from_x[size_t(x)]];
    }
    return p;
}

std::pair<int, int> shown_size(int width, int height) {
    if (width <= 0 || height <= 0) return {640, 480};
    int w = width, h = width * 3 / 4;
    if (h > height) {
        h = height;
        w = height * 4 / 3;
    }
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
        uint32_t c = picture.colours[size_t(i)];
        palette[i * 3] = uint8_t(c >> 16);
        palette[i * 3 + 1] = uint8_t(c >> 8);
        palette[i * 3 + 2] = uint8_t(c);
    }
    sixel_dither_set_palette(dither, palette);
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    std::vector<unsigned char> pixels(picture.index.begin(), picture.index.end());
    SIXELSTATUS status = sixel_encode(pixels.data(), picture.width, picture.height, 8, dither, output);
    sixel_dither_unref(dither);
    sixel_output_unref(output);
    if (SIXEL_FAILED(status)) return std::string();
    return out;
}

std::string encode_kitty(std::string_view png, int cols, int rows) {
    const std::string data = base64(png);
    std::string out;
    const size_t CHUNK = 4096;
    for (size_t at = 0; at < data.size() || at == 0; at += CHUNK) {
        const bool last = at + CHUNK >= data.size();
        out += "\x1b_G";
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
    forced = true;
    std::string v = env ? env : "";
    for (char& c : v) c = char(std::tolower(uint8_t(c)));
    if (v == "sixel") return PictureProtocol::SIXEL;
    if (v == "kitty") return PictureProtocol::KITTY;
    if (v == "png") return PictureProtocol::NONE;
    forced = false;
    return PictureProtocol::NONE;
}

const std::string_view PICTURE_QUERY = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

bool answer_complete(std::string_view answer) {
    size_t at = answer.find("\x1b[?");
    return at != std::string_view::npos && answer.find('c', at + 3) != std::string_view::npos;
}

PictureProtocol protocol_from_answer(std::string_view answer) {
    if (answer.find("\x1b_Gi=31;OK") != std::string_view::npos) return PictureProtocol::KITTY;
    size_t at = answer.find("\x1b[?");
    if (at == std::string_view::npos) return PictureProtocol::NONE;
    size_t end = answer.find('c', at + 3);
    if (end == std::string_view::npos) return PictureProtocol::NONE;
    std::string_view params = answer.substr(at + 3, end - at - 3);
    // The attributes are numbers separated by ";"; 4 says sixel graphics.
    size_t start = 0;
    while (start <= params.size()) {
        size_t semi = params.find(';', start);
        std::string_view p =
            params.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        if (p == "4") return PictureProtocol::SIXEL;
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return PictureProtocol::NONE;
}

}  // namespace orbi
