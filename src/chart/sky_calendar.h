#pragma once
// The sky's own calendar, not tied to a radix: the moments the Sun to Pluto
// (and the Moon, when asked) enter a sign, the stations of Mercury to Pluto,
// the Moon's four phases, the eclipses of the Sun and the Moon, and, when
// asked, the exact aspects of Mars to Pluto among themselves. Each moment is
// found by root finding between samples of the body's curve; the events are
// handed on in the order of time, a stretch of the period at a time, so that
// the whole period is never held.
#include <array>
#include <functional>
#include <string>

#include "ephemeris/ephemeris.h"
#include "state/chart_state.h"

namespace orbi {

enum class SkyEventType { Ingress, Station, Phase, Eclipse, Aspect };

// The phases of the Moon: elongation 0, 90, 180 and 270 degrees.
enum class MoonPhase { New, FirstQuarter, Full, LastQuarter };

// The class of an eclipse at its greatest.
enum class EclipseClass { Total, Annular, Hybrid, Partial, Penumbral };

struct SkyEvent {
    SkyEventType type = SkyEventType::Ingress;
    double jd = 0;            // universal time
    int body = 0;             // 0-9; for an eclipse 0 the Sun, 1 the Moon
    int other = 0;            // aspect: the second body, after `body`
    int sign = 0;             // ingress: the sign entered, 1 (Aries) to 12
    bool retro = false;       // ingress: entered moving backwards
    int pass = 1;             // ingress, aspect: 1, 2, 3 for the crossings of one retrograde loop
    bool retrograde = false;  // station: turning retrograde (false: turning direct)
    MoonPhase phase = MoonPhase::New;
    double lon = 0;  // phase: the Moon's longitude; station: the body's; degrees
    int kind = 0;    // aspect: 1-7
    EclipseClass eclipse = EclipseClass::Partial;
};

struct SkyRequest {
    double from_jd = 0, to_jd = 0;  // universal time; events with from_jd <= jd < to_jd
    bool moon = false;              // the Moon's ingresses as well
    std::array<bool, 8> aspects{};  // kinds 1-7 of the aspects among Mars-Pluto; none: no aspects
};

// Receives each event, in the order of time (then type, body).
using SkySink = std::function<void(const SkyEvent&)>;

// The calendar with the run's ephemeris. Eclipses come from the precise
// library's own eclipse search: the classic theory has none.
void sky_calendar(Ephemeris& eph, const SkyRequest& r, const SkySink& sink);

// Whether the run's ephemeris gives eclipses.
bool sky_has_eclipses(EphemerisKind kind);
// What a list or a picture of the sky says, CP866, where the ephemeris gives none.
std::string sky_eclipse_note();

// The JSON's words: "new", "first_quarter", "full", "last_quarter"; "total",
// "annular", "hybrid", "partial", "penumbral".
const char* phase_key(MoonPhase p);
const char* eclipse_key(EclipseClass c);

// The event as the viewer's line names it, without the moment, CP866:
// "Солнце  вход в Овн", "Меркур. стоит R", "Полнолуние 23°57' Дев",
// "Затмение Луны полное", "Юпитер  Ква Сатурн".
std::string sky_summary(const ChartState& st, const SkyEvent& e);

// The whole viewer line, CP866: date and time in the zone, then the summary.
std::string sky_line(const ChartState& st, const SkyEvent& e, double zone_hms);

}  // namespace orbi
