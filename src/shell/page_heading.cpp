#include "shell/page_heading.h"

#include <cmath>

namespace orbi {

double shown_value(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace orbi
