#pragma once
// The printer command strings of the listings, one table for each of the four
// printer types of the configuration.
#include <array>
#include <optional>
#include <string>

namespace orbi {

// Entries 0-15: 0 condensed print, 1 character set, 2 and 3 the tab stops of
// the right-hand table and the age-point column, 4 the small step down for
// underlining a row, 5 and 6 underline on and off, 7 two empty dot columns, 8
// six empty dot columns, 9 and 10 the start of 8 and 16 dot columns, 11 double
// width for one line, 12 empty, 13 horizontal tab, 14 line spacing, 15 the
// column separator.
using PrinterCommands = std::array<std::string, 16>;

// The table of printer type 1-4 ("NEC P5/P6/P7 (+)", "IBM Proprinter, STAR",
// "EPSON", "Toshiba"); `on_paper` is false when the listing is shown on the
// screen (the separator of type 2 is "!" only on paper). No table for any
// other type.
std::optional<PrinterCommands> printer_commands(int printer, bool on_paper);

}  // namespace orbi
