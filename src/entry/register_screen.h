#pragma once
// Screen helpers shared by the two registers: the colours of the configuration
// and the status line on row 25.
#include <string>
#include <string_view>

#include "state/session.h"

namespace orbi::registers {

// The Enter sign: characters 17, 196, 217.
inline const std::string ENTER_SIGN = "\x11\xC4\xD9";

// Normal colours (entries 30 on 31), field colours (32 on 33), the emphasis
// colour (34 on the normal background) and the normal foreground alone (30).
void normal_colours(Session& s);
void field_colours(Session& s);
void emphasis(Session& s);
void normal_foreground(Session& s);

// Blanks from the cursor up to and including column `col` of its row.
void blanks_to(Session& s, int col);

// Writes text at the cursor, cut where the row ends, so that a long name on
// the status line never runs over into the start of the row again.
void print_on_row(Session& s, std::string_view text);

}  // namespace orbi::registers
