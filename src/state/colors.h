#pragma once
// The screen colours of the configuration: normal text (entries 30 on 31),
// headings and input fields (32 on 33), key letters, defaults and typed
// answers (34), the "_" cursor mark (35; 16 added means blinking).
// A name ending in _colors sets foreground and background (key letters and the
// cursor mark stand on the normal background); one ending in _color sets the
// foreground alone and leaves the background as it is.
#include "state/session.h"

namespace orbi {

// A colour entry of the configuration as a number, taken to the nearest integer.
int config_color(const ChartState& st, int entry);

void normal_colors(Session& s);   // 30 on 31
void heading_colors(Session& s);  // 32 on 33
void key_colors(Session& s);      // 34 on 31
void cursor_colors(Session& s);   // 35 on 31

void normal_color(Session& s);  // 30
void key_color(Session& s);     // 34
void cursor_color(Session& s);  // 35

}  // namespace orbi
