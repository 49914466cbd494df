#pragma once
// The task menu "Задание" shown after a chart operation: the chart wheel, the
// plotter, the listings and the pages of the chart, until "z".
#include <string>

#include "state/session.h"

namespace orbi {

// Draws the menu: operation heading, chart label, "Задание" and the twelve items.
void show_task_menu(Session& s);

// Row 22: the command letter (Enter is "g"), and for "e", "n", "k", "d", "h"
// after an operation that computed slot 1 the p/s question, which sets shown_slot.
std::string read_task_command(Session& s);

// The menu and its commands until "z".
void task_menu(Session& s);

// The listing commands "l", "r", "m": the house-system and operation guards,
// then the print question and the listing.
void listing_command(Session& s, char letter);

}  // namespace orbi
