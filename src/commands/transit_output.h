#pragma once
// The output of `orbimeter transits`: the calendar's events written as they
// come, in their order, so that no more than a block of text waits in memory.
#include <array>
#include <ostream>
#include <string>

#include "chart/transit_calendar.h"
#include "commands/ics_calendar.h"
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

// The events as an iCalendar file, one VEVENT each as it comes: the title as
// the viewer's line names the event, the note with its moment in the radix's
// zone and the orb window, and a UID made of the radix, the event and its day
// of universal time, so that a second export of the same calendar gives the
// same UIDs and a calendar program updates its events instead of doubling them.
class TransitIcsWriter {
public:
    // Given:    st      the radix's chart state (names, zone; slot 0)
    //           points  the radix points the calendar is of
    //           sky     transits or progressions
    //           stamp_jd  the moment the file is made, universal time
    TransitIcsWriter(std::ostream& out, const ChartState& st, const RadixPoints& points, CalendarSky sky,
                     double stamp_jd);
    void event(const CalendarEvent& e);
    void finish();
    int left_out() const { return ics_.left_out(); }

private:
    const ChartState& st_;
    CalendarSky sky_;
    std::string radix_tag_;
    IcsWriter ics_;
};

// `orbimeter transits --format ics`: the calendar of `r` over the radix of
// `st` (slot 0) written event by event; a note on `err` for the events the
// format cannot date.
void write_transits_ics(std::ostream& out, std::ostream& err, Ephemeris& eph, const ChartState& st,
                        const CalendarRequest& r, int threads);

// `orbimeter transits --format svg`: the picture of the calendar, with the
// sky's events of the period along the bottom when `with_sky`; with
// `pages` (--format pdf) the same picture on A4 pages as a PDF document.
// False with a message when the pages cannot be drawn.
bool write_transits_picture(std::ostream& out, Ephemeris& eph, const ChartState& st, const CalendarRequest& r,
                            int threads, bool with_sky, bool pages, std::string& error);

// The part of a UID that names the radix: a digest of its points to the
// millionth of a degree, the same for the same chart on every run.
std::string radix_tag(const RadixPoints& points);

}  // namespace orbi
