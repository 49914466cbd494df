#pragma once
// The time zone in force at a local clock time, from the system's time zone
// database (through the zone module), and its entry in the form's terms:
// UT = clock + zone - 1 h when summer time is "j".
#include <cstdint>
#include <string>
#include <string_view>

#include "atlas/atlas_file.h"

namespace orbi::atlas {

constexpr const char* ZONE_MODULE = "liborbimeter-zone.so";

struct ClockTime {
    std::int64_t year = 2000;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct ZoneAt {
    std::string tz;
    int offset_seconds = 0;  // east of UT, summer time included
    bool dst = false, gap = false, ambiguous = false;
    bool lmt = false;  // the local mean time before the zone's first standard time
    std::string abbrev;
    // For a gap or an ambiguous time: the clocks after the change.
    int after_offset_seconds = 0;
    bool after_dst = false;
    std::string after_abbrev;
};

// A gap's or an ambiguous time's zone with the clocks after the change.
ZoneAt after_change(const ZoneAt& zone);

// Whether `name` has the form of a zone name of the database ("Europe/Berlin",
// "Etc/GMT+3"): no path of its own, no "..".
bool plausible_zone_name(std::string_view name);

// The zone `tz` at the local clock time. False with a message naming the zone
// when the database has no such zone, or when the zone module is missing.
bool zone_at(std::string_view tz, const ClockTime& clock, ZoneAt& zone, std::string& error);

// The zone of `place` at its local clock time; before the zone's first
// standard time the place's own local mean time, from its longitude (15° an hour).
bool place_zone_at(const Place& place, const ClockTime& clock, ZoneAt& zone, std::string& error);

// The form's zone as the JSON gives it: "-02.0000" (west positive, hh.mmss).
std::string form_zone_text(const ZoneAt& zone);
// The form's zone field: "-02:00:00".
std::string form_zone_field(const ZoneAt& zone);
// The form's summer time field: "j" or "n".
inline const char* form_summer(const ZoneAt& zone) { return zone.dst ? "j" : "n"; }
// The zone's offset from UT in hours, as the JSON gives it (summer time included).
inline double utc_offset_hours(const ZoneAt& zone) { return zone.offset_seconds / 3600.0; }

// The form's d.mmss of a latitude ("+55.4508") and a longitude, east negative ("-037.3656").
std::string form_latitude(double lat);
std::string form_longitude(double lon);

}  // namespace orbi::atlas
