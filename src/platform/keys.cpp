#include "platform/keys.h"

#include "platform/cp866.h"

namespace orbi {

namespace {

// The extended keys: NUL and the scan-code character. Built here, not taken
// from the console's constants, so the table may be used while other files'
// constants are still being made at start-up.
Key scan(char c) { return Key{'\0', c}; }

}  // namespace

Key function_key(int n) { return scan(char(0x3A + n)); }  // F1-F10: scan codes 59-68

Key pad_key(PadKey k) {
    switch (k) {
        case PadKey::ENTER:
            return "\r";
        case PadKey::TAB:
            return "\t";
        case PadKey::ESC:
            return "\x1b";
        case PadKey::BACKSPACE:
            return "\b";
        case PadKey::UP:
            return scan('H');
        case PadKey::DOWN:
            return scan('P');
        case PadKey::LEFT:
            return scan('K');
        case PadKey::RIGHT:
            return scan('M');
        case PadKey::HOME:
            return scan('G');
        case PadKey::END:
            return scan('O');
        case PadKey::PAGE_UP:
            return scan('I');
        case PadKey::PAGE_DOWN:
            return scan('Q');
        case PadKey::CTRL_HOME:
            return scan('w');
        case PadKey::CTRL_END:
            return scan('u');
        case PadKey::INSERT:
            return scan('R');
        case PadKey::DELETE:
            return scan('S');
        default:
            return function_key(int(k) - int(PadKey::F1) + 1);
    }
}

std::optional<Key> typed_key(char32_t code) {
    int byte = code == 0xFFFD ? -1 : unicode_to_cp866(code);
    if (byte < 32) return std::nullopt;
    return Key(1, char(byte));
}

}  // namespace orbi
