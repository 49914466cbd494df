/*
 * Turns the text of the option or of the environment variable into an ephemeris kind, with the
 * option taking precedence and the classic kind as the default.
 */
#include "state/ephemeris_kind.h"

#include "platform/environment.h"
#include "platform/quoted_text.h"

namespace orbi {

std::optional<EphemerisKind> ephemeris_kind_of(std::string_view name) {
    if (name == "classic") return EphemerisKind::Classic;
    if (name == "precise") return EphemerisKind::Precise;
    return std::nullopt;
}

const char* ephemeris_kind_name(EphemerisKind kind) {
    return kind == EphemerisKind::Precise ? "precise" : "classic";
}

EphemerisChoice choose_ephemeris(const std::optional<std::string>& option, std::string_view option_name) {
    EphemerisChoice c;
    std::string where(option_name), text;
    if (option) {
        text = *option;
    } else {
        where = "ORBIMETER_EPHEMERIS";
        text = environment_value(where.c_str()).value_or("");
        // An empty variable is as good as none.
        if (text.empty()) return c;
    }
    // Option and variable meet the same check, so an option given but empty is an error, while an
    // empty variable has already returned the default.
    const std::optional<EphemerisKind> kind = ephemeris_kind_of(text);
    if (!kind) {
        c.error = where + ": " + quoted_data(text) + " is not classic or precise";
        return c;
    }
    c.kind = *kind;
    c.named = true;
    return c;
}

}  // namespace orbi
