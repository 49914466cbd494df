/*
 * Answers one question for the program: which offset a zone's clocks have at a local time. The
 * local time is first turned into a moment, and the offset is then read at that moment. The answer
 * is a plain struct owned by the caller, so no C++ object has to cross the library's border.
 */
#include "atlas/zone_module.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <chrono>
#include <cstring>
#include <string>

extern "C" __attribute__((visibility("default"))) void orbimeter_zone_at(const char* name, std::int64_t year,
                                                                         int month, int day, int hour,
                                                                         int minute, int second,
                                                                         orbi::atlas::ZoneAnswer* answer) {
    *answer = orbi::atlas::ZoneAnswer();
    cctz::time_zone zone;
    // `found` is still 0 from the reset above.
    if (!cctz::load_time_zone(name, &zone)) return;
    answer->found = 1;
    // cctz carries fields that are out of range instead of refusing them: 30 February becomes a
    // day in March.
    const cctz::civil_second clock(year, month, day, hour, minute, second);
    const cctz::time_zone::civil_lookup civil = zone.lookup(clock);
    // `pre` reads the clock with the offset before a change, which for a repeated time is its
    // first occurrence.
    std::chrono::time_point<std::chrono::system_clock, cctz::seconds> moment = civil.pre;
    if (civil.kind == cctz::time_zone::civil_lookup::SKIPPED) {
        answer->gap = 1;
        // In a gap `pre` already lies past the change and would give the new offset, so the last
        // second before it is taken.
        moment = civil.trans - cctz::seconds(1);
    } else if (civil.kind == cctz::time_zone::civil_lookup::REPEATED) {
        answer->ambiguous = 1;
    }
    const cctz::time_zone::absolute_lookup absolute = zone.lookup(moment);
    answer->offset_seconds = absolute.offset;
    answer->dst = absolute.is_dst ? 1 : 0;
    // At most 15 characters are copied; the last byte stays zero from the reset and ends the text.
    std::strncpy(answer->abbrev, absolute.abbr ? absolute.abbr : "", sizeof(answer->abbrev) - 1);
    if (answer->gap || answer->ambiguous) {
        // `trans` is the first moment with the new clocks.
        const cctz::time_zone::absolute_lookup after = zone.lookup(civil.trans);
        answer->after_offset_seconds = after.offset;
        answer->after_dst = after.is_dst ? 1 : 0;
        std::strncpy(answer->after_abbrev, after.abbr ? after.abbr : "", sizeof(answer->after_abbrev) - 1);
    }
}
