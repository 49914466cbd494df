// Speed of the register as data, each figure a ratio measured in the same run:
// the JSON writer of a chart against the chart itself; charts on N threads
// against one thread over a register of 100,000 records and over a year of
// daily charts (the counts run in turn, round after round, each round's
// ratio to its own one-thread run, and the median of the rounds); a year of daily
// charts in one whole process against the ephemeris library's own
// command-line tool (where it is installed); register export and import of
// 100,000 records each against one second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "commands/batch.h"
#include "commands/charts_command.h"
#include "commands/register_commands.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace {

using namespace orbi;

// Seconds per item of each measurement, for the ratios at the end.
std::map<std::string, double> seconds_per_item;

// Takes in whatever is written and drops it while reporting success, so a stream over it stays in
// a good state and the timing holds the making of the text but no output cost.
class NullBuffer : public std::streambuf {
protected:
    // No put area is set, so single characters arrive here. not_eof turns an end-of-file argument
    // into another value, since returning end-of-file would tell the stream that the write failed.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Day 0 is JD 2460311.0, noon UT on 1 January 2024, and day 364 is noon on 30 December. Place and
// start match year_file, so the figures here and those of the whole process concern the same
// charts.
ChartOptions daily(int day, const char* ephemeris) {
    ChartOptions o;
    o.jd = std::to_string(2460311.0 + day);
    o.lat = "+52.3000";
    o.lon = "-013.2400";
    o.ephemeris = ephemeris;
    return o;
}

// The returned word serves as the ephemeris option, as the label and as the tail of the keys in
// seconds_per_item. print_ratios looks those keys up with the same two words, so a change here
// must be made there too.
const char* kind_of(const benchmark::State& state) { return state.range(0) == 0 ? "classic" : "precise"; }

void BM_ChartCompute(benchmark::State& state) {
    int day = 0;
    for (auto _ : state) {
        BatchChart chart;
        // Building the options and a fresh BatchChart is part of the measured time. The day
        // changes with each pass and wraps after 365.
        compute_batch_chart(daily(day++ % 365, kind_of(state)), chart);
        benchmark::DoNotOptimize(chart.st.body_lon[1][0]);
    }
    state.SetLabel(kind_of(state));
}
BENCHMARK(BM_ChartCompute)->Arg(0)->Arg(1);

// The writer over charts of different days, as a run of charts meets them.
void BM_ChartJson(benchmark::State& state) {
    std::vector<BatchChart> charts(64);
    for (size_t d = 0; d < charts.size(); ++d)
        compute_batch_chart(daily(int(d) * 5, kind_of(state)), charts[d]);
    size_t d = 0;
    for (auto _ : state) {
        const std::string line = batch_chart_text(charts[d++ % charts.size()]);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetLabel(kind_of(state));
}
BENCHMARK(BM_ChartJson)->Arg(0)->Arg(1);

// A register of 100,000 records: Berlin births, one a day from 1900 on.
const test::TempDir& big_register() {
    static test::TempDir dir;
    static bool made = false;
    if (!made) {
        std::string bytes;
        bytes.reserve(100000 * 142);
        for (int n = 0; n < 100000; ++n) {
            char date[16], time[16];
            std::snprintf(date, sizeof date, "%02d.%02d. %04d", 1 + n % 28, 1 + n / 28 % 12, 1900 + n / 336);
            std::snprintf(time, sizeof time, "%02d.%02d00", n % 24, n % 60);
            bytes +=
                test::person_bytes({"Anna", "Person" + std::to_string(n), date, time, n % 3 == 0 ? "j" : "n",
                                    "Berlin", "-01.0000", "+52.3105", "-013.2400", ""});
        }
        dir.write("PERSON.TXT", bytes);
        made = true;
    }
    return dir;
}

const std::string& year_file();

// The thread counts measured: 1, the powers of two below the cores, the cores.
std::vector<int> thread_counts() {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts = {1};
    for (int n = 2; n < cores; n *= 2) counts.push_back(n);
    if (counts.back() != cores) counts.push_back(cores);
    return counts;
}

// Seconds of one in-process run of charts over `file` on `threads` threads.
double charts_seconds(const std::string& file, int threads) {
    const std::vector<std::string> args = {"charts", "--threads", std::to_string(threads), file};
    NullBuffer null;
    std::ostream out(&null);
    std::ostringstream err;
    std::istringstream in;
    const auto start = std::chrono::steady_clock::now();
    run_charts(args, in, out, err, false);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each round runs every thread count once, in turn; a count's speed-up is
// the median over the rounds of one thread's time over its own in the same
// round, so that a change of the machine's load between rounds falls on both.
void paired_threads(benchmark::State& state, const std::string& file, const char* what) {
    const std::vector<int> counts = thread_counts();
    std::map<int, std::vector<double>> seconds, speedup;
    for (auto _ : state) {
        double one = 0;
        for (int n : counts) {
            const double s = charts_seconds(file, n);
            if (n == 1) one = s;
            seconds[n].push_back(s);
            speedup[n].push_back(one / s);
        }
    }
    for (int n : counts) {
        const std::string name = std::string(what) + " " + std::to_string(n);
        seconds_per_item["ms " + name] = median(seconds[n]) * 1e3;
        seconds_per_item["speedup " + name] = median(speedup[n]);
        state.counters["x" + std::to_string(n)] = median(speedup[n]);
    }
}

void BM_ChartsThreads(benchmark::State& state) {
    paired_threads(state, (big_register() / "PERSON.TXT").string(), "register");
}
BENCHMARK(BM_ChartsThreads)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearThreads(benchmark::State& state) { paired_threads(state, year_file(), "year"); }
BENCHMARK(BM_YearThreads)->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds of one whole run of a program, its output to /dev/null.
double run_seconds(const std::vector<std::string>& argv, const std::string& input) {
    // The time covers fork, program start, the run and its exit. The result is -1 when the program
    // can't be started, is ended by a signal or exits with a status other than 0.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
        dup2(in, 0);
        dup2(out, 1);
        std::vector<char*> words;
        for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
        words.push_back(nullptr);
        // execvp returns only on failure. The child then leaves through _exit, because a normal
        // exit would flush output buffers copied from the parent and run the destructors of its
        // static objects, such as the shared register's folder.
        execvp(words[0], words.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

const std::string& year_file() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "orbi-bench-year.jsonl").string();
        std::ofstream f(p);
        for (int d = 0; d < 365; ++d)
            f << "{\"jd\": " << 2460311 + d
              << ".0, \"lat\": \"+52.3000\", \"lon\": \"-013.2400\", \"houses\": 1}\n";
        return p;
    }();
    return path;
}

// A year of daily charts in one process, each run beside a run of the
// library's tool in the same loop: the same 365 days at noon, the same bodies
// (Sun to Pluto, both nodes) and houses (Koch) at the same place.
void BM_YearOfCharts(benchmark::State& state) {
    const std::vector<std::string> argv = {ORBI_BINARY, "charts", "--ephemeris", kind_of(state), "-"};
    const std::vector<std::string> tool = {
        "swetest",        "-b1.1.2024",        "-ut12:00", "-n365", "-s1",
        "-p0123456789mt", "-house13.4,52.5,K", "-fPl",     "-head", "-edir/usr/share/libswe/ephe"};
    const bool have_tool = run_seconds(tool, "/dev/null") >= 0;
    double seconds = 0, tool_seconds = 0;
    for (auto _ : state) {
        seconds += run_seconds(argv, year_file());
        if (have_tool) tool_seconds += run_seconds(tool, "/dev/null");
    }
    state.SetLabel(kind_of(state));
    const double n = double(state.iterations());
    seconds_per_item[std::string("year ") + kind_of(state)] = seconds / n;
    if (have_tool) seconds_per_item[std::string("year swetest ") + kind_of(state)] = tool_seconds / n;
}
BENCHMARK(BM_YearOfCharts)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_RegisterExport(benchmark::State& state) {
    const test::TempDir& dir = big_register();
    const std::vector<std::string> args = {"register",
                                           "export",
                                           "--dir",
                                           dir.path().string(),
                                           "--format",
                                           state.range(0) == 0 ? "aaf" : "jsonl",
                                           (dir / (state.range(0) == 0 ? "out.aaf" : "out.jsonl")).string()};
    std::ostringstream out, err;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run_register(args, out, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetLabel(state.range(0) == 0 ? "aaf" : "jsonl");
    seconds_per_item[std::string("export ") + (state.range(0) == 0 ? "aaf" : "jsonl")] =
        seconds / double(state.iterations());
}
BENCHMARK(BM_RegisterExport)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RegisterImport(benchmark::State& state) {
    const test::TempDir& from = big_register();
    const std::string file = (from / (state.range(0) == 0 ? "out.aaf" : "out.jsonl")).string();
    double seconds = 0;
    for (auto _ : state) {
        // Each pass imports into a new folder, so no records of an earlier pass are met. Making
        // the folder and comparing the files lie outside the stored seconds.
        test::TempDir to;
        const std::vector<std::string> args = {"register", "import", "--dir", to.path().string(), file};
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        run_register(args, out, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The imported register must equal the exported one byte for byte, so a fast import that
        // loses or alters data is reported as an error.
        if (to.read("PERSON.TXT") != from.read("PERSON.TXT")) state.SkipWithError("the import differs");
    }
    state.SetLabel(state.range(0) == 0 ? "aaf" : "jsonl");
    seconds_per_item[std::string("import ") + (state.range(0) == 0 ? "aaf" : "jsonl")] =
        seconds / double(state.iterations());
}
BENCHMARK(BM_RegisterImport)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Ratios from the timings of this run (each benchmark's own time per item).
void print_ratios(const std::map<std::string, double>& t, const std::map<std::string, double>& per_chart) {
    std::printf("\nRatios of this run:\n");
    for (const char* kind : {"classic", "precise"}) {
        const auto c = per_chart.find(std::string("compute ") + kind),
                   j = per_chart.find(std::string("json ") + kind);
        if (c != per_chart.end() && j != per_chart.end())
            std::printf("  JSON writer / chart, %s: %.2f (at most 1)\n", kind, j->second / c->second);
    }
    for (const char* what : {"register", "year"})
        for (int n : thread_counts()) {
            const std::string name = std::string(what) + " " + std::to_string(n);
            const auto ms = t.find("ms " + name), x = t.find("speedup " + name);
            if (ms == t.end() || x == t.end()) continue;
            const char* of = std::string(what) == "register" ? "100,000 records" : "365 days";
            if (n == 1)
                std::printf("  charts of %s on 1 thread: %.1f ms (median)\n", of, ms->second);
            else
                std::printf("  charts of %s on %d threads: %.1f ms, 1 thread's / this: median %.2f x\n", of,
                            n, ms->second, x->second);
        }
    for (const char* kind : {"classic", "precise"}) {
        const auto y = t.find(std::string("year ") + kind), sw = t.find(std::string("year swetest ") + kind);
        if (y == t.end()) continue;
        if (sw == t.end())
            std::printf("  a year of daily charts, %s: %.1f ms; swetest not installed, no ratio\n", kind,
                        y->second * 1e3);
        else
            std::printf("  swetest / a year of daily charts in one process, %s: %.2f x (at least 3)\n", kind,
                        sw->second / y->second);
    }
    for (const char* what : {"export aaf", "export jsonl", "import aaf", "import jsonl"}) {
        const auto e = t.find(what);
        if (e != t.end()) std::printf("  %s of 100,000 records / 1 s: %.2f (at most 1)\n", what, e->second);
    }
}

// The per-chart times of the compute and writer benchmarks, read from the reports.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const double s = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kNanosecond ? 1e-9 : 1e-3);
            if (name.rfind("BM_ChartCompute/", 0) == 0)
                per_chart[std::string("compute ") + (name.back() == '0' ? "classic" : "precise")] = s;
            if (name.rfind("BM_ChartJson/", 0) == 0)
                per_chart[std::string("json ") + (name.back() == '0' ? "classic" : "precise")] = s;
        }
    }
    std::map<std::string, double> per_chart;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(seconds_per_item, reporter.per_chart);
    benchmark::Shutdown();
    return 0;
}
