#pragma once
// The listings of the task menu: "l" the natal listing, "r" and "m" the
// age-point listings of the radix and of the moon-node horoscope, printed on
// "LPT1:" or shown on the screen.
#include <string>
#include <vector>

#include "state/session.h"

namespace orbi {

// answer 'j' prints, anything else shows. True when the listing was written
// to the end; otherwise a message on row 22 has said why and waited for a key.
// A printed listing's `paper` is the file its pages went to ("" for none).
bool print_listing(Session& s, char letter, char answer, int printer, std::string* paper = nullptr);

// Prints lines of text (CP866) on "LPT1:" after the header of the listings,
// one print job. True when it was printed; otherwise a message on row 22 has
// said why and waited for a key. `paper` as for print_listing.
bool print_text_listing(Session& s, const std::vector<std::string>& lines, int printer,
                        std::string* paper = nullptr);

}  // namespace orbi
