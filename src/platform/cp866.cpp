/*
 * Converts text between UTF-8 and CP866 bytes and sorts those bytes into letters and cases.
 * UNICODE_OF is the one source: the tables for both directions are derived from it, so a change
 * there reaches them all. On the way in, to_cp866 decodes a code point with next_code_point and
 * has unicode_to_cp866 find its byte; on the way out, to_utf8 copies ready-made sequences. The two
 * are not exact inverses: control bytes come in unchanged but go out as pictures, and a German ü
 * comes in as 129 and goes out as Б. The letter functions rely on the fixed byte ranges of CP866
 * and not on the table.
 */
#include "platform/cp866.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orbi {
namespace {

// Byte 0 shows as a blank; 1-31 and 127 are the pictures of the PC character set.
constexpr std::array<char16_t, 256> UNICODE_OF = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x0410, 0x0411,
    0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438,
    0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449,
    0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E,
    0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp866_to_unicode(uint8_t byte) { return UNICODE_OF[byte]; }

namespace {

// The byte of each code point below DIRECT_CODES, -1 where CP866 has none:
// the ASCII letters, the Cyrillic alphabet and the Latin-1 signs in one look-up.
constexpr char32_t DIRECT_CODES = 0x460;

// Covers the code points too high for the direct table, such as the box-drawing signs.
int search_byte(char32_t code) {
    // The table turned round once, sorted by code point, for a binary search.
    static const auto BYTE_OF = [] {
        // Byte 0 is left out: it shows as a blank too, and with it in the table 0x20 would have
        // two candidates, 0 and 32.
        std::array<std::pair<char16_t, uint8_t>, 255> pairs{};
        for (int b = 1; b < 256; ++b) pairs[size_t(b - 1)] = {UNICODE_OF[size_t(b)], uint8_t(b)};
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        return pairs;
    }();
    // The table holds 16-bit values, so nothing above 0xFFFF can be in it, and the cast below
    // would cut such a code.
    if (code <= 0xFFFF) {
        auto it = std::lower_bound(BYTE_OF.begin(), BYTE_OF.end(), char16_t(code),
                                   [](const auto& p, char16_t c) { return p.first < c; });
        // lower_bound gives the first entry not below the code, which may be a different one,
        // hence the test for equality.
        if (it != BYTE_OF.end() && it->first == code) return it->second;
    }
    return -1;
}

// constexpr because the direct table below calls it while the program is being built.
constexpr int german_byte(char32_t code) {
    switch (code) {  // CP437 letters the German texts carry
        case U'ü':
            return 129;
        case U'ä':
            return 132;
        case U'ö':
            return 148;
        case U'Ä':
            return 142;
        case U'Ö':
            return 153;
        case U'Ü':
            return 154;
        case U'ß':
            return 225;
        default:
            return -1;
    }
}

// The whole rule of unicode_to_cp866, one code point at a time.
int byte_of(char32_t code) {
    if (code >= 0x20 && code < 0x7F) return int(code);
    if (const int b = german_byte(code); b >= 0) return b;
    if (const int b = search_byte(code); b >= 0) return b;
    if (code < 0x20) return int(code);
    return -1;
}

}  // namespace

// The direct table and byte_of state the same rule twice; a change to one has to be made in the
// other.
int unicode_to_cp866(char32_t code) {
    // Every literal of the program passes through here when it is printed:
    // below DIRECT_CODES one look-up in a table made when the program is built.
    static constexpr auto DIRECT = [] {
        // int16_t has room for every byte 0-255 and for -1 besides.
        std::array<int16_t, DIRECT_CODES> t{};
        // 0x7F starts as -1 and stays so, because byte 127 shows as 0x2302 and not as DEL.
        for (char32_t c = 0; c < DIRECT_CODES; ++c) t[c] = c < 0x7F ? int16_t(c) : int16_t(-1);
        for (size_t b = 1; b < 256; ++b)
            if (UNICODE_OF[b] >= 0x7F && UNICODE_OF[b] < DIRECT_CODES) t[UNICODE_OF[b]] = int16_t(b);
        for (char32_t c = 0x80; c < 0x100; ++c)
            if (german_byte(c) >= 0) t[c] = int16_t(german_byte(c));
        return t;
    }();
    return code < DIRECT_CODES ? DIRECT[code] : byte_of(code);
}

// Needs pos < text.size(), as the first byte is read unchecked. It moves pos on by at least one,
// so a loop over broken text still ends.
char32_t next_code_point(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t b0 = byte(pos);
    // The leading bits give the number of bytes to follow: 0xD0 >> 5 is 6, so one more; a stray
    // continuation byte such as 0x90 fits no pattern and gives -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0 || pos + size_t(extra) >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the payload of the first byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. D0 90 gives 0x10, then (0x10 << 6) | 0x10 = 0x410, the letter А.
    char32_t code = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so in D0 41 the 41 is still read
            // as "A" next.
            pos += size_t(i);
            return 0xFFFD;
        }
        code = (code << 6) | (b & 0x3F);
    }
    pos += size_t(extra) + 1;
    return code;
}

std::string to_cp866(std::string_view utf8) {
    std::string out;
    // Each code point takes at least one byte of UTF-8 and yields exactly one here, so the result
    // never outgrows this.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const auto ascii = uint8_t(utf8[pos]);
        if (ascii < 0x7F) {  // itself, as unicode_to_cp866 has it
            out.push_back(char(ascii));
            ++pos;
            continue;
        }
        int b = unicode_to_cp866(next_code_point(utf8, pos));
        // A broken sequence arrives as 0xFFFD, which has no byte, and so ends as '?' too.
        out.push_back(char(b < 0 ? '?' : b));
    }
    return out;
}

namespace {

// The UTF-8 bytes of each CP866 byte: its length, then up to three bytes.
constexpr std::array<std::array<char, 4>, 256> UTF8_OF = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (size_t b = 0; b < 256; ++b) {
        const char32_t u = UNICODE_OF[b];
        if (u < 0x80) {
            t[b] = {1, char(u)};
        } else if (u < 0x800) {
            // Two bytes: 0x410 becomes D0 90.
            t[b] = {2, char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
        } else {
            // Three bytes are enough, as the table's values are 16-bit: 0x2500 becomes E2 94 80.
            t[b] = {3, char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
        }
    }
    return t;
}();

}  // namespace

std::string to_utf8(std::string_view cp866) {
    std::string out;
    out.reserve(cp866.size() * 3);
    for (char c : cp866) {
        // The cast matters where char is signed: byte 128 would otherwise be a negative index.
        const std::array<char, 4>& u = UTF8_OF[uint8_t(c)];
        out.append(u.data() + 1, size_t(u[0]));
    }
    return out;
}

bool is_cyrillic_letter(uint8_t b) { return (b >= 128 && b <= 175) || (b >= 224 && b <= 241); }

// The small letters lie in two blocks with the frame signs 176-223 between them, so the distance
// to the capital differs: 160 - 32 = 128 (А), 224 - 80 = 144 (Р).
uint8_t upper_letter(uint8_t b) {
    if (b >= 'a' && b <= 'z') return uint8_t(b - 32);
    if (b >= 160 && b <= 175) return uint8_t(b - 32);  // а-п
    if (b >= 224 && b <= 239) return uint8_t(b - 80);  // р-я
    if (b == 241) return 240;                          // ё
    return b;
}

uint8_t lower_letter(uint8_t b) {
    if (b >= 'A' && b <= 'Z') return uint8_t(b + 32);
    if (b >= 128 && b <= 143) return uint8_t(b + 32);  // А-П
    if (b >= 144 && b <= 159) return uint8_t(b + 80);  // Р-Я
    if (b == 240) return 241;                          // Ё
    return b;
}

// Works byte by byte, so the length is kept and positions in the result match those in the
// original.
std::string fold_case(std::string_view cp866) {
    std::string out(cp866);
    for (char& c : out) c = char(lower_letter(uint8_t(c)));
    return out;
}

std::string printable_text(std::string_view cp866) {
    std::string out(cp866);
    for (char& c : out)
        if (uint8_t(c) < 32 || uint8_t(c) == 127) c = ' ';
    return out;
}

}  // namespace orbi
