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
// lacks, become their CP437 bytes (a key typed on a German keyboard keeps
// them). Returns -1 for a code point with no byte. Program texts spell those
// letters ae, oe, ue, ss, as the screen has no glyph for them; the plot files
// will take theirs from the plotter's own character set.
int unicode_to_cp866(char32_t code);

// The Cyrillic letters of the code page: А-Я 128-159, а-п 160-175, р-я
// 224-239, Ё 240, ё 241. The CP437 bytes of the German letters typed on a
// German keyboard (ü ä ö Ä Ö Ü ß: 129 132 148 142 153 154 225) are among them
// and read as Б Д Ф О Щ Ъ с.
bool is_cyrillic_letter(uint8_t byte);
// Capital and small letter of a byte, Latin and Cyrillic; other bytes as they are.
uint8_t upper_letter(uint8_t byte);
uint8_t lower_letter(uint8_t byte);
// A text with every letter small, for comparisons without case.
std::string fold_case(std::string_view cp866);

// A text from data as a printer stream or a plot label may carry it: the
// control bytes (below 32, and 127) become blanks, so that a name cannot end
// a label or send the device a command of its own.
std::string printable_text(std::string_view cp866);

// Whole texts: UTF-8 to CP866 bytes ('?' for what has no byte) and back.
std::string to_cp866(std::string_view utf8);
std::string to_utf8(std::string_view cp866);

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns 0xFFFD on a bad byte.
char32_t next_code_point(std::string_view text, size_t& pos);

inline std::string operator""_cp(const char* text, size_t length) {
    return to_cp866(std::string_view(text, length));
}

}  // namespace orbi
