#pragma once
// The field editor and the one-letter prompts of the form and the registers.
#include <string>
#include <string_view>

#include "entry/form_state.h"
#include "state/session.h"

namespace orbi {

// Edits field `field` (0-9) of the current data set at the cursor position,
// at most `max_length` characters; the field text and its numeric copy are
// updated on return.
void edit_field(Session& s, FormState& form, int field, int max_length);
// The years the date field holds: a sign and four digits.
constexpr int MAX_YEAR = 9999;
// The numeric copies of a date text "DD.MM. YYYY": set_day, set_month and
// set_year of data set ds. False when the year lies beyond +-MAX_YEAR (a text
// from a file); set_year is then cut to that limit.
bool set_date_numbers(ChartState& st, int ds, const std::string& date);
// One letter on the prompt line; Enter gives the default. Returns lower case.
char ask_choice(Session& s, std::string_view prompt, std::string_view highlighted, std::string_view tail,
                char default_letter, std::string_view allowed);
// "ok? (j/n)": 'j' or 'n'; Enter gives 'j'.
char ask_ok(Session& s);
// The hemisphere marks beside the latitude and longitude hints, and their neutral form.
void show_latitude_mark(Session& s);
void show_longitude_mark(Session& s);
void show_neutral_marks(Session& s);

namespace entry {

// The hemisphere marks for a chosen sign.
void draw_latitude_mark(Session& s, bool north);
void draw_longitude_mark(Session& s, bool east);

}  // namespace entry

}  // namespace orbi
