#include "platform/keys.h"

#include "platform/cp866.h"

namespace orbi {

namespace {

Key scan(char c) { return Key{'\0', c}; }

}  // namespace

Key function_key(int n) { return scan(char(0x3A + n)); }  // F1-F10: scan codes 59-68

Key pad_key(PadKey k) {
    switch (k) {
        case PadKey::ENTER: return "\r";
        case PadKey::TAB: return "\t";
        case PadKey::ESC: return "\x1b";
        case PadKey::BACKSPACE: return "\b";
        case PadKey::UP: return KEY_UP;
        case PadKey::DOWN: return KEY_DOWN;
        case PadKey::LEFT: return KEY_LEFT;
        case PadKey::RIGHT: return KEY_RIGHT;
        case PadKey::HOME: return KEY_HOME;
        case PadKey::END: return KEY_END;
        case PadKey::PAGE_UP: return KEY_PGUP;
        case PadKey::PAGE_DOWN: return KEY_PGDN;
        case PadKey::CTRL_HOME: return KEY_CTRL_HOME;
        case PadKey::CTRL_END: return KEY_CTRL_END;
        case PadKey::INSERT: return scan('R');
        case PadKey::DELETE: return scan('S');
        default: return function_key(int(k) - int(PadKey::F1) + 1);
    }
}

std::optional<Key> typed_key(char32_t code) {
    int byte = code == 0xFFFD ? -1 : unicode_to_cp866(code);
    if (byte < 32) return std::nullopt;
    return Key(1, char(byte));
}

}  // namespace orbi
