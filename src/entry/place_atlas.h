#pragma once
// The atlas in the data-entry form: after the place register, the place
// looked up in the atlas of the world's places, its zone at the entered
// moment from the time zone database.
#include "entry/form_state.h"
#include "state/session.h"

namespace orbi {

// The place the register does not hold, looked up in the atlas: one match
// (or the one picked from the list of several) fills zone, summer time,
// latitude and longitude, and row 25 names the zone. False, with the form
// unchanged, when the atlas has no such place, none is picked or there is no atlas.
bool fill_from_atlas(Session& s);

// The place the register holds: where the atlas has a place of that name
// within 0.05° whose zone at the entered moment differs from the stored
// zone and summer time, row 25 says so. The form's values stay.
void compare_with_atlas(Session& s);

}  // namespace orbi
