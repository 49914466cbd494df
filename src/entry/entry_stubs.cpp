// Placeholders until the form, the editor, the registers and the banner land.
// Each owner deletes its part of this file when its real code arrives.
#include "entry/chart_form.h"
#include "entry/field_editor.h"

namespace orbi {

// --- form and editor (entry) ---
void enter_chart_data(Session&, int) {}
void show_weekday(Session&) {}
void edit_field(Session&, FormState&, int, int) {}
char ask_choice(Session&, std::string_view, std::string_view, std::string_view, char d, std::string_view) { return d; }
char ask_ok(Session&) { return 'j'; }
void show_latitude_mark(Session&) {}
void show_longitude_mark(Session&) {}
void show_neutral_marks(Session&) {}

}  // namespace orbi
