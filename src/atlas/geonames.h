#pragma once
// The GeoNames tables the atlas is made from: the places of at least 1000
// inhabitants (cities1000.txt, tab-separated) and the names of the
// first-level regions (admin1.json: [{"code": "RU.48", "name": "Moscow"}, ...]).
#include <istream>
#include <map>
#include <string>

#include "atlas/atlas_file.h"

namespace orbi::atlas {

// Region names by "CC.code"; false with a message when the text is not such a table.
bool read_regions(std::istream& json, std::map<std::string, std::string>& regions, std::string& error);

// One line of cities1000.txt as a place; false for a line that is not one
// (too few columns, no zone, a coordinate that is no number).
bool place_from_line(const std::string& line, const std::map<std::string, std::string>& regions,
                     PlaceInput& place);

}  // namespace orbi::atlas
