#pragma once
// The process environment, read in one place.
#include <optional>
#include <string>

namespace orbi {

// Given:    name  an environment variable
// Returns:  its value, or nothing when it is not set
std::optional<std::string> environment_value(const char* name);

}  // namespace orbi
