#pragma once
// The batch command "orbimeter sky": the sky's own calendar over a period,
// as a JSON array or an iCalendar file, written as the events are found.
#include <iosfwd>
#include <span>
#include <string>

namespace orbi {

// argv[1] is "sky"; returns the exit status.
int run_sky_command(int argc, char** argv);

// The same with the words after the program name (args[0] is "sky") and the
// two output streams: 0 after the calendar is written, 1 with a message
// naming the option on bad input.
int run_sky(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace orbi
