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
    double from_jd = 0, to_jd = 0;     // the period, universal time
    std::vector<std::string> heading;  // CP866: the title, then lines under it
    bool with_sky = false;             // the band of the sky's events below the rows
};

// Given:    st      names and the radix's zone (the months and dates)
//           events  the calendar, in the order of time
//           sky     the sky's events of the period (drawn with with_sky)
// Returns:  the whole SVG document, UTF-8
std::string transit_picture(const ChartState& st, const TransitPictureRequest& r,
                            const std::vector<CalendarEvent>& events, const std::vector<SkyEvent>& sky);

// The name operation 22 writes the picture under, beside its printout.
inline constexpr const char* TRANSIT_PICTURE_FILE = "TRANSITS.svg";

}  // namespace orbi
