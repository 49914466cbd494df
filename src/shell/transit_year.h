#pragma once
// Operation 22: the transit calendar of a year from the reference date, in
// the text viewer under the chart heading, then on paper when asked, with
// the progressions of that year after it when asked.
#include <string>
#include <vector>

#include "chart/sky_calendar.h"
#include "chart/transit_calendar.h"
#include "state/session.h"

namespace orbi {

// The widths of a list's date columns: its widest date, so that a date
// before the era (one character more for the sign) keeps the columns of
// the others; 10 and 8 characters otherwise.
struct CalendarColumns {
    size_t date = 10;     // "DD.MM.YYYY"
    size_t orb_date = 8;  // "dd.mm.yy"
};
CalendarColumns calendar_columns(const ChartState& st, const std::vector<CalendarEvent>& events);

// What operation 22 lists, as asked after the reference data: the
// transits ("t"), the sky's own events ("s"), or both by moment ("b").
enum class YearContents { Transits, Sky, Both };

// One line of the calendar, CP866: date and time in the radix's zone, the
// moving body, the aspect, the radix point, R, the pass (two columns),
// the dates the orb is entered and left, and "стац." for a station.
std::string calendar_line(const ChartState& st, const CalendarEvent& e, const CalendarColumns& columns = {});

// The lines of a list in the columns of its widest dates; "Нет событий."
// for none.
std::vector<std::string> calendar_lines(const ChartState& st, const std::vector<CalendarEvent>& events);

// The lines of a list of transits and the sky's events, interleaved by
// moment, in the columns of its widest dates: a sky event's date and time,
// then its summary from the column of the moving body; "Нет событий." for none.
std::vector<std::string> year_lines(const ChartState& st, const std::vector<CalendarEvent>& events,
                                    const std::vector<SkyEvent>& sky);

// The calendar of the radix (slot 0, data set 0) over [from_jd, to_jd):
// transits of the Sun, Mercury to Pluto and the node, all seven kinds; or
// the progressions of that stretch.
std::vector<CalendarEvent> year_calendar(ChartState& st, double from_jd, double to_jd, CalendarSky sky);

// The start of the operation's year, universal time: 0 h of the reference
// date (data set 2) on the radix's clock (its zone), as `orbimeter
// transits --from` takes that day.
double year_start(const ChartState& st);

// 0 h of the birth day (data set 0) on the radix's clock, universal time:
// the first day progressions may begin on.
double birth_day_start(const ChartState& st);

// The end of the operation's year, universal time: 0 h of the reference date
// (data set 2) one year on, on the radix's clock (its zone), the first moment
// left out.
double year_end(const ChartState& st);

// The operation: reference data (data set 2) as for the transit chart, its
// moment the start of a year; "Транзиты, небо или оба? (t/s/b)"; the list on
// the screen; "Печатать? (j/n)", and with the printout TRANSITS.svg.
void transit_year(Session& s);

}  // namespace orbi
