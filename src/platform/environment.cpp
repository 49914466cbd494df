/*
 * Turns getenv's borrowed pointer into an optional owned string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace orbi {

std::optional<std::string> environment_value(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    // A variable set to nothing yields an empty string.
    return std::string(v);
}

}  // namespace orbi
