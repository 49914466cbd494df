#include "shell/chart_compute.h"

namespace orbi {

void compute_chart(ChartState&, int, int) {}  // placeholder until the computation lands

}  // namespace orbi
