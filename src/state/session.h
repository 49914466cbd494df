#pragma once
// What every dialog and operation is handed: the chart state, the console and
// the data directory. The program object owns all three for the whole run.
#include "platform/console.h"
#include "platform/files.h"
#include "state/chart_state.h"

namespace orbi {

struct Session {
    ChartState& st;
    Console& con;
    DataDir& dir;
};

}  // namespace orbi
