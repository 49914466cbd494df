#include "state/name_tables.h"

namespace orbi {

void load_name_tables(ChartState&) {}  // placeholder until the tables land

}  // namespace orbi
