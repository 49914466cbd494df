/*
 * Reads UTF-8 names one code point at a time to build their search form, to decide whether they
 * are kept, and to grade them for the screen. Names that differ only in case or in "ё" get the
 * same bytes as their search form, so they can be compared as plain strings. Broken bytes leave
 * the decoder as 0xFFFD, and each user answers that differently: the search form copies them, the
 * filter refuses the name, the grading gives its worst mark.
 */
#include "atlas/names.h"

#include <cstdint>

#include "platform/cp866.h"

namespace orbi::atlas {

namespace {

// One code point from `text` at `at` (advanced past it); 0xFFFD for a byte
// that begins no valid sequence.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    // The caller keeps `at` below the text's size; the lead byte is read without a test.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The leading one bits give the length: 0xD0 >> 5 is 6, so two bytes. A continuation byte in
    // the lead position gets 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || at + length > text.size()) {
        // Just one byte is skipped, so a good sequence right after a broken one is still found and
        // the callers' loops always move on.
        ++at;
        return 0xFFFD;
    }
    // The mask drops the length bits. For D0 81 it is 0x1F: 0xD0 leaves 0x10, and (0x10 << 6) |
    // 0x01 is 0x401, "Ё".
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

// Returns the number of bytes written, 1 to 4; no terminating zero is added.
std::size_t put_code_point(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The lower-case letter of the Latin (Basic, Latin-1, Extended-A) and
// Cyrillic blocks, "ё" as "е"; any other code point as it is.
char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    // 0xD7 is the multiplication sign, in the middle of the capitals.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x130) return 'i';  // dotted capital I
    if (c >= 0x100 && c <= 0x17F) {
        // Capitals in this block are even (0x100 becomes 0x101) except in these two runs, where
        // they are odd (0x139 becomes 0x13A).
        const bool odd_capitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Small letters without a capital beside them; 0x138 is even and would otherwise turn into
        // 0x139.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // The small form of this letter lies back in Latin-1.
        if (c == 0x178) return 0xFF;
        if (odd_capitals) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x410 && c <= 0x42F)
        c += 0x20;  // А-Я
    else if (c >= 0x400 && c <= 0x40F)
        c += 0x50;                 // Ѐ-Џ
    // Must follow the shift above: "Ё" 0x401 first becomes 0x451 and only then "е" 0x435.
    if (c == 0x451) return 0x435;  // ё as е
    return c;
}

bool allowed(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return true;
    if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return true;  // Latin letters with marks
    if (c >= 0x1E00 && c <= 0x1EFF) return true;                         // Latin Extended Additional
    if (c >= 0x400 && c <= 0x52F) return true;                           // Cyrillic
    return c == 0x2019 || c == 0x2BB || c == 0x2BC;                      // apostrophes
}

}  // namespace

// No letter grows in bytes when lowered, and 0x130 shrinks from two to one, so name.size() bytes
// of `out` are enough.
std::size_t name_key_into(std::string_view name, char* out) {
    std::size_t length = 0;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t before = at;
        const char32_t c = next_code_point(name, at);
        if (c == 0xFFFD) {  // kept as the bytes it was
            for (std::size_t i = before; i < at; ++i) out[length++] = name[i];
            continue;
        }
        length += put_code_point(lower(c), out + length);
    }
    return length;
}

std::string name_key(std::string_view name) {
    // The name's own size is the upper limit; the key is cut to its real length afterwards.
    std::string key(name.size(), '\0');
    key.resize(name_key_into(name, key.data()));
    return key;
}

bool latin_or_cyrillic(std::string_view name) {
    // The limit counts bytes, not letters: 64 bytes hold 32 Cyrillic letters.
    if (name.empty() || name.size() > MAX_NAME_BYTES) return false;
    for (std::size_t at = 0; at < name.size();) {
        const char32_t c = next_code_point(name, at);
        if (c == 0xFFFD || !allowed(c)) return false;
    }
    return true;
}

int screen_fit(std::string_view name) {
    int fit = 0;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // Printable ASCII cannot change the grade, so it skips the decoding.
        if (lead < 0x7F && lead >= 0x20) {  // the most of Latin names
            ++at;
            continue;
        }
        const char32_t c = next_code_point(name, at);
        const bool russian = (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
        if (russian) continue;
        // Nothing is worse than 2, so the rest need not be read; a 1 is only remembered, as a
        // later character may still give 2.
        if (c == 0xFFFD || unicode_to_cp866(c) < 0) return 2;
        if (c >= 0x400 && c <= 0x52F) fit = 1;
    }
    return fit;
}

}  // namespace orbi::atlas
