#pragma once
// The built-in viewer for a text file of the data directory (the summer-time table).
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"

namespace orbi {

// Shows the CP866 text file `name` full screen (PgUp/PgDn/arrows, Esc or Enter
// to leave; a notice when the file is missing), then restores the screen exactly.
void show_text_file(Console& con, DataDir& dir, std::string_view name);

}  // namespace orbi
