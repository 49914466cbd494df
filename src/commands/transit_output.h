#pragma once
// The output of `orbimeter transits`: the calendar's events written as they
// come, in their order, so that no more than a block of text waits in memory.
#include <array>
#include <ostream>
#include <string>

#include "chart/transit_calendar.h"
#include "platform/json_writer.h"

namespace orbi {

// The JSON array of the events, indented by two, in the bytes the whole
// array would have were it built first and then written.
class TransitJsonWriter {
public:
    // Given:    abbrev    the abbreviations of the kinds 1-7, UTF-8
    //           zone_hms  the data set's zone, for the dates and times
    TransitJsonWriter(std::ostream& out, const std::array<std::string, 7>& abbrev, double zone_hms);
    void event(const CalendarEvent& e);
    // The array's end; nothing is written after it.
    void finish();

private:
    void flush_if_full();

    std::ostream& out_;
    std::array<std::string, 7> abbrev_;
    double zone_hms_;
    std::string text_;
    JsonWriter json_;
};

}  // namespace orbi
