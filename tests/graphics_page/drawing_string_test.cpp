// The drawing-string language as segments from a start state, and drawn on a page.
#include "platform/graphics/drawing_string.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/page.h"

namespace orbi {
namespace {

struct Seg {
    double x1, y1, x2, y2;
};

void expect_segments(const DrawResult& r, const std::vector<Seg>& want) {
    ASSERT_EQ(r.segments.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.segments[i].x1, want[i].x1, 1e-9);
        EXPECT_NEAR(r.segments[i].y1, want[i].y1, 1e-9);
        EXPECT_NEAR(r.segments[i].x2, want[i].x2, 1e-9);
        EXPECT_NEAR(r.segments[i].y2, want[i].y2, 1e-9);
    }
}

TEST(DrawingString, MovesRelativeWithASignAbsoluteWithout) {
    const DrawState start{100, 50};
    const struct {
        const char* text;
        std::vector<Seg> want;
        double end_x, end_y;
    } cases[] = {
        {"M+0,-8", {{100, 50, 100, 42}}, 100, 42},   // sign on x: relative
        {"M32,184", {{100, 50, 32, 184}}, 32, 184},  // no sign: absolute pixel
        {"M-3,+1", {{100, 50, 97, 51}}, 97, 51},
        {"BM32,322", {}, 32, 322},                      // B: moved, nothing drawn
        {"BM+0,12 R2", {{100, 62, 102, 62}}, 102, 62},  // B holds for one move only
        {"U4 D2 L3 R1",
         {{100, 50, 100, 46}, {100, 46, 100, 48}, {100, 48, 97, 48}, {97, 48, 98, 48}},
         98,
         48},
        {"  u 4 ;r1", {{100, 50, 100, 46}, {100, 46, 101, 46}}, 101, 46},    // blanks, lower case
        {"S8 R2 M+1,1", {{100, 50, 104, 50}, {104, 50, 106, 52}}, 106, 52},  // two pixels a unit
        {"S13 M+4,0", {{100, 50, 113, 50}}, 113, 50},
        {"S8 M10,10", {{100, 50, 10, 10}}, 10, 10},  // absolute moves are not scaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DrawResult r = interpret_drawing_string(c.text, start);
        EXPECT_TRUE(r.ok);
        expect_segments(r, c.want);
        EXPECT_NEAR(r.end.x, c.end_x, 1e-9);
        EXPECT_NEAR(r.end.y, c.end_y, 1e-9);
    }
}

TEST(DrawingString, TurnAngleFromAVariableRotatesLaterMovesCounterClockwise) {
    const double a = 37.5 * 3.14159265 / 180;
    DrawVariables vars{{"turn", 37.5}};
    DrawResult r = interpret_drawing_string("R10 TA=turn; R10 M+0,-10 BM5,5 TA0 R1", DrawState{0, 0}, vars);
    ASSERT_TRUE(r.ok);
    // Before the turn: straight right. After it: right turned up (y falls), and up turned left.
    expect_segments(r, {{0, 0, 10, 0},
                        {10, 0, 10 + 10 * std::cos(a), -10 * std::sin(a)},
                        {10 + 10 * std::cos(a), -10 * std::sin(a), 10 + 10 * std::cos(a) - 10 * std::sin(a),
                         -10 * std::sin(a) - 10 * std::cos(a)},
                        {5, 5, 6, 5}});  // the absolute move is not turned; TA0 restores
    EXPECT_DOUBLE_EQ(r.end.angle, 0);
    // The same value written as a decimal number in the string.
    DrawResult d = interpret_drawing_string("TA=37.5 R10", DrawState{0, 0});
    ASSERT_EQ(d.segments.size(), 1u);
    EXPECT_NEAR(d.segments[0].x2, r.segments[1].x2 - 10, 1e-9);
    EXPECT_NEAR(d.segments[0].y2, r.segments[1].y2, 1e-9);
    // 90 degrees turns right into up, scale applied before the turn.
    DrawResult q = interpret_drawing_string("S8 TA90 R3", DrawState{0, 0});
    ASSERT_EQ(q.segments.size(), 1u);
    EXPECT_NEAR(q.segments[0].x2, 0, 1e-6);
    EXPECT_NEAR(q.segments[0].y2, -6, 1e-6);
}

TEST(DrawingString, AbsoluteMoveFromVariablesColoursAndFaults) {
    DrawVariables vars{{"px", 120}, {"py", 80}, {"s", 2}};
    DrawResult r = interpret_drawing_string("C4 BM=px;,=py; S=s; R4 C14 U2", DrawState{}, vars);
    ASSERT_TRUE(r.ok);
    expect_segments(r, {{120, 80, 122, 80}, {122, 80, 122, 79}});
    EXPECT_EQ(r.segments[0].colour, 4);
    EXPECT_EQ(r.segments[1].colour, 14);
    EXPECT_EQ(r.end.colour, 14);
    EXPECT_EQ(r.end.scale, 2);
    // A variable not given, an unknown letter or a missing number: the rest is still read.
    for (const char* bad : {"TA=nothing; R1", "X R1", "U R1", "M5 R1"}) {
        SCOPED_TRACE(bad);
        DrawResult b = interpret_drawing_string(bad, DrawState{});
        EXPECT_FALSE(b.ok);
        ASSERT_FALSE(b.segments.empty());
        EXPECT_NEAR(b.segments.back().x2 - b.segments.back().x1, 1, 1e-9);
    }
}

TEST(DrawingString, DrawnOnThePageInItsColoursFromThePenItKeeps) {
    GraphicsPage page(3);
    page.set_foreground(8);
    DrawState pen;
    // The curve of the quadrant starts this way: colour, scale, then separate strings.
    draw_string(page, "C1", pen);
    draw_string(page, "S=13", pen, {});
    draw_string(page, "BM32,322", pen);
    draw_string(page, "M+4,0", pen);
    EXPECT_EQ(pen.x, 45);
    EXPECT_EQ(pen.y, 322);
    for (int x = 32; x <= 45; ++x) EXPECT_EQ(page.pixel(x, 322), 1) << x;
    EXPECT_EQ(page.pixel(46, 322), 0);
    EXPECT_EQ(page.pixel(31, 322), 0);
    DrawState plain{10, 10};
    draw_string(page, "R3", plain);  // no colour asked: the foreground
    EXPECT_EQ(page.pixel(12, 10), 8);
}

}  // namespace
}  // namespace orbi
