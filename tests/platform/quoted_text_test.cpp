// Data quoted in messages: every control character and C1 control as an
// escape, broken UTF-8 bytes as escapes, letters of any script as they are.
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

namespace orbi {
namespace {

TEST(QuotedData, ControlsAreEscapesAndLettersStand) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"3.7.1988", "\"3.7.1988\""},
        {"Иванова Анна", "\"Иванова Анна\""},  // D0 90-9F are continuation bytes here, not C1
        {"Müller, 日本, €", "\"Müller, 日本, €\""},
        {"\x1b]0;title\x07\x1b[2J", "\"\\x1b]0;title\\x07\\x1b[2J\""},
        {"a\tb\nc\rd\x7f", "\"a\\x09b\\x0ac\\x0dd\\x7f\""},
        {"\xc2\x9b"
         "2J \xc2\x85",
         "\"\\x9b2J \\x85\""},           // C1 controls as characters
        {"\xc2\xa0x", "\"\xc2\xa0x\""},  // U+00A0 is no control
        {"\x9b"
         "2J \xd0",
         "\"\\x9b2J \\xd0\""},                                                 // bytes of no character
        {"\xe0\x80\x9b \xed\xa0\x80", "\"\\xe0\\x80\\x9b \\xed\\xa0\\x80\""},  // overlong, surrogate
        {"a\\x1b\"", "\"a\\\\x1b\\\"\""},
        {std::string("\0z", 2), "\"\\x00z\""},
    };
    for (const Case& c : cases) {
        const std::string q = quoted_data(c.text);
        EXPECT_EQ(q, c.want) << c.text;
        for (size_t i = 0; i + 1 < q.size(); ++i) {
            const auto b = static_cast<unsigned char>(q[i]);
            EXPECT_FALSE(b < 0x20 || b == 0x7f) << c.text;
            EXPECT_FALSE(b == 0xc2 && static_cast<unsigned char>(q[i + 1]) < 0xa0) << c.text;
        }
    }
}

// A name shown as it is: the same escapes without the quotes, its backslash
// and double quote untouched, so that a plain name reads as typed.
TEST(EscapedText, NamesKeepTheirLettersAndLoseTheirControls) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"/home/anna/PERSON.TXT", "/home/anna/PERSON.TXT"},
        {"Данные/ORT.TXT", "Данные/ORT.TXT"},
        {"a\x1b]0;t\x07\x1b[2J", "a\\x1b]0;t\\x07\\x1b[2J"},
        {"C:\\dir \"x\"", "C:\\dir \"x\""},
        {"\xc2\x9b"
         "2J \x9b",
         "\\x9b2J \\x9b"},
    };
    for (const Case& c : cases) EXPECT_EQ(escaped_text(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace orbi
