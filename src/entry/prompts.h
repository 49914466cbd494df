#pragma once
// The dialog primitives every screen shares: the number inputs, the one-key
// question, the menu items and the "thinking" line.
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "state/session.h"

namespace orbi {

// The key hint of the number inputs: "1", blanks and the Enter mark.
extern const std::string ENTER_HINT;

// The last column inside the inner box of the prompt line.
constexpr int BOX_LAST_COL = 78;

// The number input of the menus at (row, col): ENTER_HINT in key colour, the
// cursor back at col, then one typed line (empty for Enter). Leaves key colour.
std::string hinted_input(Session& s, int row, int col);
// The same with `shown` in place of the hint. The cells up to the box's end
// are blanked first, so that a refused answer leaves nothing behind; the
// answer is limited to those cells and the cursor stays hidden.
std::string boxed_input(Session& s, int row, int col, std::string_view shown);

// Menu items from row `first_row` at column 8, one a row; the last `key_chars`
// characters of each text are its key, which stands in key colour at column
// `key_col`, the rest in normal colours.
void show_menu_items(Session& s, const char* const* items, int count, int first_row, int key_col,
                     int key_chars);

// Lower-cases the Latin capitals of a text.
std::string lower_case(std::string_view text);

// The key loop of a question at (row, col): the default in key colour and "_"
// in cursor colour, back to col, one key, lower-cased and echoed, until the
// key is one of `allowed` or Enter. Enter yields the default.
std::string key_loop(Session& s, int row, int col, std::string_view def, std::string_view allowed);

// The one-key question on row 22: the prompt from column 8 in normal colours,
// blanks to column 78, then the key loop after the prompt.
std::string ask_key(Session& s, std::string_view prompt, std::string_view def, std::string_view allowed);

// The title frame and the blinking "thinking" line of a computation; the
// first computation of a run says "Я думаю!", every later one "Я все еще думаю!".
void thinking(Session& s, bool first);

// Waits for a key and discards it.
void wait_key(Session& s);

// Where a sink takes what is handed to it, for a notice after "передан(а)":
// "в LPT1.PRN (в каталоге данных)", "в файл NAME" or "программе PROG ARGS",
// in at most `width` columns (a long name loses its middle).
std::string sink_place(const DataDir& dir, const SinkTarget& sink, size_t width);

// Where a finished print job went, as a line for row 25: the file of its
// pages (`paper`, from the job) in the data directory, else the printer sink;
// for pages the printing program did not take, the paper writer's notice;
// for an ORBIMETER_PRINTER of "|" without a program, that the job is in LPT1.PRN.
std::string print_notice(const DataDir& dir, const std::string& paper);

// The chart state's menu notice on row 25 in normal colours, shown once.
void show_menu_notice(Session& s);

}  // namespace orbi
