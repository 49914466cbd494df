#pragma once
// Which ephemeris a run uses. The chart state holds it; only src/ephemeris/
// knows what each kind computes.
#include <optional>
#include <string>
#include <string_view>

namespace orbi {

enum class EphemerisKind { Classic, Precise };

// Given:    name  "classic" or "precise" (as typed on the command line or in
//                 ORBIMETER_EPHEMERIS)
// Returns:  the kind, or nothing for any other text
std::optional<EphemerisKind> ephemeris_kind_of(std::string_view name);

// Returns:  "classic" or "precise"
const char* ephemeris_kind_name(EphemerisKind kind);

// The run's choice: the command line's --ephemeris when it was given, else
// ORBIMETER_EPHEMERIS from the environment, else the classic theory.
struct EphemerisChoice {
    EphemerisKind kind = EphemerisKind::Classic;
    bool named = false;  // the option or the environment named a kind
    std::string error;   // not empty: the text named no kind (the message says where)
};

// Given:    option  the value of --ephemeris, if it was given
//           option_name  what the message calls the option
EphemerisChoice choose_ephemeris(const std::optional<std::string>& option,
                                 std::string_view option_name = "--ephemeris");

}  // namespace orbi
