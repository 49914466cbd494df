#pragma once
// Return charts: the operations that ask for the starting moment and cast
// the return (the search itself is chart/return_search.h's).
#include "chart/return_search.h"
#include "state/session.h"

namespace orbi {

// Operation 14 (solar), 15 (lunar) or 16 (septar), slot 0 holding the first
// radix: the reference data with the pre-filled starting date, the search and
// the return chart in slot 0. When the search reaches step_limit it says so on
// row 25, waits for a key, puts the radix back into slot 0 and returns false:
// the operation then goes back to the main menu.
bool find_return(Session& s, int op, int step_limit = RETURN_STEP_LIMIT);

}  // namespace orbi
