// The configuration readers: any KONFIGP.DAT and KONFIG.DAT text is read or
// refused with a message, and what was read survives a save and a reload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "graphics/hpgl_plot.h"
#include "platform/files.h"
#include "state/config_entries.h"
#include "state/config_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The input is both files, cut at the first NUL byte.
    const size_t cut = input.find('\0');
    const std::string config = input.substr(0, cut);
    const std::string sets = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    DataDir dir(fuzz::empty_dir());
    std::string error;
    fuzz::require(dir.write_file("KONFIGP.DAT", config, error), "cannot write the fixture");
    fuzz::require(dir.write_file("KONFIG.DAT", sets, error), "cannot write the fixture");

    ChartState st;
    std::vector<std::string> created, notices;
    if (!init_state(st, dir, created, notices, error)) {
        fuzz::require(!error.empty(), "a refused file without a message");
        return 0;
    }
    fuzz::require(st.house_system >= 1 && st.house_system <= 9, "a house system outside 1-9 kept");
    // Whatever the numbers, the plot set-up of every plotter type is made
    // without a conversion the sanitizers object to.
    for (const char* type : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        ChartState plotting = st;
        plotting.config[CFG_PLOTTER] = type;
        gfx::PlotterConfig pc = gfx::plotter_config(plotting);
        gfx::Sheet sheet;
        fuzz::require(gfx::sheet_for(pc, sheet), "a known plotter type without its sheet");
        gfx::PlotFile plot(pc, sheet, type[0] == '3');
        plot.setup(1);
        plot.set_pen(14);
        plot.text_page();
        plot.finish();
    }
    for (int d = 0; d < DATA_SETS; ++d)
        for (int f = 0; f < DATA_FIELDS; ++f)
            fuzz::require(int(st.data_text[d][f].size()) <= FIELD_WIDTH[f], "a field longer than its width");

    fuzz::require(save_configuration(st, dir, error), "the configuration cannot be saved");
    fuzz::require(save_data_sets(st, dir, error), "the data sets cannot be saved");
    ChartState again;
    created.clear();
    notices.clear();
    fuzz::require(init_state(again, dir, created, notices, error), "a saved file cannot be read back");
    for (int e = 1; e <= CONFIG_ENTRIES; ++e)
        fuzz::require(again.config[size_t(e)] == st.config[size_t(e)], "an entry changed on save and reload");
    for (int d = 0; d < DATA_SETS; ++d)
        for (int f = 0; f < DATA_FIELDS; ++f)
            fuzz::require(again.data_text[d][f] == st.data_text[d][f], "a field changed on save and reload");
    return 0;
}
