#pragma once
// The aspect page (task-menu "a"): the aspects of the last chart operation as
// a list in three columns, with the strength legend.
#include "state/session.h"

namespace orbi {

// The strength number shown for an aspect class: 2 -> 1, 3 and 4 -> 2,
// 5 -> 3, 6 -> 4, 7 -> 5 (0 for no aspect).
int strength_number(int aspect_class);

// The page drawn on the console (no wait).
void draw_aspect_page(Session& s);
// The command "a": the page and a key.
void aspect_page(Session& s);

}  // namespace orbi
