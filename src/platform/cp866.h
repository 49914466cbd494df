#pragma once
// The screen's code page. Every text inside the program (screen cells, state,
// data files, printer streams) is a string of CP866 bytes; program literals are
// written in UTF-8 and turned into those bytes with the _cp suffix.
#include <cstdint>
#include <string>
#include <string_view>

namespace orbi {

// Unicode code point shown for a CP866 byte (bytes below 32 show their PC glyphs).
char32_t cp866_to_unicode(uint8_t byte);

// CP866 byte for a code point; the German letters ü ä ö Ä Ö Ü ß, which CP866
// lacks, become their CP437 bytes. Returns -1 for a code point with no byte.
int unicode_to_cp866(char32_t code);

// Whole texts: UTF-8 to CP866 bytes ('?' for what has no byte) and back.
std::string to_cp866(std::string_view utf8);
std::string to_utf8(std::string_view cp866);

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns 0xFFFD on a bad byte.
char32_t next_code_point(std::string_view text, size_t& pos);

inline std::string operator""_cp(const char* text, size_t length) {
    return to_cp866(std::string_view(text, length));
}

}  // namespace orbi
