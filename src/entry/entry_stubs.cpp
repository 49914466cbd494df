// Placeholders until the form, the editor, the registers and the banner land.
// Each owner deletes its part of this file when its real code arrives.
#include "entry/banner.h"
#include "entry/chart_form.h"
#include "entry/field_editor.h"
#include "entry/person_register.h"
#include "entry/place_register.h"

namespace orbi {

// --- banner (shell) ---
void show_banner(Session& s) { s.con.cls(); }

// --- registers ---
void browse_person_register(Session&, FormState&) {}
void store_person(Session&, FormState&) {}
void look_up_place(Session&, FormState&) {}

}  // namespace orbi
