#pragma once
// The title frame every full-screen dialog starts with, and the Enter sign of
// the key hints.
#include <string>

#include "state/session.h"

namespace orbi {

// The Enter sign: characters 17, 196, 217.
inline const std::string ENTER_SIGN = "\x11\xC4\xD9";

// Clears the screen and draws the title frame with the version text.
void show_banner(Session& s);

}  // namespace orbi
