// Placeholders until the platform services land; their owner deletes this file.
#include "platform/clock.h"
#include "platform/pager.h"

namespace orbi {

std::string system_date() { return "01-01-2000"; }
double seconds_since_midnight() { return 0; }
void show_text_file(Console&, DataDir&, std::string_view) {}

}  // namespace orbi
