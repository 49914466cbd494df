#pragma once
// The batch commands "orbimeter chart" and "orbimeter houses": one chart, or the
// houses alone, computed as the interactive program does and written as JSON.
#include <array>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "state/chart_state.h"

namespace orbi {

// Options of one chart as typed: the texts of "orbimeter chart"'s options.
struct ChartOptions {
    std::optional<std::string> date, time, summer, zone, lat, lon, jd, ephemeris;  // summer: n when not given
    std::string houses = "1";
};

// Bad input of a chart: the message names the option.
struct ChartInputError {
    std::string message;
};

// One chart as the batch commands compute it, with the daily motions of the
// aspect points (point 11 is the ascendant, as in the aspects).
struct BatchChart {
    ChartState st;
    std::array<double, 12> motion{};
    double asc = 0, mc = 0;  // the angles themselves, degrees (cusps 1 and 10 may differ)
};

// The full computation of the options' chart, then its aspects and the motions;
// throws ChartInputError on bad input or a moment the ephemeris does not cover.
void compute_batch_chart(const ChartOptions& o, BatchChart& chart);

// The JSON object of a computed chart, exactly as "orbimeter chart" writes it.
nlohmann::ordered_json batch_chart_json(const BatchChart& chart);

// Both steps: the object of the options' chart (throws ChartInputError).
nlohmann::ordered_json chart_object(const ChartOptions& o);

// argv[1] is "chart" or "houses". Writes JSON to standard output; returns the exit status.
int run_batch_command(int argc, char** argv);

// The same with the words after the program name (args[0] is "chart" or
// "houses") and the two output streams: 0 after the JSON is written, 1 with a
// message naming the option on bad input.
int run_batch(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace orbi
