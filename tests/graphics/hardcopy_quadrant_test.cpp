// The hardcopy stream of the Hercules page, and the quadrant's house positions.
#include <gtest/gtest.h>

#include "graphics/hardcopy_stream.h"
#include "graphics/quadrant_geometry.h"

using namespace orbi::gfx;

TEST(HerculesStream, StripesOfAnnouncedLengthBottomLineFirst) {
    // A page with a marker byte in column 0 of the top line and column 89 of the bottom line.
    std::vector<uint8_t> page(size_t(HERCULES_HEIGHT * HERCULES_LINE_BYTES), 0);
    page[0] = 0xA5;
    page[size_t(347 * 90 + 89)] = 0x3C;
    const std::string out = hercules_stream(page);
    ASSERT_EQ(out.substr(0, 5), std::string("\x1b"
                                            "A\x08\r\n"));
    const size_t stripe = 4 + 413 + 2;
    ASSERT_EQ(out.size(), 5 + 90 * stripe + 2);
    for (int c = 0; c < 90; ++c) {
        SCOPED_TRACE(c);
        const size_t at = 5 + size_t(c) * stripe;
        EXPECT_EQ(out.substr(at, 4), std::string("\x1bK\x9d\x01"));  // 157 + 256 x 1 = 413 bytes
        EXPECT_EQ(out.substr(at + 4, 65), std::string(65, '\0'));
        EXPECT_EQ(out.substr(at + 4 + 413, 2), "\r\n");
    }
    // Column 0: its last data byte is scan line 0; column 89: its first is line 347.
    EXPECT_EQ(uint8_t(out[5 + 4 + 412]), 0xA5);
    EXPECT_EQ(uint8_t(out[5 + 89 * stripe + 4 + 65]), 0x3C);
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

TEST(QuadrantPositions, BodiesBetweenTheCusps) {
    // Unequal houses with the wrap in house 10 (cusp 10 at 350, cusp 11 at 20).
    std::array<double, 13> cusp = {0, 80, 110, 140, 170, 200, 230, 260, 290, 320, 350, 20, 50};
    struct Case {
        double lon, pos;
    };
    const Case cases[] = {{200, 120},  // exactly on cusp 5: (5 - 1) x 30
                          {80, 0},     // on the ascendant
                          {5, 285},    // halfway through house 10, across 0 degrees
                          {65, 345},   // halfway through house 12
                          {95, 15}};
    for (const Case& c : cases) EXPECT_NEAR(quadrant_house_position(c.lon, cusp), c.pos, 1e-9) << c.lon;
}

TEST(QuadrantPositions, RowsAndColumns) {
    EXPECT_NEAR(G30, 11.459, 0.001);
    QuadrantPlace asc = quadrant_place(0);  // p = 41.459: quadrant 1
    EXPECT_EQ(asc.quadrant, 1);
    EXPECT_NEAR(asc.x, 41.459 * 71 / 90 + 5, 0.001);
    // 330 + g30 wraps into quadrant 1 (the row starts g30 before the twelfth house ends).
    QuadrantPlace wrapped = quadrant_place(330 + G30);
    EXPECT_EQ(wrapped.quadrant, 1);
    EXPECT_NEAR(wrapped.x, 2 * G30 * 71 / 90 + 5, 1e-9);
    EXPECT_EQ(quadrant_place(330 - G30 + 0.01).quadrant, 1);
    EXPECT_EQ(quadrant_place(330 - G30 - 0.01).quadrant, 4);
    EXPECT_EQ(quadrant_place(100).quadrant, 2);
}
