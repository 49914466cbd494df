#pragma once
// The texts of a date: as the form and the pages write it, and the notes for a
// date the calendar in force does not have.
#include <string>

namespace orbi {

// A date the calendar in force does not have (29.02.1900, 31.04) is charted
// for the day it runs on to. The notice row 25 of the form shows for it,
// "29.02.1900 нет в календаре: расчет на 01.03.1900", and the short mark of
// the position page, "расчет на 01.03.1900" (CP866); both are empty for a date
// that exists.
std::string date_notice(int day, int month, int year);
std::string date_mark(int day, int month, int year);
// "DD.MM.YYYY" ("DD.MM.-YYYY" before the year 0).
std::string date_text(int day, int month, int year);

}  // namespace orbi
