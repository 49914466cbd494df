// The orbs of the chart's aspects and whether they apply: on 12 April 1992 at
// 14:30 in Berlin the Moon applies to its trine with the Sun and separates
// from its opposition to Saturn; every aspect's orb is its separation minus the
// exact angle, and minutes later every applying aspect is closer to exactness.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/orbs.h"
#include "commands/batch.h"

namespace orbi {
namespace {

using Json = nlohmann::json;

Json chart(const std::string& ephemeris, const std::string& time) {
    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart",     "--date",      "12.04. 1992", "--time",   time,
                                           "--zone",    "-01.0000",    "--lat",       "+52.3105", "--lon",
                                           "-013.2400", "--ephemeris", ephemeris};
    EXPECT_EQ(run_batch(args, out, err), 0) << err.str();
    return Json::parse(out.str());
}

const Json* aspect(const Json& j, int i, int k) {
    for (const Json& a : j["aspects"])
        if (a["i"] == i && a["j"] == k) return &a;
    return nullptr;
}

double point(const Json& j, int p) {
    return p == 11 ? j["cusps"][0].get<double>() : j["bodies"][p]["lon"].get<double>();
}

TEST(AspectOrbs, MoonAppliesToOneAspectAndSeparatesFromAnother) {
    for (const std::string ephemeris : {"classic", "precise"}) {
        SCOPED_TRACE(ephemeris);
        const Json now = chart(ephemeris, "14.3000");
        // Four minutes on: the ascendant moves a degree, the Moon two minutes of arc.
        const Json later = chart(ephemeris, "14.3400");
        const Json* trine = aspect(now, 0, 1);
        const Json* opposition = aspect(now, 1, 6);
        ASSERT_TRUE(trine && opposition);
        EXPECT_EQ((*trine)["kind"], 5);
        EXPECT_NEAR((*trine)["orb"].get<double>(), -1.66, 0.01);
        EXPECT_TRUE((*trine)["applying"].get<bool>());
        EXPECT_EQ((*opposition)["kind"], 7);
        EXPECT_NEAR((*opposition)["orb"].get<double>(), -4.42, 0.01);
        EXPECT_FALSE((*opposition)["applying"].get<bool>());

        for (const Json& a : now["aspects"]) {
            const int i = a["i"], k = a["j"], kind = a["kind"];
            double sep = std::fabs(point(now, i) - point(now, k));
            if (sep > 180) sep = 360 - sep;
            EXPECT_NEAR(a["orb"].get<double>(), sep - 30 * (kind - 1), 1e-9) << i << "-" << k;
            const Json* next = aspect(later, i, k);
            if (next == nullptr) continue;
            const double change = std::fabs((*next)["orb"].get<double>()) - std::fabs(a["orb"].get<double>());
            if (std::fabs(change) < 1e-7) continue;  // standing still
            EXPECT_EQ(a["applying"].get<bool>(), change < 0) << i << "-" << k << " orb " << a["orb"];
        }
    }
}

TEST(AspectOrbs, SignAndMotionAcrossZeroDegrees) {
    struct Case {
        double lon_i, lon_j, motion_i, motion_j;
        int kind;
        double orb;
        bool applying;
    };
    const Case cases[] = {
        {358, 2, 13, 1, 1, 4, true},    // conjunction across 0: the faster one behind closes in
        {2, 358, 13, 1, 1, 4, false},   // ... and ahead runs away
        {10, 98, 1, 0, 4, -2, false},   // a square 2 short, the gap shrinking: away from exact
        {10, 98, -1, 0, 4, -2, true},   // retrograde, the gap grows towards 90
        {0, 181, 0.5, 0, 7, -1, true},  // the opposition 1 short, closing
        {0, 180, 13, 1, 7, 0, false},   // exact: neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon_i << " " << c.lon_j << " kind " << c.kind);
        EXPECT_NEAR(aspect_orb(c.lon_i, c.lon_j, c.kind), c.orb, 1e-9);
        EXPECT_EQ(aspect_applying(c.lon_i, c.lon_j, c.motion_i, c.motion_j, c.kind), c.applying);
    }
}

}  // namespace
}  // namespace orbi
