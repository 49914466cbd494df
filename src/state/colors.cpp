#include "state/colors.h"

#include "state/config_files.h"

namespace orbi {

int config_color(const ChartState& st, int entry) { return nearest_int16(config_value(st, entry)); }

void normal_colors(Session& s) { s.con.color(config_color(s.st, 30), config_color(s.st, 31)); }
void heading_colors(Session& s) { s.con.color(config_color(s.st, 32), config_color(s.st, 33)); }
void key_colors(Session& s) { s.con.color(config_color(s.st, 34), config_color(s.st, 31)); }
void cursor_colors(Session& s) { s.con.color(config_color(s.st, 35), config_color(s.st, 31)); }

void normal_color(Session& s) { s.con.color(config_color(s.st, 30)); }
void key_color(Session& s) { s.con.color(config_color(s.st, 34)); }
void cursor_color(Session& s) { s.con.color(config_color(s.st, 35)); }

}  // namespace orbi
