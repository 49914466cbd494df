// The code page both ways: every byte's picture comes back as that byte, and
// the German letters of the CP437 texts take their CP437 bytes.
#include "platform/cp866.h"

#include <gtest/gtest.h>

namespace orbi {
namespace {

TEST(Cp866, EveryByteComesBackFromItsCodePoint) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(unicode_to_cp866(cp866_to_unicode(uint8_t(b))), b);
    }
    EXPECT_EQ(unicode_to_cp866(cp866_to_unicode(0)), ' ');  // byte 0 shows as a blank
}

TEST(Cp866, TextsBothWays) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Фамилия:", "\x94\xA0\xAC\xA8\xAB\xA8\xEF:"},
        {"│═─◄─┘", "\xB3\xCD\xC4\x11\xC4\xD9"},
        {"Länge", "L\x84nge"},  // CP437 ä; on the screen it reads as Cyrillic
        {"üäöÄÖÜß", "\x81\x84\x94\x8E\x99\x9A\xE1"},
        {"€", "?"},                                 // no byte for it
        {"a\tb\x7F\u00B0\u00A0", "a\tb?\xF8\xFF"},  // control codes stand for themselves, DEL has no byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(to_cp866(c.utf8), c.bytes);
    }
    EXPECT_EQ(to_utf8("\x94\xA0\xAC\xA8\xAB\xA8\xEF:"), "Фамилия:");
}

}  // namespace
}  // namespace orbi
