// Speed of the chart wheel: one radix drawn into the page buffer, and drawn
// and made a PNG picture as a headless run shows it; the dynamic quadrant's
// house positions for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/primitives.h"
#include "graphics/wheel.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "shell/chart_compute.h"
#include "shell/orbs.h"
#include "state/config_files.h"
#include "state/name_tables.h"

namespace {

class NoKeys : public orbi::KeySource {
public:
    orbi::Key poll(int) override { return "x"; }
    bool headless() const override { return true; }
};

const char* const CONFIG[35] = {"1", "3", "50", "1", "j",  "3",  "6", "1", "16158", "10612", "n", "n",
                                "n", "l", "33", "j", "1",  "1",  "g", "p", "1",     "1",     "j", "j",
                                "l", "n", "n",  "j", "14", "15", "1", "0", "7",     "10",    "31"};

// A radix of 12 April 1919, 14:30 in Berlin, with its aspects.
void radix(orbi::ChartState& st) {
    orbi::load_name_tables(st);
    std::string text;
    for (const char* line : CONFIG) text += std::string(line) + "\r\n";
    std::string error;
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
}

struct Bench {
    Bench() : con(keys), dir(std::filesystem::temp_directory_path()), s{st, con, dir} { radix(st); }
    NoKeys keys;
    orbi::Console con;
    orbi::DataDir dir;
    orbi::ChartState st;
    orbi::Session s;

    // The wheel drawn as "g" draws it, up to the print question.
    orbi::GraphicsPage& draw(orbi::GraphicsPage& page) {
        orbi::begin_page(s, page);
        orbi::gfx::Canvas c;
        c.session = &s;
        c.page = &page;
        c.card = page.card();
        c.frame = orbi::gfx::screen_frame(page.mode(), 1, 1);
        page.set_window(-c.frame.X, -10, c.frame.X, 10);
        page.set_foreground(8);
        page.set_background(14);
        orbi::gfx::draw_wheel_on(s, c, 0);
        orbi::end_page(s, page);
        return page;
    }
};

void BM_wheel_into_page(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        orbi::GraphicsPage page(3);
        benchmark::DoNotOptimize(b.draw(page).version());
    }
}
BENCHMARK(BM_wheel_into_page)->Unit(benchmark::kMillisecond);

void BM_wheel_and_png(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        orbi::GraphicsPage page(3);
        std::string png = orbi::encode_png(b.draw(page));
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_wheel_and_png)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
