#pragma once
// Screen helpers shared by the two registers for the status line on row 25.
#include <string_view>

#include "state/session.h"

namespace orbi::registers {

// Blanks from the cursor up to and including column `col` of its row.
void blanks_to(Session& s, int col);

// Writes text at the cursor, cut where the row ends, so that a long name on
// the status line never runs over into the start of the row again.
void print_on_row(Session& s, std::string_view text);

}  // namespace orbi::registers
