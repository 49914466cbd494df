#pragma once
// The batch commands "orbimeter chart" and "orbimeter houses": one chart, or the
// houses alone, computed as the interactive program does and written as JSON.
#include <array>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/atlas_command.h"
#include "platform/json_writer.h"
#include "state/chart_state.h"

namespace CLI {
class App;
}

namespace orbi {

class Ephemeris;

// Options of one chart as typed: the texts of "orbimeter chart"'s options.
struct ChartOptions {
    std::optional<std::string> date, time, summer, zone, lat, lon, jd, ephemeris;  // summer: n when not given
    std::string place;  // an atlas place instead of zone, summer, lat and lon (empty: none)
    std::string houses = "1";
    bool record_keys = false;  // messages name the keys of a JSON record ("zone"), not the options (--zone)
};

// Bad input of a chart: the message names the option (or the record's key).
struct ChartInputError {
    std::string message;
};

// One chart as the batch commands compute it, with the daily motions of the
// aspect points (point 11 is the ascendant, as in the aspects).
struct BatchChart {
    ChartState st;
    std::array<double, 12> motion{};
    double asc = 0, mc = 0;              // the angles themselves, degrees (cusps 1 and 10 may differ)
    int house_system_used = 1;           // the system computed (6 where the one asked for has no cusps there)
    std::optional<PlaceAtMoment> place;  // the atlas place of --place and its zone
};

// The full computation of the options' chart, then its aspects and the motions;
// throws ChartInputError on bad input or a moment the ephemeris does not cover.
void compute_batch_chart(const ChartOptions& o, BatchChart& chart);

// The keys and values of a computed chart, exactly as "orbimeter chart" writes
// them, into the object the writer has open.
void write_batch_chart(JsonWriter& w, const BatchChart& chart);

// The chart's whole object: one line (indent < 0), or laid out as chart writes it (2).
std::string batch_chart_text(const BatchChart& chart, int indent = -1);

// argv[1] is "chart", "houses" or "transits". Writes JSON to standard output; returns the exit status.
int run_batch_command(int argc, char** argv);

// The same with the words after the program name (args[0] is "chart" or
// "houses") and the two output streams: 0 after the JSON is written, 1 with a
// message naming the option on bad input.
int run_batch(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The readers of the batch commands' option texts, for the commands in files
// of their own; each throws ChartInputError naming the option.
// A day DD.MM.sYYYY as --from and --to take it: the Julian day of its 0 h on
// the clock of a zone (h.mmss, added to the clock to give UT); a day the
// calendar lacks runs on, and `warnings` says which day is used.
double read_period_day(std::string_view option, std::string_view text, double zone_hms,
                       std::vector<std::string>& warnings);
// A zone +-hh.mmss: its h.mmss value.
double read_zone(std::string_view option, std::string_view text);
// --aspects K,K,...: the kinds 1-7.
std::array<bool, 8> read_aspect_kinds(std::string_view text);

// The period --from and --to give, as Julian days of UT on the clock of a zone
// (h.mmss): --from its day's 0 h (default today), --to the day after the last
// (default the same date a year after --from). Refuses a period that does not
// end after it begins or is longer than a hundred years.
struct PeriodBounds {
    double from_jd, to_jd;
};
PeriodBounds read_period(const std::optional<std::string>& from, const std::optional<std::string>& to,
                         double zone_hms, std::vector<std::string>& warnings);
// Refuses a period with an end the ephemeris does not cover, naming the option.
void check_period_covered(Ephemeris& eph, double from_jd, double to_jd);
// The warning of a classic calendar with moments outside the years the theory
// holds: the JSON array has no place for it.
std::string classic_period_warning(bool period_outside, bool radix_outside);

}  // namespace orbi
