#pragma once
// The place register ORT.TXT.
#include "entry/form_state.h"
#include "state/session.h"

namespace orbi {

// After the place field: look the place up, fill and edit zone, latitude and longitude.
void look_up_place(Session& s, FormState& form);

}  // namespace orbi
