#pragma once
// The keys the program gets, one table for every front end: the terminal
// decodes its escape sequences into these keys, the window its key events,
// the key scripts their names. A front end knows how its keyboard names a key;
// which bytes the program then sees is said here alone.
#include <optional>

#include "platform/console.h"

namespace orbi {

// The keys of the keyboard that are not characters.
enum class PadKey {
    ENTER,
    TAB,
    ESC,
    BACKSPACE,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    CTRL_HOME,
    CTRL_END,
    INSERT,
    DELETE,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

// The program's key for a pad key: a control byte, or NUL and the scan-code
// character for the extended keys.
Key pad_key(PadKey k);
// Function key F1-F10 (n 1-10).
Key function_key(int n);

// A typed character as the program's key: its CP866 byte, the CP437 byte for
// the German letters ü ä ö Ä Ö Ü ß that CP866 lacks; none for a character
// without a byte or a control character.
std::optional<Key> typed_key(char32_t code);

}  // namespace orbi
