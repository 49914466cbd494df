#pragma once
// The astrological symbols of the listings: 11 bodies (Sun ... Pluto, node),
// 12 signs and 7 aspects (kind - 1), for the printer and for the screen.
#include <cstdint>

namespace orbi {

extern const uint8_t PRINTER_BODY_SYMBOL[11][8];
extern const uint8_t PRINTER_SIGN_SYMBOL[12][16];
extern const uint8_t PRINTER_ASPECT_SYMBOL[7][8];

// 9 x 8 pixels (the ninth column always off) and 17 x 8 pixels.
extern const uint8_t SCREEN_BODY_SYMBOL[11][8];
extern const uint8_t SCREEN_ASPECT_SYMBOL[7][8];
extern const uint8_t SCREEN_SIGN_SYMBOL[12][24];

}  // namespace orbi
