#pragma once
// The chart operations of the main menu, by the numbers the menu gives them
// and the chart state keeps in `operation`.

namespace orbi {

enum Operation : int {
    OP_RADIX = 1,
    OP_COMPARISON = 2,            // the second person's radix beside the first's
    OP_HOUSES = 3,                // the house horoscope
    OP_HOUSE_COMPARISON = 4,      // the second person's house horoscope beside the first's
    OP_MOON_NODE = 5,             // the moon-node horoscope
    OP_MOON_NODE_COMPARISON = 6,  // the second person's moon-node horoscope beside the first's
    OP_LOCAL_HOUSES = 7,
    OP_COMPOSITE = 8,
    OP_RELOCATION = 9,
    OP_COMBINED = 10,
    OP_TRANSITS = 11,
    OP_PROGRESSIONS = 12,  // the progressed chart alone
    OP_SOLAR_ARCS = 13,
    OP_SOLAR_RETURN = 14,
    OP_LUNAR_RETURN = 15,
    OP_SEPTAR = 16,
    OP_RADIX_MUNDAN = 17,
    OP_HOUSE_TRIPEL = 18,
    OP_PARTNER_TRIPEL = 19,
    OP_BIORHYTHMS = 20,
    OP_PROGRESSIONS_BESIDE = 21,  // the progressed chart beside the radix
    OP_TRANSIT_YEAR = 22,
};

}  // namespace orbi
