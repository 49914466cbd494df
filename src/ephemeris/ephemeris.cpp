#include "ephemeris/ephemeris.h"

#include "ephemeris/classic_ephemeris.h"
#include "ephemeris/precise_ephemeris.h"
#include "platform/cp866.h"

namespace orbi {

// The object belongs to the calling thread and ends with it, so the reference must not be kept for
// another thread.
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
        case EphemerisSource::Theory:
        case EphemerisSource::TheoryOutsideYears:
            return "classic theory";
        case EphemerisSource::Files:
            return "files " + e.files_dir();
        case EphemerisSource::BuiltIn:
            return "built-in analytical ephemeris";
        case EphemerisSource::OutOfRange:
            return "outside the precise ephemeris";
    }
    return "";
}

bool within_classic_years_ut(double jd_ut) {
    return jd_ut >= astro::day_number(1, 1, CLASSIC_FIRST_YEAR) &&
           jd_ut < astro::day_number(1, 1, CLASSIC_LAST_YEAR + 1);
}

bool within_classic_years(double t) {
    // Back to universal time with the theory's own Delta T, taken at the
    // moment itself: it changes by far less than a second over its own size.
    const double jd_ut = astro::JD_1900 + t * astro::DAYS_PER_CENTURY - astro::delta_t(t) / 86400;
    return within_classic_years_ut(jd_ut);
}

std::string classic_years_text() {
    return std::to_string(CLASSIC_FIRST_YEAR) + "-" + std::to_string(CLASSIC_LAST_YEAR);
}

std::string classic_years_mark() { return "Классич. эф. вне "_cp + classic_years_text(); }

namespace {

bool classic_outside_years(EphemerisKind kind) {
    return kind == EphemerisKind::Classic &&
           ephemeris_of(kind).source() == EphemerisSource::TheoryOutsideYears;
}

}  // namespace

std::string screen_mark_left(EphemerisKind kind) {
    return classic_outside_years(kind) ? classic_years_mark() + "," : "";
}

std::string screen_mark(EphemerisKind kind) {
    if (kind == EphemerisKind::Classic)
        return classic_outside_years(kind) ? "точнее: --ephemeris precise"_cp : "";
    switch (ephemeris_of(kind).source()) {
        case EphemerisSource::BuiltIn:
            return "Эфемериды: точные, аналит."_cp;
        case EphemerisSource::OutOfRange:
            return "Дата вне точных эфемерид!"_cp;
        default:
            return "Эфемериды: точные"_cp;
    }
}

}  // namespace orbi
