#include "astro/angles.h"

#include <gtest/gtest.h>

using namespace orbi::astro;

TEST(Angles, ReduceAndSexagesimal) {
    EXPECT_DOUBLE_EQ(reduce_360(-30), 330);
    EXPECT_DOUBLE_EQ(sexa_to_dec(17.15), 17.25);
    EXPECT_NEAR(dec_to_sexa(17.25), 17.15, 1e-12);
}
