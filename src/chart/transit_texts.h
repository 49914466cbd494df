#pragma once
// The texts of a transit calendar's event for readers outside the viewer's
// columns: a calendar program's title and note of it.
#include <string>

#include "chart/transit_calendar.h"

namespace orbi {

// The event as a title, CP866: the moving body, the aspect and the radix
// point as the viewer's line names them, "R" when the body is retrograde, the
// pass of a retrograde loop after the first and "стац." for a station:
// "Сатурн  Ква  Солнце  R (2 пр.)".
std::string transit_summary(const ChartState& st, const CalendarEvent& e);

// "Орб: вход 03.02.2025 11:20 - выход 17.02.2025 04:05", CP866, in the
// zone; "--.--.---- --:--" for a moment beyond the stretch searched.
std::string orb_window_text(const CalendarEvent& e, double zone_hms);

}  // namespace orbi
