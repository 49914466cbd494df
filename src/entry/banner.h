#pragma once
// The title frame every full-screen dialog starts with.
#include "state/session.h"

namespace orbi {

// Clears the screen and draws the title frame with the version text.
void show_banner(Session& s);

}  // namespace orbi
