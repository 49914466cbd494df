#include "entry/register_screen.h"

namespace orbi::registers {

void blanks_to(Session& s, int col) {
    int n = col - s.con.cursor_col() + 1;
    if (n > 0) s.con.spc(n);
}

void print_on_row(Session& s, std::string_view text) {
    int room = COLS - s.con.cursor_col() + 1;
    if (room <= 0) return;
    s.con.print(text.substr(0, size_t(room)));
}

}  // namespace orbi::registers
