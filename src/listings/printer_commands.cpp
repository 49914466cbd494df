/*
 * Builds the table for one printer type: the entries common to the four types first, then those
 * that differ, chosen by the switch.
 */
#include "listings/printer_commands.h"

namespace orbi {

namespace {

// Taking numbers instead of a string literal keeps the zero bytes, at which a C string would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(char(v));
    return out;
}

constexpr int ESC = 27;

}  // namespace

std::optional<PrinterCommands> printer_commands(int printer, bool on_paper) {
    // Callers must test for the empty result before using an entry.
    if (printer < 1 || printer > 4) return std::nullopt;
    PrinterCommands c;
    c[5] = bytes({ESC, '-', 1});
    c[6] = bytes({ESC, '-', 0});
    // The two bytes after 'L' are the column count, low byte first; here two blank columns follow
    // as data.
    c[7] = bytes({ESC, 'L', 2, 0, 0, 0});
    c[8] = bytes({ESC, 'L', 6, 0, 0, 0, 0, 0, 0, 0});
    // Only the start of an image: exactly 8 data bytes must come next, or 16 for entry 10, else
    // the printer takes following text as dots.
    c[9] = bytes({ESC, 'L', 8, 0});
    c[10] = bytes({ESC, 'L', 16, 0});
    c[11] = bytes({ESC, 14});
    c[12] = "";
    c[13] = bytes({9});
    c[15] = bytes({179});
    switch (printer) {
        case 1:  // NEC P5/P6/P7 (+)
            c[0] = bytes({17});
            c[1] = bytes({28, 'I', 1});
            c[2] = bytes({ESC, 'e', 0, 37});
            c[3] = bytes({ESC, 'e', 0, 48});
            c[4] = bytes({ESC, '$', 0, 0});
            c[14] = bytes({ESC, '2'});
            break;
        case 2:  // IBM Proprinter, STAR
            c[0] = bytes({17, 24});
            c[1] = bytes({ESC, '6'});
            c[2] = bytes({ESC, 'D', 37, 0});
            c[3] = bytes({ESC, 'D', 48, 0});
            // Spacing 1, a carriage return, then spacing 12 again, as in entry 14. The two values
            // must agree, or rows after an underline change height; type 4 uses 11 in both.
            c[4] = bytes({ESC, 'A', 1, ESC, '2', 13, ESC, 'A', 12, ESC, '2'});
            c[14] = bytes({ESC, 'A', 12, ESC, '2'});
            // This printer has no box-drawing bar: "!" stands for it on paper.
            if (on_paper) c[15] = "!";
            break;
        case 3:  // EPSON
            c[0] = bytes({17, ESC, 'x', 1});
            c[1] = bytes({ESC, 'R', 0, ESC, 't', 1, ESC, '6'});
            c[2] = bytes({ESC, 'D', 37, 0});
            c[3] = bytes({ESC, 'D', 48, 0});
            c[4] = bytes({ESC, 'A', 1, 13, ESC, 'A', 12});
            c[14] = bytes({ESC, 'A', 12});
            break;
        case 4:  // Toshiba
            c[0] = bytes({17});
            c[1] = bytes({ESC, 'R', 0, ESC, 't', 1, ESC, '6'});
            c[2] = bytes({ESC, 'D', 37, 0});
            c[3] = bytes({ESC, 'D', 48, 0});
            c[4] = bytes({ESC, 'A', 1, ESC, '2', 13, ESC, 'A', 11, ESC, '2'});
            c[14] = bytes({ESC, 'A', 11});
            break;
    }
    return c;
}

}  // namespace orbi
