#pragma once
// A name-register record as one JSON object: its ten fields in their stored
// forms (UTF-8) and the Julian day of its moment. The form register export
// writes and import and the chart of every record read.
#include <nlohmann/json.hpp>

#include "entry/aaf.h"

namespace orbi {

// {"surname", "first_name", "date", "time", "summer", "place", "zone", "lat",
//  "lon", "notes", "jd"}; "jd" is null when date, time or zone cannot be read.
nlohmann::ordered_json record_json(const DataFields& fields);

// True for an object of that form (it has a "surname").
bool is_record_json(const nlohmann::json& object);

// The fields of such an object, checked against their stored forms; a "jd"
// decides the moment as in the exchange format.
ImportedRecord fields_from_json(const nlohmann::json& object);

}  // namespace orbi
