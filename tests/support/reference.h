#pragma once
// The reference configuration as the configuration table lists it, its screen
// colours, and a chart state set up with it and the name tables.
#include <stdexcept>
#include <string>
#include <vector>

#include "state/chart_state.h"
#include "state/config_files.h"
#include "state/name_tables.h"
#include "support/temp_dir.h"

namespace orbi::test {

// Entries 1-35 of a fresh KONFIGP.DAT, entry 1 first.
inline const std::vector<std::string> REFERENCE_CONFIG_LINES = {
    "1", "3", "50", "1", "j", "3", "6", "1", "16158", "10612", "n",  "n",  "n", "l", "33", "j",  "1", "1",
    "g", "p", "1",  "1", "j", "j", "l", "n", "n",     "j",     "14", "15", "1", "0", "7",  "10", "31"};

// Its colours (entries 30-35): normal 15 on 1, headings and fields 0 on 7,
// key letters 10, the cursor mark 31 (15 blinking).
constexpr int NORMAL_FG = 15, NORMAL_BG = 1, FIELD_FG = 0, FIELD_BG = 7, EMPHASIS_FG = 10;

// The name tables and the reference configuration, as a start with a fresh
// KONFIGP.DAT leaves them.
inline void load_reference_state(ChartState& st) {
    load_name_tables(st);
    std::string error;
    if (!parse_configuration(st, crlf_lines(REFERENCE_CONFIG_LINES), error))
        throw std::runtime_error("reference configuration: " + error);
}

// 33 distinct lines for a KONFIG.DAT: "f0" to "f32".
inline std::vector<std::string> numbered_data_lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 33; ++i) lines.push_back("f" + std::to_string(i));
    return lines;
}

}  // namespace orbi::test
