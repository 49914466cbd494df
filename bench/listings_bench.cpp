// Speed of the printed listings: the natal listing and the age-point listing
// of one chart, header included, written into memory (the age-point listing
// goes through its scratch file in a temporary directory, as it does in use).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "listings/age_points.h"
#include "listings/listing_header.h"
#include "listings/natal_listing.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/chart_compute.h"
#include "shell/orbs.h"
#include "state/name_tables.h"

using namespace orbi;

namespace {

class NoKeys : public KeySource {
public:
    Key poll(int) override { return ""; }
};

struct Bench {
    NoKeys keys;
    Console con{keys};
    std::filesystem::path root;
    std::unique_ptr<DataDir> dir;
    ChartState st;
    std::unique_ptr<Session> s;
    Bench() {
        char tmpl[] = "/tmp/orbi-bench-XXXXXX";
        root = mkdtemp(tmpl);
        dir = std::make_unique<DataDir>(root);
        s = std::make_unique<Session>(Session{st, con, *dir});
        load_name_tables(st);
        st.config[3] = "50";
        st.version_text = "2.1";
        st.operation = 1;
        std::string* t = st.data_text[0];
        t[F_SURNAME] = "Mueller";
        t[F_FIRST_NAME] = "Anna";
        t[F_DATE] = "12.04. 1992";
        t[F_TIME] = "14.3000";
        t[F_SUMMER] = "n";
        t[F_PLACE] = "Berlin";
        t[F_ZONE] = "-01.0000";
        t[F_LAT] = "+52.3105";
        t[F_LON] = "-013.2400";
        st.set_day[0] = 12, st.set_month[0] = 4, st.set_year[0] = 1992;
        st.set_time[0] = 14.3, st.set_zone[0] = -1, st.set_lat[0] = 52.3105, st.set_lon[0] = -13.24;
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
    }
    ~Bench() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_NatalListing(benchmark::State& state) {
    Bench b;
    const PrinterCommands c = *printer_commands(1, true);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string memory;
        ListingOutput out(*b.s, memory, c);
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
        ListingOutput out(*b.s, memory, c);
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
