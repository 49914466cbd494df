/*
 * Looks up colour entries in the chart state on each call and passes them straight to the console;
 * nothing is cached, so a changed entry shows at the next call.
 */
#include "state/colors.h"

#include "state/config_files.h"

namespace orbi {

// No range check here: init_state has already replaced colours outside their range.
int config_color(const ChartState& st, int entry) { return nearest_int16(config_value(st, entry)); }

void normal_colors(Session& s) {
    s.con.color(config_color(s.st, CFG_TEXT_FG), config_color(s.st, CFG_TEXT_BG));
}
void heading_colors(Session& s) {
    s.con.color(config_color(s.st, CFG_HEADING_FG), config_color(s.st, CFG_HEADING_BG));
}
void key_colors(Session& s) { s.con.color(config_color(s.st, CFG_KEY_FG), config_color(s.st, CFG_TEXT_BG)); }
void cursor_colors(Session& s) {
    s.con.color(config_color(s.st, CFG_CURSOR_FG), config_color(s.st, CFG_TEXT_BG));
}

void normal_color(Session& s) { s.con.color(config_color(s.st, CFG_TEXT_FG)); }
void key_color(Session& s) { s.con.color(config_color(s.st, CFG_KEY_FG)); }
void cursor_color(Session& s) { s.con.color(config_color(s.st, CFG_CURSOR_FG)); }

}  // namespace orbi
