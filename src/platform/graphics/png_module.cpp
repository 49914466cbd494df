// The PNG module: libpng writes the pictures, zlib reads the packed console fonts.
#include "platform/graphics/png_module.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// libpng hands over finished bytes piece by piece. The io pointer set by png_set_write_fn is the
// caller's string, so the image grows there.
void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void png_no_flush(png_structp) {}

}  // namespace

extern "C" bool orbimeter_encode_png(const orbi::PngPicture& picture, std::string& out) {
    // Everything with a destructor is made before libpng may jump back on an error.
    out.clear();
    const int w = picture.width, h = picture.height;
    std::vector<png_byte> row(static_cast<size_t>(w));
    png_color palette[16];
    for (int i = 0; i < picture.entries; ++i) {
        const uint32_t c = picture.colours[i];
        palette[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero. A
    // failure in the calls below thus ends here, with both structures freed and the half-written
    // bytes dropped.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, png_append, png_no_flush);
    // Sixteen entries take 4 bits an index, two take 1: the indices of a 640-pixel row pack into
    // 320 or 80 bytes.
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), picture.entries == 16 ? 4 : 1,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, picture.entries);
    png_set_pHYs(png, info, picture.ppm_x, picture.ppm_y,
                 picture.per_metre ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
    // Fast compression: a page is shown while the user waits.
    png_set_compression_level(png, 3);
    png_set_compression_strategy(png, picture.runs ? Z_RLE : Z_DEFAULT_STRATEGY);
    png_write_info(png, info);
    // The rows hold one byte a pixel, and libpng packs them to the depth in the header. This
    // follows png_write_info because writing the header resets the depth rows are expected in.
    png_set_packing(png);
    for (int y = 0; y < h; ++y) {
        std::memcpy(row.data(), picture.pixels + size_t(y) * size_t(w), size_t(w));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

extern "C" bool orbimeter_read_packed(const char* file, std::string& bytes) {
    gzFile f = gzopen(file, "rb");
    if (!f) return false;
    char buffer[16384];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
    // gzread gives 0 at the end and a negative count on an error; pieces appended before an error
    // stay in `bytes`.
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}
