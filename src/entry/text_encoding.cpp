/*
 * Converts text between the exchange encodings and CP866, character by character, with Unicode
 * code points as the common middle step; where both sides are CP866 the bytes are copied without
 * it. Decoding is strict and gives up at the first character it cannot take, while encoding always
 * finishes, writing "?" and counting. Whether certain bytes mean German or Cyrillic letters is
 * decided once for a whole text, before its first character is encoded.
 */
#include "entry/text_encoding.h"

#include <array>
#include <cstdint>

#include "platform/cp866.h"

namespace orbi {

namespace {

// CP1251 bytes 0x80-0xBF; 0xC0-0xFF are А-я (U+0410-U+044F). 0x98 has no character.
constexpr std::array<char16_t, 64> CP1251_HIGH = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Byte 0x98 gives 0, which decode_text refuses as a control character and utf8_for_message takes
// as the sign to keep the byte.
char32_t cp1251_to_unicode(uint8_t b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
    return CP1251_HIGH[size_t(b - 0x80)];
}

int unicode_to_cp1251(char32_t u) {
    if (u < 0x80) return int(u);
    if (u >= 0x0410 && u <= 0x044F) return int(0xC0 + (u - 0x0410));
    // The place in the table gives the byte: U+2116 stands at index 57, so it becomes 0x80 + 57 =
    // 0xB9. A character found nowhere gives -1.
    for (size_t i = 0; i < CP1251_HIGH.size(); ++i)
        if (CP1251_HIGH[i] != 0 && CP1251_HIGH[i] == u) return int(0x80 + i);
    return -1;
}

// Three bytes are the most written here, enough up to U+FFFF; the characters of the single-byte
// code pages all lie below that. U+0416, for example, becomes 0xD0 0x96.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

// The German letters at their CP437 bytes, which CP866 gives to Cyrillic letters.
char32_t german_letter(uint8_t b) {
    // The result 0 means that the byte is no German letter; both callers test for it.
    switch (b) {
        case 129:
            return U'ü';
        case 132:
            return U'ä';
        case 148:
            return U'ö';
        case 142:
            return U'Ä';
        case 153:
            return U'Ö';
        case 154:
            return U'Ü';
        case 225:
            return U'ß';
        default:
            return 0;
    }
}

bool latin_letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// A text of Latin letters whose only Cyrillic letters are those bytes.
bool german_text(std::string_view cp866) {
    // One unaccented Latin letter is required: "M", byte 129, "nchen" counts as German, but byte
    // 129 alone stays the Cyrillic Б. A single Cyrillic letter outside the German bytes settles
    // the whole text as not German.
    bool latin = false;
    for (char c : cp866) {
        const auto b = uint8_t(c);
        if (latin_letter(b))
            latin = true;
        else if (is_cyrillic_letter(b) && german_letter(b) == 0)
            return false;
    }
    return latin;
}

}  // namespace

// The match is exact and in lower case: "UTF-8" gives nullopt.
std::optional<TextEncoding> text_encoding_of(std::string_view name) {
    if (name == "utf-8" || name == "utf8") return TextEncoding::Utf8;
    if (name == "cp1251") return TextEncoding::Cp1251;
    if (name == "cp866") return TextEncoding::Cp866;
    if (name == "latin1") return TextEncoding::Latin1;
    return std::nullopt;
}

// After false, `cp866` still holds the characters converted before the refused one, so its content
// counts only after true. An empty text succeeds with an empty result.
bool decode_text(std::string_view text, TextEncoding encoding, std::string& cp866) {
    cp866.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = uint8_t(text[pos]);
        char32_t u = 0;
        switch (encoding) {
            case TextEncoding::Utf8:
                if (byte >= 0x80) {
                    // next_code_point moves `pos` on by itself; the other branches must do so
                    // themselves, or the loop would not end.
                    u = next_code_point(text, pos);
                    // U+FFFD stands for a broken sequence, so a text that really contains this
                    // character is refused too.
                    if (u == 0xFFFD) return false;
                } else {
                    u = byte;
                    ++pos;
                }
                break;
            case TextEncoding::Cp1251:
                u = cp1251_to_unicode(byte), ++pos;
                break;
            case TextEncoding::Latin1:
                u = byte, ++pos;
                break;
            case TextEncoding::Cp866:
                // This case skips the common checks below the switch and therefore needs its own
                // test for control bytes.
                if (byte < 0x20 || byte == 0x7F) return false;
                cp866.push_back(char(byte));
                ++pos;
                continue;
        }
        // Tabs and line ends are refused as well, so a caller must split a file into lines and
        // fields first. The range 0x80 to 0x9F holds control characters in Unicode, which Latin-1
        // bytes such as 0x85 would otherwise bring in.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) return false;
        const int b = unicode_to_cp866(u);
        if (b < 0x20) return false;
        cp866.push_back(char(b));
    }
    return true;
}

// `lacking` is added to and never reset here, so one counter can run over several texts; the
// caller sets its start.
std::string encode_text(std::string_view cp866, TextEncoding encoding, int& lacking) {
    std::string out;
    out.reserve(cp866.size() * 2);
    const bool german = german_text(cp866);
    for (char c : cp866) {
        const auto b = uint8_t(c);
        // Control bytes become "?" in every encoding, CP866 included, because this test comes
        // before the plain copy.
        if (b < 0x20 || b == 0x7F) {
            ++lacking;
            out.push_back('?');
            continue;
        }
        if (encoding == TextEncoding::Cp866) {
            out.push_back(c);
            continue;
        }
        // Byte 129 is ü (U+00FC) in a German text and Б (U+0411) in any other. The ü then becomes
        // 0xC3 0xBC in UTF-8 and 0xFC in Latin-1, but "?" in CP1251, which has no such letter.
        const char32_t u = german && german_letter(b) != 0 ? german_letter(b) : cp866_to_unicode(b);
        int e = 0;
        switch (encoding) {
            case TextEncoding::Utf8:
                append_utf8(out, u);
                continue;
            case TextEncoding::Cp1251:
                e = unicode_to_cp1251(u);
                break;
            case TextEncoding::Latin1:
                // Latin-1 bytes equal the first 256 code points, so no table is needed.
                e = u <= 0xFF ? int(u) : -1;
                break;
            // Not reached, since CP866 was copied above.
            case TextEncoding::Cp866:
                break;
        }
        if (e < 0) {
            ++lacking;
            out.push_back('?');
        } else {
            out.push_back(char(e));
        }
    }
    return out;
}

// Unlike encode_text this loses no byte to "?", and it reads CP866 bytes by the code page alone,
// so byte 129 is shown as Б even in a German text.
std::string utf8_for_message(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto b = uint8_t(c);
        char32_t u = b;
        if (encoding == TextEncoding::Cp1251)
            u = cp1251_to_unicode(b);
        else if (encoding == TextEncoding::Cp866 && b >= 0x20 && b != 0x7F)
            u = cp866_to_unicode(b);
        // The raw byte goes out here, for CP1251's 0x98 as for a zero byte, so the result need not
        // be valid UTF-8.
        if (u == 0)
            out.push_back(c);
        else
            append_utf8(out, u);
    }
    return out;
}

}  // namespace orbi
