#pragma once
// The host's clock, as the program reads it.
#include <string>

namespace orbi {

// Today as "MM-DD-YYYY"; ORBIMETER_TODAY=DD.MM.YYYY in the environment replaces it.
std::string system_date();
// ORBIMETER_TODAY as "MM-DD-YYYY", or "" when it is unset or not DD.MM.YYYY.
std::string fixed_date();
// Seconds since midnight, local time.
double seconds_since_midnight();

}  // namespace orbi
