#pragma once
// The screen colours of the configuration: normal text (entries 30 on 31),
// headings and input fields (32 on 33), key letters, defaults and typed
// answers (34), the "_" cursor mark (35; 16 added means blinking).
#include "state/session.h"

namespace orbi {

int config_color(const ChartState& st, int entry);
void normal_colors(Session& s);
void heading_colors(Session& s);
void key_color(Session& s);     // foreground only
void cursor_color(Session& s);  // foreground only

}  // namespace orbi
