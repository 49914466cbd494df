#pragma once
// The crosses-and-temperaments page (task-menu "k") and the dynamic
// calculation page ("d") of shown_slot.
#include "state/session.h"

namespace orbi {

// The pages drawn on the console (no wait).
void draw_crosses_page(Session& s);
void draw_dynamic_page(Session& s);
// The commands: the page and a key.
void crosses_page(Session& s);
void dynamic_page(Session& s);

}  // namespace orbi
