// Key scripts through the headless program: any keys, from a first start in
// an empty directory, end the run or use the script up; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/headless.h"
#include "shell/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    if (size > 4000) return 0;  // long scripts only make the runs slow
    ::setenv("ORBIMETER_TODAY", "05.03.2024", 1);
    const std::string script(reinterpret_cast<const char*>(data), size);
    try {
        ScriptKeys keys(script);
        Program program(keys, nullptr, fuzz::empty_dir());
        std::string error;
        try {
            const int status = program.run(error);
            fuzz::require(status == 0 || !error.empty(), "a failed run without a message");
        } catch (const KeysExhausted&) {
        }
    } catch (const KeyScriptError&) {
    }
    return 0;
}
