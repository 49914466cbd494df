#pragma once
// The printer and the plotter as a test begins and leaves them: the files of
// the data directory, with no setting of the user's environment.
#include <cstdlib>

namespace orbi::test {

inline void clear_output_settings() {
    unsetenv("ORBIMETER_PRINTER");
    unsetenv("ORBIMETER_PLOTTER");
}

}  // namespace orbi::test
