#pragma once
// The name register PERSON.TXT.
#include "entry/form_state.h"
#include "state/session.h"

namespace orbi {

// The start choice "a": browse the register; Enter loads fields 0-9 of the
// current data set from the chosen record. False when the register has no
// entries (after saying so): nothing was loaded.
bool browse_person_register(Session& s, FormState& form);
// After a confirmed birth-data entry: add, replace or keep, after asking.
void store_person(Session& s, FormState& form);

}  // namespace orbi
