#pragma once
// The image record of the graphics page: a bitmap as a sequence of 16-bit
// words, each stored low byte first.
//
//   word 0   width in pixels
//   word 1   height in rows
//   then the rows from top to bottom, packed as bytes into the following
//   words (low byte of a word first). Two-colour format: a row is
//   ceil(width / 8) bytes, the most significant bit of the first byte is the
//   leftmost pixel. 16-colour format: a row is four groups of ceil(width / 8)
//   bytes, plane 0 first; a pixel's colour is the sum of 1, 2, 4, 8 for the
//   planes 0-3 in which its bit is set. A row never shares a byte with the
//   next; the last word is padded with zero bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbi {

using ImageRecord = std::vector<uint16_t>;

// Bytes of one row of one plane.
inline int image_row_bytes(int width) { return (width + 7) / 8; }

// Words of a record of this size: 2 + the row bytes of every plane, rounded up to words.
inline int image_words(int width, int height, int planes) {
    return 2 + (image_row_bytes(width) * planes * height + 1) / 2;
}

// Byte i of the packed rows (0 is the low byte of word 2); 0 past the end.
inline uint8_t image_byte(const ImageRecord& image, int i) {
    size_t word = 2 + size_t(i) / 2;
    if (i < 0 || word >= image.size()) return 0;
    return uint8_t(i % 2 == 0 ? image[word] & 0xFF : image[word] >> 8);
}

// Sets byte i of the packed rows, growing the record when needed.
inline void set_image_byte(ImageRecord& image, int i, uint8_t value) {
    size_t word = 2 + size_t(i) / 2;
    if (image.size() <= word) image.resize(word + 1, 0);
    if (i % 2 == 0)
        image[word] = uint16_t((image[word] & 0xFF00) | value);
    else
        image[word] = uint16_t((image[word] & 0x00FF) | (value << 8));
}

// The record as bytes, low byte of each word first (as a file would hold it).
std::vector<uint8_t> image_bytes(const ImageRecord& image);

// How put_image combines an image pixel with the page pixel under it.
enum class PutMode {
    PSET,    // the image pixel replaces the page pixel
    PRESET,  // the inverted image pixel replaces it
    AND,
    OR,
    XOR,
};

}  // namespace orbi
