// The batch command line: any words after "chart" or "houses" give JSON and
// status 0, or status 1 and a message; never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    if (size == 0) return 0;
    std::vector<std::string> args{data[0] % 2 == 0 ? "chart" : "houses"};
    // The words are separated by NUL bytes.
    std::string word;
    for (size_t i = 1; i < size && args.size() < 24; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word.push_back(char(data[i]));
        }
    }
    args.push_back(word);
    std::ostringstream out, err;
    const int status = run_batch(args, out, err);
    fuzz::require(status == 0 || status == 1, "an exit status other than 0 or 1");
    if (status == 1) fuzz::require(!err.str().empty(), "a refusal without a message");
    return 0;
}
