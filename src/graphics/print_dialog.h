#pragma once
// The print question after a wheel on the screen, and the hardcopy of the
// Hercules page on the dot-matrix printer.
#include "platform/graphics/page.h"
#include "state/session.h"

namespace orbi {

// Asks on rows 2-4 of the page whether to print; on card 2 the page itself
// goes to the printer, on the other cards the user prints with the host's
// print-screen key meanwhile. Returns with the page still shown.
void print_dialog(Session& s, const GraphicsPage& page);

// Sends the Hercules page to the printer sink as bit-image stripes and leaves
// the menu notice of where it went. False, with a message, when the sink failed.
bool hercules_hardcopy(Session& s, const GraphicsPage& page, std::string& error);

}  // namespace orbi
