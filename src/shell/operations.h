#pragma once
// The start of a chart operation and the hand-over to its steps.
#include "state/session.h"

namespace orbi {

// True for the right-column operations that compare two persons (2, 4, 6, 8, 10, 19).
bool is_two_person_operation(int op);

// Sets title and subtitle of operation op (1-22; 20 keeps them).
void set_operation_heading(ChartState& st, int op);

// Runs operation op (1-22) chosen in the main menu: data set and chart label,
// the second person when none was entered yet in this run, the saved first
// radix back into slot 0, the operation's own steps, then the task menu
// (operations 18-20 and 22 return to the main menu directly).
void run_operation(Session& s, int op);

}  // namespace orbi
