// Speed of the printer pages: a 30-day biorhythm printout and a natal listing
// read back as paper and drawn as a PDF, each step alone and both together.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_session.h"
#include "biorhythm/biorhythms.h"
#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "listings/listing_header.h"
#include "listings/listing_output.h"
#include "listings/natal_listing.h"
#include "listings/printer_commands.h"
#include "paper/pdf_pages.h"
#include "paper/printer_stream.h"
#include "platform/headless.h"
#include "state/name_tables.h"

namespace {

// The printout as the operation writes it: a person born on 12 April 1992,
// thirty days from 1 May 1992, in a data directory of its own.
std::string biorhythm_printout() {
    unsetenv("ORBIMETER_PRINTER");
    std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    const std::filesystem::path root = tmpl;
    orbi::ChartState st;
    orbi::load_name_tables(st);
    for (int entry = 30; entry <= 35; ++entry) st.config[size_t(entry)] = "7";
    st.data_text[0][orbi::F_SURNAME] = "Ivanov";
    st.data_text[0][orbi::F_FIRST_NAME] = "Ivan";
    st.set_day[0] = 12;
    st.set_month[0] = 4;
    st.set_year[0] = 1992;
    orbi::ScriptKeys keys("1<Enter>5<Enter>1992<Enter>d30<Enter><Enter>");
    orbi::Console con(keys);
    orbi::DataDir dir(root);
    orbi::Session s{st, con, dir};
    orbi::biorhythms(s, 0);
    std::string bytes, error;
    if (!dir.read_file("LPT1.PRN", bytes, error)) std::abort();
    std::filesystem::remove_all(root);
    return bytes;
}

const std::string& printout() {
    static const std::string bytes = biorhythm_printout();
    return bytes;
}

void BM_BiorhythmStreamToPaper(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(orbi::paper::read_printer_stream(printout(), 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(printout().size()));
}
BENCHMARK(BM_BiorhythmStreamToPaper);

void BM_BiorhythmPaperToPdf(benchmark::State& state) {
    const orbi::paper::Printout paper = orbi::paper::read_printer_stream(printout(), 1);
    std::string pdf, error;
    for (auto _ : state) {
        if (!orbi::paper::draw_pdf(paper, orbi::paper::FAN_FOLD, pdf, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = double(paper.pages.size());
    state.counters["pdf_bytes"] = double(pdf.size());
}
BENCHMARK(BM_BiorhythmPaperToPdf)->Unit(benchmark::kMillisecond);

void BM_BiorhythmStreamToPdf(benchmark::State& state) {
    std::string pdf, error;
    for (auto _ : state) {
        const orbi::paper::Printout paper = orbi::paper::read_printer_stream(printout(), 1);
        orbi::paper::draw_pdf(paper, orbi::paper::FAN_FOLD, pdf, error);
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_BiorhythmStreamToPdf)->Unit(benchmark::kMillisecond);

// The natal listing of Anna Mueller (Berlin, 12 April 1992, 14:30) for the
// EPSON type, with the set-up strings the printout starts with.
std::string natal_listing_stream() {
    setenv("ORBIMETER_TODAY", "05.03.2024", 1);
    orbi::bench::BenchSession b;
    orbi::test::enter_mueller(b.st, 0, 12, 4, 1992);
    b.compute_radix();
    orbi::Session& s = b.s;
    const orbi::PrinterCommands c = *orbi::printer_commands(3, true);
    std::string memory = c[0] + c[1] + c[14] + c[2];
    orbi::ListingOutput out(s, memory, c);
    orbi::listing_header(out);
    orbi::natal_listing(out);
    return memory;
}

void BM_NatalListingStreamToPdf(benchmark::State& state) {
    static const std::string stream = natal_listing_stream();
    // ORBIMETER_BENCH_KEEP: a file to keep the stream in, to look at its pages.
    if (const char* keep = std::getenv("ORBIMETER_BENCH_KEEP"); keep && *keep)
        std::ofstream(keep, std::ios::binary) << stream;
    std::string pdf, error;
    size_t pages = 0;
    for (auto _ : state) {
        const orbi::paper::Printout paper = orbi::paper::read_printer_stream(stream, 3);
        orbi::paper::draw_pdf(paper, orbi::paper::FAN_FOLD, pdf, error);
        pages = paper.pages.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["stream_bytes"] = double(stream.size());
    state.counters["pages"] = double(pages);
    state.counters["pdf_bytes"] = double(pdf.size());
}
BENCHMARK(BM_NatalListingStreamToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
