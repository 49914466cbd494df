// The register searches in a register of 100,000 persons, each beside a
// headless run of the program to its first screen (a whole process) in one
// loop: the browser's search for a name that is not there, and the lookup at
// confirming a data set that is not stored. The counter "ratio" is the
// search's time over the first screen's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_process.h"
#include "entry/register_records.h"
#include "platform/headless.h"
#include "shell/program.h"

namespace {

constexpr int RECORDS = 100000;

// A data directory with both configuration files and a full person register.
std::filesystem::path prepared_dir() {
    const std::filesystem::path dir = orbi::bench::first_start_dir();
    { std::ofstream(dir / "empty.keys"); }
    std::ofstream out(dir / "PERSON.TXT", std::ios::binary);
    for (int n = 1; n <= RECORDS; ++n) {
        orbi::DataFields fields;
        fields[0] = "Person" + std::to_string(n);
        fields[1] = "Ivan";
        fields[2] = "12.04.1919";
        out << orbi::build_record(orbi::PERSON_LAYOUT, fields);
    }
    return dir;
}

double first_screen_s(const std::filesystem::path& dir) {
    return orbi::bench::run_process({ORBI_BINARY, "--keys", (dir / "empty.keys").string(), "--dir", dir.string()});
}

template <typename Search>
void search_versus_first_screen(benchmark::State& state, Search search) {
    const std::filesystem::path dir = prepared_dir();
    orbi::DataDir data(dir);
    double search_s = 0, screen_s = 0;
    for (auto _ : state) {
        screen_s += first_screen_s(dir);
        const auto start = std::chrono::steady_clock::now();
        orbi::RegisterFile file(data, orbi::PERSON_FILE, orbi::PERSON_LENGTH);
        benchmark::DoNotOptimize(search(file));
        search_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["search_ms"] = search_s / n * 1e3;
    state.counters["first_screen_ms"] = screen_s / n * 1e3;
    state.counters["ratio"] = screen_s > 0 ? search_s / screen_s : 0;
    std::filesystem::remove_all(dir);
}

void BM_SearchForAMissingName(benchmark::State& state) {
    search_versus_first_screen(state, [](const orbi::RegisterFile& f) { return orbi::find_containing(f, 1, "Petrov"); });
}
BENCHMARK(BM_SearchForAMissingName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookupAtConfirming(benchmark::State& state) {
    orbi::DataFields fields;
    fields[0] = "Petrov";
    fields[1] = "Ivan";
    const std::string key = orbi::build_record(orbi::PERSON_LAYOUT, fields).substr(0, orbi::PERSON_KEY_LENGTH);
    search_versus_first_screen(state, [&](const orbi::RegisterFile& f) { return orbi::find_key(f, key); });
}
BENCHMARK(BM_LookupAtConfirming)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
