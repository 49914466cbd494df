#pragma once
// The built-in viewer for a text file of the data directory (the summer-time table).
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"

namespace orbi {

// Shows the CP866 text file `name` full screen (PgUp/PgDn/arrows, Esc or Enter
// to leave; a notice when the file is missing), then restores the screen exactly.
void show_text_file(Console& con, DataDir& dir, std::string_view name);

// The part of the screen the viewer scrolls its lines in; what lies outside
// it stays as the caller drew it (row 25 holds the key hints).
struct TextWindow {
    int top = 1, bottom = ROWS - 1;  // rows
    int left = 1, width = COLS;      // columns
};

// Shows CP866 lines in `window` with the same keys as the file viewer
// (`name` in the hints), then restores the screen exactly.
void show_text_lines(Console& con, const std::vector<std::string>& lines, std::string_view name,
                     const TextWindow& window);

}  // namespace orbi
