// Speed of a plot: the plot file of one radix wheel written (set-up, wheel,
// text page, end of the sheet) in memory, and that file drawn as an SVG picture.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/hpgl_plot.h"
#include "graphics/wheel.h"
#include "graphics/wheel_plotter.h"
#include "paper/plot_svg.h"
#include "shell/chart_compute.h"
#include "shell/orbs.h"
#include "state/config_files.h"
#include "state/name_tables.h"

namespace {

const char* const CONFIG[35] = {"1", "3", "50", "1", "j",  "3",  "6", "1", "16158", "10612", "n", "n",
                                "n", "l", "33", "j", "1",  "1",  "g", "p", "1",     "1",     "j", "j",
                                "l", "n", "n",  "j", "14", "15", "1", "0", "7",     "10",    "31"};

class NoKeys : public orbi::KeySource {
public:
    orbi::Key poll(int) override { return "x"; }
    bool headless() const override { return true; }
};

// A radix of 12 April 1919, 14:30 in Berlin, with its aspects.
struct Radix {
    Radix() : con(keys), dir(std::filesystem::temp_directory_path()), s{st, con, dir} {
        orbi::load_name_tables(st);
        std::string text, error;
        for (const char* line : CONFIG) text += std::string(line) + "\r\n";
        orbi::parse_configuration(st, text, error);
        std::string* t = st.data_text[0];
        t[orbi::F_SURNAME] = "Ivanov";
        t[orbi::F_FIRST_NAME] = "Ivan";
        t[orbi::F_DATE] = "12.04. 1919";
        t[orbi::F_TIME] = "14.3000";
        t[orbi::F_SUMMER] = "n";
        t[orbi::F_PLACE] = "Berlin";
        t[orbi::F_ZONE] = "-01.0000";
        t[orbi::F_LAT] = "+52.3105";
        t[orbi::F_LON] = "-013.2400";
        orbi::compute_chart(st, 0, 0);
        orbi::clear_aspects(st);
        orbi::compute_aspects(st, 0);
        st.operation = 1;
        st.title = "Radix";
        st.version_text = "2.1";
        st.to_plotter = 1;
    }

    // The plot file's text, as "p" writes it before it is kept or sent.
    std::string plot() {
        orbi::gfx::PlotterConfig pc = orbi::gfx::plotter_config(st);
        orbi::gfx::Sheet sheet;
        orbi::gfx::sheet_for(pc, sheet);
        orbi::gfx::PlotFile file(pc, sheet, false);
        file.setup(st.operation);
        orbi::gfx::WheelPlotter out(st, file);
        orbi::draw_wheel(s, &out);
        return file.text();
    }

    NoKeys keys;
    orbi::Console con;
    orbi::DataDir dir;
    orbi::ChartState st;
    orbi::Session s;
};

void BM_plot_file_of_a_wheel(benchmark::State& state) {
    Radix r;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = r.plot();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_plot_file_of_a_wheel)->Unit(benchmark::kMillisecond);

void BM_plot_of_a_wheel_to_svg(benchmark::State& state) {
    Radix r;
    const std::string text = r.plot();
    for (auto _ : state) {
        orbi::PlotPicture picture = orbi::plot_to_svg(text);
        benchmark::DoNotOptimize(picture.svg.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_plot_of_a_wheel_to_svg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
