// Speed of the printed listings: the natal listing and the age-point listing
// of one chart, header included, written into memory (the age-point listing
// goes through its scratch file in a temporary directory, as it does in use).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench_session.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "listings/age_points.h"
#include "listings/listing_header.h"
#include "listings/natal_listing.h"
#include "platform/console.h"
#include "platform/files.h"
#include "state/name_tables.h"

using namespace orbi;

namespace {

// Anna Mueller's radix (Berlin, 12 April 1992, 14:30) in slot 0; the
// age-point listing's scratch file goes to the session's temporary folder.
struct Bench : bench::BenchSession {
    Bench() {
        test::enter_mueller(st, 0, 12, 4, 1992);
        compute_radix();
    }
};

void BM_NatalListing(benchmark::State& state) {
    Bench b;
    const PrinterCommands c = *printer_commands(1, true);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string memory;
        ListingOutput out(b.s, memory, c);
        listing_header(out);
        natal_listing(out);
        bytes = memory.size();
        benchmark::DoNotOptimize(memory.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_NatalListing)->Unit(benchmark::kMicrosecond);

void BM_AgePointListing(benchmark::State& state) {
    Bench b;
    const PrinterCommands c = *printer_commands(1, true);
    const char letter = state.range(0) ? 'm' : 'r';
    size_t bytes = 0;
    for (auto _ : state) {
        std::string memory, error;
        ListingOutput out(b.s, memory, c);
        listing_header(out);
        if (!age_progressions(out, letter, error)) state.SkipWithError(error.c_str());
        bytes = memory.size();
        benchmark::DoNotOptimize(memory.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_AgePointListing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
