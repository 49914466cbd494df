// Start-up to the first screen: the chart state, the name tables and both
// configuration files read, then the first data-entry screen drawn, up to the
// moment the program waits for its first key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless.h"
#include "shell/program.h"

namespace {

// Runs the program until it asks for its first key.
void run_to_first_key(orbi::Program& program) {
    std::string error;
    try {
        program.run(error);
    } catch (const orbi::KeysExhausted&) {
    }
}

std::filesystem::path prepared_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(tmpl.data());
    // A first start writes both files; every later start reads them.
    orbi::ScriptKeys keys("");
    orbi::Program program(keys, nullptr, dir);
    run_to_first_key(program);
    return dir;
}

void BM_StartToFirstScreen(benchmark::State& state) {
    std::filesystem::path dir = prepared_dir();
    for (auto _ : state) {
        orbi::ScriptKeys keys("");
        orbi::Program program(keys, nullptr, dir);
        run_to_first_key(program);
        benchmark::DoNotOptimize(program.console().cell(1, 30));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
