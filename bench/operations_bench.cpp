// Speed of whole chart operations from the main menu's point of view: slot 0
// restored from the saved first radix, then the operation's steps with their
// dialogs answered by a key script, up to the task menu. The forms and pages
// draw into the in-memory screen as in a headless run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart_compute.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/combined_charts.h"
#include "shell/house_charts.h"
#include "shell/radix_mundan.h"
#include "state/config_files.h"
#include "state/session.h"
#include "support/fixture_person.h"

namespace {

using namespace orbi;

// The same keys over and over, one run of the operation's dialogs each round.
class RepeatingKeys : public KeySource {
public:
    explicit RepeatingKeys(std::string_view script) : keys_(parse_key_script(script)) {}
    Key poll(int) override {
        Key k = keys_[next_];
        next_ = (next_ + 1) % keys_.size();
        return k;
    }
    bool headless() const override { return true; }

private:
    std::vector<Key> keys_;
    size_t next_ = 0;
};

// A data directory with fresh configuration files, two persons and the first
// radix saved in slot 2, as the main menu finds them.
struct Bench {
    explicit Bench(std::string_view script, int house_system = 1) : keys(script) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        dir = std::make_unique<DataDir>(path);
        std::vector<std::string> created;
        std::string error;
        init_state(st, *dir, created, error);
        st.house_system = int16_t(house_system);
        test::enter_data_set(st, 0, "12.04. 1992", "14.3000", "-01.0000", "+52.3105", "-013.2400");
        test::enter_data_set(st, 1, "01.01. 1990", "08.3000", "-03.0000", "+55.4500", "-037.3700");
        compute_chart(st, 0, 0);
        copy_slot(st, 2, 0);
    }
    ~Bench() { std::filesystem::remove_all(path); }
    Session session() { return Session{st, con, *dir}; }

    std::filesystem::path path;
    RepeatingKeys keys;
    Console con{keys, nullptr};
    std::unique_ptr<DataDir> dir;
    ChartState st;
};

template <class Operation>
void run(benchmark::State& state, Bench& b, Operation op) {
    Session s = b.session();
    for (auto _ : state) {
        copy_slot(b.st, 0, 2);
        op(s);
        benchmark::DoNotOptimize(b.st.body_lon[0][0]);
    }
}

void BM_Radix(benchmark::State& state) {
    Bench b("<Enter>");
    run(state, b, radix_operation);
}
BENCHMARK(BM_Radix)->Unit(benchmark::kMicrosecond);

// With the form of the place of residence typed each time.
void BM_Composite(benchmark::State& state) {
    Bench b("Moskva<Enter>-030000<Enter>+554500<Enter>-0373700<Enter>nj");
    run(state, b, composite_operation);
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMicrosecond);

// With its result screen, left with Enter.
void BM_Combined(benchmark::State& state) {
    Bench b("<Enter>");
    run(state, b, combined_operation);
}
BENCHMARK(BM_Combined)->Unit(benchmark::kMicrosecond);

// Placidus houses; its page left with Enter.
void BM_RadixMundan(benchmark::State& state) {
    Bench b("<Enter>", 2);
    run(state, b, radix_mundan);
}
BENCHMARK(BM_RadixMundan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
