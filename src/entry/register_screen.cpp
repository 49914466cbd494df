#include "entry/register_screen.h"

#include "platform/format.h"

namespace orbi::registers {

namespace {
int config_colour(const Session& s, int entry) { return int(to_number(s.st.config[size_t(entry)])); }
}  // namespace

void normal_colours(Session& s) { s.con.color(config_colour(s, 30), config_colour(s, 31)); }
void field_colours(Session& s) { s.con.color(config_colour(s, 32), config_colour(s, 33)); }
void emphasis(Session& s) { s.con.color(config_colour(s, 34), config_colour(s, 31)); }
void normal_foreground(Session& s) { s.con.color(config_colour(s, 30)); }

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
