// Start-up. In process: the chart state, the name tables and both
// configuration files read, then the first data-entry screen drawn, up to the
// moment the program waits for its first key. As whole processes: the
// program's commonest starts beside a C program that links only the C library
// (the floor), run in turn in one loop; the counter "ratio" is the program's
// time over the floor's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "platform/headless.h"
#include "shell/program.h"

namespace {

using orbi::bench::first_start_dir;
using orbi::bench::program_path;
using orbi::bench::run_process;
using orbi::bench::run_to_first_key;

void BM_StartToFirstScreen(benchmark::State& state) {
    std::filesystem::path dir = first_start_dir();
    for (auto _ : state) {
        orbi::ScriptKeys keys("");
        orbi::Program program(keys, nullptr, dir);
        run_to_first_key(program);
        benchmark::DoNotOptimize(program.console().cell(1, 30));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstScreen)->Unit(benchmark::kMicrosecond);

void process_versus_floor(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), program_path());
    const std::vector<std::string> floor{ORBI_FLOOR};
    double program_s = 0, floor_s = 0;
    for (auto _ : state) {
        floor_s += run_process(floor);
        program_s += run_process(args);
    }
    const double n = double(state.iterations());
    state.counters["program_ms"] = program_s / n * 1e3;
    state.counters["floor_ms"] = floor_s / n * 1e3;
    state.counters["ratio"] = floor_s > 0 ? program_s / floor_s : 0;
}

void BM_ProcessVersion(benchmark::State& state) { process_versus_floor(state, {"--version"}); }
BENCHMARK(BM_ProcessVersion)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_ProcessChart(benchmark::State& state) {
    process_versus_floor(state, {"chart", "--date", "12.04.1919", "--time", "14.3000", "--zone", "-01.0000",
                                 "--lat", "+52.3105", "--lon", "-013.2400"});
}
BENCHMARK(BM_ProcessChart)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// A headless run to the first screen: an empty key script, so the program
// prints its first screen and ends when it asks for a key.
void BM_ProcessFirstScreen(benchmark::State& state) {
    const std::filesystem::path dir = first_start_dir();
    { std::ofstream(dir / "empty.keys"); }
    process_versus_floor(state, {"--keys", (dir / "empty.keys").string(), "--dir", dir.string()});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessFirstScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
