#pragma once
// The PNG module's side of the program: libpng writes the pictures and zlib
// unpacks the console fonts in liborbimeter-png.so, so that a start that
// draws no picture loads neither library. picture.cpp and font.cpp load the
// module and call these functions of it.
#include <cstdint>
#include <string>

namespace orbi {

// An indexed picture as the module writes it.
struct PngPicture {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;    // width x height palette indices, row by row
    const uint32_t* colours = nullptr;  // 0xRRGGBB of each palette entry
    int entries = 16;                   // palette entries: 2 (1 bit a pixel) or 16 (4 bits)
    uint32_t ppm_x = 0, ppm_y = 0;      // pixels per unit across and down (the physical-pixel chunk)
    bool per_metre = false;             // the unit is the metre; else the two give a shape only
    bool runs = false;                  // packed as runs of one colour; else with zlib's full search
};

}  // namespace orbi

// The PNG bytes of the picture into `png`; false when libpng fails.
extern "C" bool orbimeter_encode_png(const orbi::PngPicture& picture, std::string& png);

// The whole of a file, unpacked where it is gzip-packed (a plain file comes
// as it is), appended to `bytes`; false when it cannot be read to its end.
extern "C" bool orbimeter_read_packed(const char* file, std::string& bytes);
