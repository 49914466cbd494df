#pragma once
// Numbers as the screen and the printer write them, and texts read as numbers.
#include <span>
#include <string>
#include <string_view>

namespace orbi {

// The print form of a number without its trailing blank: a leading blank for a
// value that is not negative ("-" otherwise), the shortest decimal form with at
// most 16 significant digits (0.5 is " .5").
std::string to_text(double value);
// The same for a 32-bit value: at most 7 significant digits.
std::string to_text_single(float value);
// The print form with its trailing blank (what PRINT writes for a number).
std::string number_text(double value);
std::string number_text_single(float value);
// A two-digit field: the last two characters of to_text(value + 100).
std::string two_digits(double value);
// The values written through a number template, the template applied to each in turn.
std::string format_using(std::string_view tmpl, std::span<const double> values);
std::string format_using(std::string_view tmpl, double value);
// One value through a template whose first run of digit positions is widened
// as far as the value needs, so that a number too large for the printed form
// is written in full instead of with the overflow mark "%".
std::string format_fitting(std::string_view tmpl, double value);
// Blanks anywhere are ignored; an optional sign and a decimal number are read
// up to the first other character; otherwise 0 ("- 1.0000" gives -1).
double to_number(std::string_view text);
// The typed text a, completed by the last LEN(b) - LEN(a) characters of b.
std::string complete_text(std::string_view typed, std::string_view fallback);
// A value rounded to four decimals in 32-bit floats, as text without a leading blank.
std::string rounded_text(float value);

// Pieces of a text, fewer characters where it is shorter: the first n, n from
// position `from` (counted from 1; none when it lies beyond the end), the last n.
std::string text_head(std::string_view text, size_t n);
std::string text_mid(std::string_view text, size_t from, size_t n);
std::string text_tail(std::string_view text, size_t n);
// The text in at most n characters: a longer one keeps its two ends and "..."
// stands for its middle.
std::string text_without_middle(std::string_view text, size_t n);

}  // namespace orbi
