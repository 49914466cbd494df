#include "ephemeris/ephemeris.h"

#include "ephemeris/classic_ephemeris.h"
#include "ephemeris/precise_ephemeris.h"
#include "platform/cp866.h"
#include "platform/environment.h"

namespace orbi {

std::optional<EphemerisKind> ephemeris_kind_of(std::string_view name) {
    if (name == "classic") return EphemerisKind::Classic;
    if (name == "precise") return EphemerisKind::Precise;
    return std::nullopt;
}

const char* ephemeris_kind_name(EphemerisKind kind) {
    return kind == EphemerisKind::Precise ? "precise" : "classic";
}

EphemerisChoice choose_ephemeris(const std::optional<std::string>& option) {
    EphemerisChoice c;
    std::string where = "--ephemeris", text;
    if (option) {
        text = *option;
    } else {
        where = "ORBIMETER_EPHEMERIS";
        text = environment_value(where.c_str()).value_or("");
        // An empty variable is as good as none.
        if (text.empty()) return c;
    }
    const std::optional<EphemerisKind> kind = ephemeris_kind_of(text);
    if (!kind) {
        c.error = where + ": \"" + text + "\" is not classic or precise";
        return c;
    }
    c.kind = *kind;
    c.named = true;
    return c;
}

Ephemeris& ephemeris_of(EphemerisKind kind) {
    // Made on first use, so a run of the classic theory never opens the library's files.
    if (kind == EphemerisKind::Precise) {
        static thread_local PreciseEphemeris precise(PRECISE_FILES_DIR);
        return precise;
    }
    static thread_local ClassicEphemeris classic;
    return classic;
}

std::string source_text(const Ephemeris& e) {
    switch (e.source()) {
        case EphemerisSource::Theory: return "classic theory";
        case EphemerisSource::Files: return "files " + e.files_dir();
        case EphemerisSource::BuiltIn: return "built-in analytical ephemeris";
        case EphemerisSource::OutOfRange: return "outside the precise ephemeris";
    }
    return "";
}

std::string screen_mark(EphemerisKind kind) {
    if (kind == EphemerisKind::Classic) return "";
    switch (ephemeris_of(kind).source()) {
        case EphemerisSource::BuiltIn: return "Эфемериды: точные, аналит."_cp;
        case EphemerisSource::OutOfRange: return "Дата вне точных эфемерид!"_cp;
        default: return "Эфемериды: точные"_cp;
    }
}

}  // namespace orbi
