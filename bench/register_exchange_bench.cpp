// register export and import of a register of 10^6 records, each as a whole
// process of the program as a user runs it: its time and its peak memory
// (the largest resident set, from the kernel's account of the child), each
// way and in both forms. The memory is what must stay flat: at most 40 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace {

using namespace orbi;

constexpr int RECORDS = 1000000;

// A register of RECORDS persons, written once for every case.
const test::TempDir& million_register() {
    static const test::TempDir dir;
    static const bool written = [] {
        std::ofstream out(dir / "PERSON.TXT", std::ios::binary);
        for (int n = 0; n < RECORDS; ++n)
            out << test::person_bytes({n % 3 ? "Anna" : "Jurij", "Name" + std::to_string(n), "03.07. 1988",
                                       "07.1530", n % 2 ? "j" : "n", "Berlin", "-01.0000", "+52.3100",
                                       "-013.2400", n % 4 ? "" : "note " + std::to_string(n)});
        return true;
    }();
    (void)written;
    return dir;
}

// The program with these arguments, its output to /dev/null.
bench::ProcessRun run_program(const std::vector<std::string>& words) {
    std::vector<std::string> args = {bench::program_path()};
    args.insert(args.end(), words.begin(), words.end());
    return bench::run_measured_process(args);
}

// True when both files hold the same bytes, compared a megabyte at a time:
// this process stays small, since a child started from it counts its peak.
bool same_bytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    std::string block_a(1 << 20, '\0'), block_b(1 << 20, '\0');
    while (in_a && in_b) {
        in_a.read(block_a.data(), std::streamsize(block_a.size()));
        in_b.read(block_b.data(), std::streamsize(block_b.size()));
        if (in_a.gcount() != in_b.gcount() ||
            block_a.compare(0, size_t(in_a.gcount()), block_b, 0, size_t(in_b.gcount())) != 0)
            return false;
    }
    return in_a.eof() && in_b.eof();
}

const char* format_of(const benchmark::State& state) { return state.range(0) == 0 ? "aaf" : "jsonl"; }

void report(benchmark::State& state, double seconds, double peak_mb) {
    state.SetLabel(format_of(state));
    state.counters["peak_MB"] = peak_mb;
    state.counters["records_per_s"] = double(RECORDS) * double(state.iterations()) / seconds;
}

void BM_ExportMillion(benchmark::State& state) {
    const test::TempDir& dir = million_register();
    const std::string out = (dir / (std::string("out.") + format_of(state))).string();
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        const bench::ProcessRun r = run_program(
            {"register", "export", "--dir", dir.path().string(), "--format", format_of(state), out});
        seconds += r.seconds;
        peak = std::max(peak, r.peak_mb);
        state.SetIterationTime(r.seconds);
    }
    report(state, seconds, peak);
}
BENCHMARK(BM_ExportMillion)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImportMillion(benchmark::State& state) {
    const test::TempDir& from = million_register();
    const std::string file = (from / (std::string("out.") + format_of(state))).string();
    double seconds = 0, peak = 0;
    for (auto _ : state) {
        test::TempDir to;
        const bench::ProcessRun r = run_program({"register", "import", "--dir", to.path().string(), file});
        seconds += r.seconds;
        peak = std::max(peak, r.peak_mb);
        state.SetIterationTime(r.seconds);
        if (!same_bytes(to / "PERSON.TXT", from / "PERSON.TXT")) state.SkipWithError("the import differs");
    }
    report(state, seconds, peak);
}
// After the exports, which write the files it reads.
BENCHMARK(BM_ImportMillion)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
