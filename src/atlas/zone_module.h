#pragma once
// The zone module (liborbimeter-zone.so): the clocks of a time zone from the
// system's time zone database, read by the cctz library, which only this
// module links. Called through this one C-style function.
#include <cstdint>

namespace orbi::atlas {

struct ZoneAnswer {
    int found = 0;           // 0: no zone of that name in the database
    int offset_seconds = 0;  // east of UT, summer time included
    int dst = 0;             // summer time (or any time the database marks as not standard)
    int gap = 0;             // the clock time was skipped; the offset before the change is given
    int ambiguous = 0;       // the clock time occurred twice; the first occurrence is given
    char abbrev[16] = {};
    // For a gap or an ambiguous time: the clocks after the change.
    int after_offset_seconds = 0;
    int after_dst = 0;
    char after_abbrev[16] = {};
};

}  // namespace orbi::atlas

extern "C" void orbimeter_zone_at(const char* zone, std::int64_t year, int month, int day, int hour,
                                  int minute, int second, orbi::atlas::ZoneAnswer* answer);
