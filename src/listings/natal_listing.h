#pragma once
// The natal listing (task-menu "l"): the radix or local-house chart of the
// first person on one long page, after the header block.
#include "listings/listing_output.h"

namespace orbi {

void natal_listing(ListingOutput& out);

}  // namespace orbi
