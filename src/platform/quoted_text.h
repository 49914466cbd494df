#pragma once
// Data quoted in a message (a field of an imported file, an option's value):
// shown so that nothing in it can act on the terminal the message reaches.
#include <string>
#include <string_view>

namespace orbi {

// The UTF-8 text in double quotes, each character that would act on a
// terminal written as an escape: control characters (U+0000-U+001F, DEL) and
// the C1 controls U+0080-U+009F as "\x1b", "\x9b"; a byte that is not part of
// a valid UTF-8 character as "\xNN" of the byte; a backslash and a double
// quote as "\\" and "\"". Letters of any script stand as they are. Text of a
// single-byte encoding is converted to UTF-8 first (its bytes 0x80-0x9f are
// letters in CP866 and CP1251, C1 controls only in Latin-1).
std::string quoted_data(std::string_view utf8);

// The same escapes without the quotes, for a name standing in a message as
// it is (a file's name): a name of letters reads as typed, a backslash and a
// double quote stand as they are.
std::string escaped_text(std::string_view utf8);

}  // namespace orbi
