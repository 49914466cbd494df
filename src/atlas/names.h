#pragma once
// The names of the atlas as the search compares them: UTF-8, Latin and
// Cyrillic letters in lower case, "ё" as "е". Names in other scripts are not
// kept in the atlas.
#include <string>
#include <string_view>

namespace orbi::atlas {

// The longest name the atlas keeps, in bytes.
constexpr std::size_t MAX_NAME_BYTES = 64;

// `name` in the search's form; never longer than `name`.
std::string name_key(std::string_view name);

// Whether every letter of `name` is Latin or Cyrillic (digits, spaces and the
// usual punctuation of place names allowed), and it is valid UTF-8.
bool latin_or_cyrillic(std::string_view name);

// How well the screen's code page writes `name`: 0 in Latin letters (the
// German ones as the keyboard types them) or those of the Russian alphabet,
// 1 with other Cyrillic letters it has (є ї ў), 2 not at all.
int screen_fit(std::string_view name);

// The search's form of `name` written into `out` (MAX_NAME_BYTES at least); its length.
std::size_t name_key_into(std::string_view name, char* out);

}  // namespace orbi::atlas
