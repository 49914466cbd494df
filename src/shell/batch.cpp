#include "shell/batch.h"

#include <cstdio>

namespace orbi {

int run_batch_command(int, char**) {  // placeholder until the batch commands land
    std::fputs("orbimeter: batch commands are not available yet\n", stderr);
    return 1;
}

}  // namespace orbi
