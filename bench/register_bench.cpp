// The register searches in a register of 100,000 persons as a user runs them,
// whole headless processes, each beside a C program that only reads the
// register file once (register_floor.c) and beside a run to the first screen,
// in one loop: the browser's search for a name that is not there, and the
// lookup at confirming a data set that is not stored. Counters: the times,
// "ratio", the search's process over reading the file, and
// "first_screen_ratio", the first screen's over reading it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_process.h"
#include "entry/register_records.h"

namespace {

constexpr int RECORDS = 100000;

// A data directory with both configuration files, a full person register and
// the key scripts.
std::filesystem::path prepared_dir() {
    const std::filesystem::path dir = orbi::bench::first_start_dir();
    { std::ofstream(dir / "empty.keys"); }
    // The register from the start menu, "s" and a name no record holds.
    {
        std::ofstream(dir / "search.keys") << "as"
                                           << "Petrov<Enter>";
    }
    // A new data set for a person not stored, confirmed: the lookup, then the
    // question whether to store it, where the script ends.
    {
        std::ofstream(dir / "confirm.keys")
            << "nPetrov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
               "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>";
    }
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

double run_keys(const std::filesystem::path& dir, const char* keys) {
    return orbi::bench::run_process(
        {orbi::bench::program_path(), "--keys", (dir / keys).string(), "--dir", dir.string()});
}

void search_as_a_user(benchmark::State& state, const char* keys) {
    const std::filesystem::path dir = prepared_dir();
    const std::string register_file = (dir / "PERSON.TXT").string();
    double search_s = 0, screen_s = 0, read_s = 0;
    for (auto _ : state) {
        read_s += orbi::bench::run_process({ORBI_FLOOR, register_file});
        search_s += run_keys(dir, keys);
        screen_s += run_keys(dir, "empty.keys");
    }
    const double n = double(state.iterations());
    state.counters["search_ms"] = search_s / n * 1e3;
    state.counters["first_screen_ms"] = screen_s / n * 1e3;
    state.counters["read_ms"] = read_s / n * 1e3;
    state.counters["ratio"] = read_s > 0 ? search_s / read_s : 0;
    state.counters["first_screen_ratio"] = read_s > 0 ? screen_s / read_s : 0;
    std::filesystem::remove_all(dir);
}

void BM_SearchForAMissingName(benchmark::State& state) { search_as_a_user(state, "search.keys"); }
BENCHMARK(BM_SearchForAMissingName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookupAtConfirming(benchmark::State& state) { search_as_a_user(state, "confirm.keys"); }
BENCHMARK(BM_LookupAtConfirming)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
