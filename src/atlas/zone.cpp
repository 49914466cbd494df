/*
 * Finds the clocks in force for a zone name or a place through the zone module, and writes zones
 * and coordinates as the form's text. ZoneAt counts seconds east of UT as positive while the form
 * counts west, so the sign is turned only when text is made. place_zone_at builds on zone_at and
 * puts the place's own mean time in where the zone still runs on local mean time.
 */
#include "atlas/zone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "atlas/zone_module.h"
#include "platform/modules.h"
#include "platform/quoted_text.h"

namespace orbi::atlas {

namespace {

// Degrees, minutes and seconds of an angle's size, rounded to the second.
void whole_seconds(double value, int& d, int& m, int& s) {
    // Rounding the total before splitting it carries correctly: 12.99999 degrees is 46800 seconds,
    // thus 13 0 0 and never 60 seconds.
    long total = std::lround(std::fabs(value) * 3600.0);
    d = static_cast<int>(total / 3600);
    m = static_cast<int>(total / 60 % 60);
    s = static_cast<int>(total % 60);
}

// The form's zone in seconds: west of UT positive, summer time taken out.
int form_zone_seconds(const ZoneAt& zone) { return -(zone.offset_seconds - (zone.dst ? 3600 : 0)); }

std::string zone_text(const ZoneAt& zone, const char* form) {
    // An offset of 7200 with summer time gives -(7200 - 3600) = -3600, written "-01.0000"; the
    // summer hour goes into a field of its own.
    const int seconds = form_zone_seconds(zone);
    // The sign is written apart from the size, or -1800 would lose it with its zero hours:
    // "-00.3000".
    const int size = std::abs(seconds);
    char text[32];
    std::snprintf(text, sizeof text, form, seconds < 0 ? '-' : '+', size / 3600, size / 60 % 60, size % 60);
    return text;
}

}  // namespace

bool plausible_zone_name(std::string_view name) {
    // Only the form is judged; whether such a zone exists is known after the lookup.
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok) return false;
    }
    return true;
}

bool zone_at(std::string_view tz, const ClockTime& clock, ZoneAt& zone, std::string& error) {
    // Cleared first, so each false return leaves the defaults. `tz` must not point into this
    // `zone`, as it is read after the clearing.
    zone = ZoneAt();
    const std::string name(tz);
    if (!plausible_zone_name(name)) {
        error = "unknown time zone " + quoted_data(name);
        return false;
    }
    // The type comes from the module's header, so the pointer follows any change of the
    // declaration there.
    auto at = reinterpret_cast<decltype(&orbimeter_zone_at)>(
        module_function(ZONE_MODULE, "orbimeter_zone_at", error));
    if (!at) return false;
    ZoneAnswer answer;
    at(name.c_str(), clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second, &answer);
    if (!answer.found) {
        error = "unknown time zone " + quoted_data(name);
        return false;
    }
    zone.tz = name;
    zone.offset_seconds = answer.offset_seconds;
    zone.dst = answer.dst != 0;
    zone.gap = answer.gap != 0;
    zone.ambiguous = answer.ambiguous != 0;
    zone.abbrev = answer.abbrev;
    zone.after_offset_seconds = answer.after_offset_seconds;
    zone.after_dst = answer.after_dst != 0;
    zone.after_abbrev = answer.after_abbrev;
    // The database begins each zone with the mean time of its main city.
    zone.lmt = zone.abbrev == "LMT";
    return true;
}

bool place_zone_at(const Place& place, const ClockTime& clock, ZoneAt& zone, std::string& error) {
    if (!zone_at(place.zone, clock, zone, error)) return false;
    if (zone.lmt) {
        // 360 degrees in 86400 seconds make 240 seconds a degree: 13.41 east gives 3218.
        zone.offset_seconds = static_cast<int>(std::lround(place.lon * 240.0));
        // Mean time by longitude has no clock changes, and with the flags cleared after_change
        // returns the zone as it is.
        zone.dst = zone.gap = zone.ambiguous = false;
    }
    return true;
}

ZoneAt after_change(const ZoneAt& zone) {
    ZoneAt after = zone;
    // Without a change the after fields hold no answer, and copying them would replace a good
    // offset.
    if (!zone.gap && !zone.ambiguous) return after;
    after.offset_seconds = zone.after_offset_seconds;
    after.dst = zone.after_dst;
    after.abbrev = zone.after_abbrev;
    return after;
}

std::string form_zone_text(const ZoneAt& zone) { return zone_text(zone, "%c%02d.%02d%02d"); }
std::string form_zone_field(const ZoneAt& zone) { return zone_text(zone, "%c%02d:%02d:%02d"); }

std::string form_latitude(double lat) {
    int d, m, s;
    whole_seconds(lat, d, m, s);
    char text[32];
    // The sign comes from the unrounded value, so a tiny southern latitude gives "-00.0000".
    std::snprintf(text, sizeof text, "%c%02d.%02d%02d", lat < 0 ? '-' : '+', d, m, s);
    return text;
}

std::string form_longitude(double lon) {
    int d, m, s;
    whole_seconds(lon, d, m, s);
    char text[32];
    // East takes the minus: 37.61556 becomes "-037.3656".
    std::snprintf(text, sizeof text, "%c%03d.%02d%02d", lon > 0 ? '-' : '+', d, m, s);
    return text;
}

}  // namespace orbi::atlas
