#pragma once
// The batch commands "orbimeter chart" and "orbimeter houses": one chart as JSON.

namespace orbi {

// argv[1] is "chart" or "houses". Writes JSON to standard output; returns the exit status.
int run_batch_command(int argc, char** argv);

}  // namespace orbi
