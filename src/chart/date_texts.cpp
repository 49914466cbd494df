/*
 * Writes dates as fixed-width text and, for a date missing from the calendar, names the day the
 * chart is calculated for instead.
 */
#include "chart/date_texts.h"

#include <cstdlib>

#include "astro/calendar.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi {

std::string date_text(int day, int month, int year) {
    // Adding 10000 keeps leading zeros: year -44 becomes 10044, whose last four digits give "0044"
    // after ".-".
    return two_digits(day) + "." + two_digits(month) + (year < 0 ? ".-" : ".") +
           text_tail(to_text(std::abs(year) + 10000), 4);
}

std::string date_notice(int day, int month, int year) {
    if (astro::date_exists(day, month, year)) return "";
    return date_text(day, month, year) + " нет в календаре: "_cp + date_mark(day, month, year);
}

std::string date_mark(int day, int month, int year) {
    if (astro::date_exists(day, month, year)) return "";
    const astro::CalendarDate d = astro::charted_date(day, month, year);
    return "расчет на "_cp + date_text(d.day, d.month, d.year);
}

}  // namespace orbi
