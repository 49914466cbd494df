// The atlas. In process: a name search over the whole atlas (the atlas mapped
// once before), for a whole name, a Latin name and a short prefix of many
// places (the first 20, and the form's pick list of 500). As whole processes:
// "atlas find" and "atlas zone" beside "--version", run in turn in one loop;
// the counter "ratio" is the command's time over the version's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "atlas/atlas_file.h"
#include "bench_process.h"

namespace {

const orbi::atlas::Atlas& world() {
    std::string error;
    const orbi::atlas::Atlas* a = orbi::atlas::program_atlas(error);
    if (!a) throw std::runtime_error(error);
    return *a;
}

void BM_AtlasFind(benchmark::State& state, const char* text, std::size_t limit = 20) {
    const orbi::atlas::Atlas& a = world();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<orbi::atlas::Match> m = a.find(text, limit);
        found = m.size();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_AtlasFind, whole_cyrillic, "Москва")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AtlasFind, whole_latin, "new york")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AtlasFind, prefix_of_many, "San")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AtlasFind, one_letter, "a")->Unit(benchmark::kMicrosecond);
// As the form's pick list asks: up to 500 places.
BENCHMARK_CAPTURE(BM_AtlasFind, one_letter_pick_list, "a", 500)->Unit(benchmark::kMicrosecond);

void process_versus_version(benchmark::State& state, std::vector<std::string> args) {
    const std::string program = orbi::bench::program_path();
    args.insert(args.begin(), program);
    double command_s = 0, version_s = 0;
    for (auto _ : state) {
        version_s += orbi::bench::run_process({program, "--version"});
        command_s += orbi::bench::run_process(args);
    }
    const double n = double(state.iterations());
    state.counters["command_ms"] = command_s / n * 1e3;
    state.counters["version_ms"] = version_s / n * 1e3;
    state.counters["ratio"] = version_s > 0 ? command_s / version_s : 0;
}

void BM_ProcessAtlasFind(benchmark::State& state) {
    process_versus_version(state, {"atlas", "find", "Москва"});
}
BENCHMARK(BM_ProcessAtlasFind)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_ProcessAtlasZone(benchmark::State& state) {
    process_versus_version(
        state, {"atlas", "zone", "--tz", "Europe/Moscow", "--date", "01.07.1985", "--time", "12.00"});
}
BENCHMARK(BM_ProcessAtlasZone)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
