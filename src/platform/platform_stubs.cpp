// Placeholders until the platform services land; their owner deletes this file.
#include "platform/pager.h"

namespace orbi {

void show_text_file(Console&, DataDir&, std::string_view) {}

}  // namespace orbi
