#pragma once
// The aspect page (task-menu "a"): the aspects of the last chart operation as
// a list in three columns, with the strength legend.
#include "state/session.h"

namespace orbi {

// The page drawn on the console (no wait).
void draw_aspect_page(Session& s);
// The command "a": the page and a key.
void aspect_page(Session& s);

}  // namespace orbi
