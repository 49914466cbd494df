#pragma once
// "orbimeter charts": the chart of every record of a name register, an
// exchange file or JSON lines, one JSON object per line in the input's order,
// computed on several threads with a bounded window of records in flight.
#include <iosfwd>
#include <span>
#include <string>

namespace orbi {

// args[0] is "charts". `in` is read for "-" (or no file); progress goes to
// err when `progress` is true. Returns 0; 2 when a record could not be
// charted; 1 on a usage or file error.
int run_charts(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
               bool progress);

int run_charts_command(int argc, char** argv);

}  // namespace orbi
