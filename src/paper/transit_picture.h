#pragma once
// The picture of a transit calendar, an SVG document for the screen and an A4
// sheet: a row per moving body and radix point, the orb windows of its
// aspects as bars in the colour of their kind, the exact moments marked on
// them (numbered when a retrograde loop makes several), the months along the
// top and, when asked, the sky's sign ingresses, stations and lunations along
// the bottom. Texts in the font of the printed pages.
#include <string>
#include <vector>

#include "chart/sky_calendar.h"
#include "chart/transit_calendar.h"

namespace orbi {

struct TransitPictureRequest {
    double from_jd = 0, to_jd = 0;       // the period, universal time
    bool transits = true;                // the rows of the calendar (the sky alone has none)
    bool progressed = false;             // the rows are the progressions
    bool with_sky = false;               // the band of the sky's events below the rows
    bool outside_classic_years = false;  // the classic theory serves moments outside its years
};

// The picture's heading, CP866: its title ("Транзиты", "Прогрессии" or
// "Небо", "и небо" after the first two with the sky, then the first and the
// last day), the radix (names and place where the data set has them, the
// birth on the clock it was typed in, zone and coordinates), then the mark of
// the classic years and the note that the classic sky has no eclipses where
// they apply.
std::vector<std::string> transit_picture_heading(const ChartState& st, const TransitPictureRequest& r);

// Given:    st      names and the radix's zone (the months and dates)
//           events  the calendar, in the order of time
//           sky     the sky's events of the period (drawn with with_sky)
// Returns:  the whole SVG document, UTF-8
std::string transit_picture(const ChartState& st, const TransitPictureRequest& r,
                            const std::vector<CalendarEvent>& events, const std::vector<SkyEvent>& sky);

// The same picture on A4 pages for paper: the period in stretches of equal
// length, none longer than a year, each across a page's width; a stretch's
// rows on as many pages as they need, broken between the rows of two moving
// bodies (the sky's band kept whole); every page with the heading, the
// months, the legend and "Лист N из M". Each page a whole SVG document.
std::vector<std::string> transit_picture_pages(const ChartState& st, const TransitPictureRequest& r,
                                               const std::vector<CalendarEvent>& events,
                                               const std::vector<SkyEvent>& sky);

// The names operation 22 writes the picture under, and its pages when printed.
inline constexpr const char* TRANSIT_PICTURE_FILE = "TRANSITS.svg";
inline constexpr const char* TRANSIT_PAGES_FILE = "TRANSITS.pdf";

}  // namespace orbi
