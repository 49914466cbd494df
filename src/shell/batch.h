#pragma once
// The batch commands "orbimeter chart" and "orbimeter houses": one chart, or the
// houses alone, computed as the interactive program does and written as JSON.
#include <iosfwd>
#include <span>
#include <string>

namespace orbi {

// argv[1] is "chart" or "houses". Writes JSON to standard output; returns the exit status.
int run_batch_command(int argc, char** argv);

// The same with the words after the program name (args[0] is "chart" or
// "houses") and the two output streams: 0 after the JSON is written, 1 with a
// message naming the option on bad input.
int run_batch(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace orbi
