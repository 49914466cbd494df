#pragma once
// The encodings of exchanged text files (UTF-8, CP1251, CP866, Latin-1) and
// the register's own CP866 bytes.
#include <optional>
#include <string>
#include <string_view>

namespace orbi {

enum class TextEncoding { Utf8, Cp1251, Cp866, Latin1 };

// "utf-8", "cp1251", "cp866" or "latin1" (nullopt for any other name).
std::optional<TextEncoding> text_encoding_of(std::string_view name);

// A text of the encoding as CP866 bytes. False when a character has no byte
// in CP866 or is a control character, or when the text is not valid UTF-8.
// The German letters ü ä ö Ä Ö Ü ß become the bytes a German keyboard types.
bool decode_text(std::string_view text, TextEncoding encoding, std::string& cp866);

// CP866 bytes in the encoding; `lacking` counts the characters the encoding
// cannot hold, written as "?". In a text of Latin letters the bytes a German
// keyboard types for ü ä ö Ä Ö Ü ß are those letters (elsewhere they are the
// Cyrillic letters of the code page).
std::string encode_text(std::string_view cp866, TextEncoding encoding, int& lacking);

// A text of the encoding as UTF-8 for a message: a byte that is no character
// of the encoding (a control byte, a broken UTF-8 sequence) stays as it is,
// for quoted_data to show as an escape.
std::string utf8_for_message(std::string_view text, TextEncoding encoding);

}  // namespace orbi
