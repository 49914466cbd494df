#pragma once
// The age-point listing (task-menu "r" for the radix, "m" for the moon-node
// horoscope): every house entry, invert and low point, sign entry and aspect of
// the age point in 72 years, gathered in APLST.TXT and printed in six columns.
#include <string>

#include "listings/listing_output.h"

namespace orbi {

// The scratch file of the listing; it exists only while the listing runs.
inline constexpr const char* AGE_POINT_FILE = "APLST.TXT";
inline constexpr int AGE_POINT_RECORD = 9;

// The 26 points of the listing in degrees: bodies 0-11, the beginning of the
// zodiac, the invert points and the low points of houses 1-6, the node point.
struct AgePoints {
    double pos[26]{};
};
AgePoints age_point_positions(const ChartState& st, char letter);

// The whole listing for "r" or "m". False, with the message, when APLST.TXT
// cannot be written; the file is gone afterwards in every case.
bool age_progressions(ListingOutput& out, char letter, std::string& error);

}  // namespace orbi
