#pragma once
// Start-up of the chart state and the two configuration files of the data
// directory: KONFIGP.DAT (35 program options, one per line) and KONFIG.DAT
// (the 33 fields of the three data sets, one per line).
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "state/chart_state.h"

namespace orbi {

constexpr std::string_view CONFIG_FILE = "KONFIGP.DAT";
constexpr std::string_view DATA_FILE = "KONFIG.DAT";
constexpr int DATA_LINES = DATA_SETS * DATA_FIELDS;  // 33

// The 35 entries of a fresh KONFIGP.DAT, entry 1 first.
extern const char* const REFERENCE_CONFIG[CONFIG_ENTRIES];

// Sets the constants and the name tables, reads KONFIGP.DAT and KONFIG.DAT and
// sets the start values of the scalars. A missing file is created (the
// reference configuration, or 33 empty lines) and its name added to `created`.
// False, with a message naming the file (and the line) in `error`, when a file
// exists but cannot be read or is too short, or cannot be created; nothing is
// written then.
bool init_state(ChartState& st, DataDir& dir, std::vector<std::string>& created, std::string& error);
// The same, and `notices` gets a line (CP866) for every entry taken otherwise
// than it stood: a house system outside 1-9 computed as Koch, a colour outside
// its range replaced by the reference value, a data set cut to the field widths.
bool init_state(ChartState& st, DataDir& dir, std::vector<std::string>& created,
                std::vector<std::string>& notices, std::string& error);

// The widths of the data-set fields 0-10 on the form; longer texts from
// KONFIG.DAT are cut to them when read.
extern const int FIELD_WIDTH[DATA_FIELDS];

// Reads the entries 1-35 of a KONFIGP.DAT text; entry 2 "4" becomes "3" and
// printer, card and house_system take the numbers of entries 1, 2 and 4.
bool parse_configuration(ChartState& st, const std::string& bytes, std::string& error);
// Entry 1, the printer type, checked as the start checks it: outside 1-4 (or
// not a whole number) it is the reference type 1, and `printer` follows.
// Returns the start's notice (CP866), or "" when the entry stands.
std::string check_printer_entry(ChartState& st);
// Reads the 33 fields of a KONFIG.DAT text into data_text.
bool parse_data_sets(ChartState& st, const std::string& bytes, std::string& error);

// Copies the chart of slot src into slot dst.
void copy_slot(ChartState& st, int dst, int src);

// Write KONFIGP.DAT (entries 1-35) and KONFIG.DAT (data sets 0-2, fields 0-10),
// each to a temporary file renamed over the old one. False, with a message, when
// the write fails; the old file is then left as it was.
bool save_configuration(ChartState& st, DataDir& dir, std::string& error);
bool save_data_sets(ChartState& st, DataDir& dir, std::string& error);
// The same when the program is closed at any point: a data set whose form is
// still open goes back to what it was before the form, and is saved so.
bool save_data_sets_on_close(ChartState& st, DataDir& dir, std::string& error);

// A configuration entry as a number (0 when it does not read as one).
double config_value(const ChartState& st, int entry);
// A number taken to the nearest integer, ties to the even one; 0 when it does
// not fit a 16-bit integer.
int16_t nearest_int16(double value);

}  // namespace orbi
