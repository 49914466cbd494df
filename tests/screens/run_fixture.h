#pragma once
// A whole program run in process: a fresh data directory, a key script and
// the program, run until it ends or the script is used up.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cp866.h"
#include "platform/headless.h"
#include "shell/program.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace orbi::test {

// The date every run sees as today.
constexpr const char* TODAY = "05.03.2024";

// The keys of a complete first data entry: new data, every field typed, the
// place not in the register and not stored, "ok" and the person not stored.
inline const std::string NEW_PERSON =
    "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
    "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn";

// The keys of a first reference form (data set 2 still without a place):
// date and time as the main menu left them, no summer time, Berlin typed in,
// the place not stored, "ok".
inline const std::string NEW_REFERENCE =
    "<Enter><Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>nj";

struct ProgramRun {
    TempDir dir;
    ScreenSink* sink = nullptr;  // where the screens go while the program waits, if anywhere
    std::unique_ptr<ScriptKeys> keys;
    std::unique_ptr<Program> program;
    int status = -1;
    bool keys_used_up = false;
    std::string error;

    ProgramRun() { setenv("ORBIMETER_TODAY", TODAY, 1); }

    // Builds the program over the script; the data directory can be prepared
    // and the program's state looked at before run().
    Program& prepare(const std::string& script) {
        keys = std::make_unique<ScriptKeys>(script);
        program = std::make_unique<Program>(*keys, sink, dir.path());
        return *program;
    }
    ProgramRun& run(const std::string& script) {
        if (!program) prepare(script);
        keys_used_up = !completes([&] { status = program->run(error); });
        return *this;
    }

    ChartState& st() { return program->state(); }
    Console& con() { return program->console(); }
    std::string text(int row, int col, int length) { return con().text_at(row, col, length); }
};

}  // namespace orbi::test
