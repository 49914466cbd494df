#pragma once
// A printer stream read back as the paper it would have come out as.
//
// The program's printouts are byte streams for a dot-matrix printer of one of
// the four printer types of the configuration: text in the printer's CP866
// character table, the command strings of the listings, the bit-image symbols
// and the hardcopy's bit images, line spacing, tabs and form feeds. Reading a
// stream moves a print head over pages: every character and every dot lands
// where the printer would put it. Bytes and commands the program never sends
// are skipped and counted; a stream that ends inside a command gives the pages
// up to there and says so.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbi::paper {

// Positions on the page: across in 1/120 inch, down in 1/216 inch, both from
// the top left corner of the printable area (the left margin and the top of form).
constexpr int ACROSS_PER_INCH = 120;
constexpr int DOWN_PER_INCH = 216;
// 10 characters an inch; twice as wide after a shift-out.
constexpr int CELL = ACROSS_PER_INCH / 10;
// The pins of the head lie 1/72 inch apart.
constexpr int PIN = DOWN_PER_INCH / 72;
// 80 characters a line: what lies beyond goes onto the next line, as the
// printer's own line break does.
constexpr int LINE_WIDTH = 80 * CELL;

struct PaperSize {
    const char* name;
    double width_in, height_in;  // the sheet
    double left_in, top_in;      // where the printable area begins
    double bottom_in;            // the free strip above the sheet's lower edge
};
// Fan-fold paper 240 mm wide, 12 inches long, and a sheet of A4.
extern const PaperSize FAN_FOLD;
extern const PaperSize A4;

struct PaperChar {
    int x, y;      // left edge and top of the line
    uint8_t byte;  // CP866
    bool wide;     // shift-out: double width
    bool underline;
};

struct PaperDot {
    int x, y;  // the dot's centre column and pin
};

struct PaperPage {
    std::vector<PaperChar> chars;
    std::vector<PaperDot> dots;
    bool empty() const { return chars.empty() && dots.empty(); }
};

struct Printout {
    std::vector<PaperPage> pages;
    long skipped_bytes = 0;     // control bytes the program never sends
    long skipped_commands = 0;  // escape sequences the program never sends
    bool cut = false;           // the stream ended inside a command or a bit image
    std::string cut_message;    // which command, when cut
    // One line for the user: pages, what was skipped, where the stream broke off.
    std::string summary() const;
};

// The printer type's name (1-4) as the configuration lists it; "" for others.
const char* printer_name(int printer_type);

// Reads a whole stream for printer type 1-4 (others are read as type 1)
// onto pages of the given size. Never fails: there is always one page.
Printout read_printer_stream(std::string_view bytes, int printer_type, const PaperSize& paper = FAN_FOLD);

}  // namespace orbi::paper
