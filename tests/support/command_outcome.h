#pragma once
// A batch command run in process: its exit status and both of its streams.
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace orbi::test {

struct CommandOutcome {
    int status;
    std::string out, err;
};

using CommandEntry = int (*)(std::span<const std::string>, std::ostream&, std::ostream&);

inline CommandOutcome run_command(CommandEntry command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace orbi::test
