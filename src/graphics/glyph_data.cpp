/*
 * Keeps the drawings of the chart's bodies and signs as fixed tables and hands them out in the
 * form a caller draws with. Bodies are bitmaps in three sets, which image_record packs into 16-bit
 * words, and pen strings for the plotter. Signs are lists of strokes and dots put together by
 * SignBuilder, or outline paths that sign_outline_drawing turns into draw commands. Sign numbers
 * start at 1 and go through sign_index, body and image numbers start at 0, and a number out of
 * range throws std::out_of_range.
 */
#include "graphics/glyph_data.h"

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

namespace orbi::gfx {

namespace {

// clang-format off
const BodyImage TWO_COLOUR_SET[IMAGES_PER_SET] = {
    {14, 8, 0, 2, {0x1FE0, 0x6018, 0xC00C, 0xC30C, 0xC00C, 0x6018, 0x1FE0, 0x0000}},  // 0 Sun
    {14, 8, 0, 2, {0x1F80, 0x7C00, 0xF000, 0xF000, 0xF000, 0x7C00, 0x1F80, 0x0000}},  // 1 Moon
    {9, 8, 0, 2, {0xC300, 0x7E00, 0x6600, 0x6600, 0x3C00, 0xFF00, 0x1800, 0x0000}},  // 2 Mercury
    {9, 8, 0, 2, {0x7E00, 0xC300, 0xC300, 0x7E00, 0x1800, 0xFF00, 0x1800, 0x0000}},  // 3 Venus
    {9, 8, 0, 2, {0x0000, 0x0F00, 0x0700, 0x7D00, 0xCC00, 0xCC00, 0x7800, 0x0000}},  // 4 Mars
    {9, 8, 0, 2, {0xC000, 0x6000, 0x6C00, 0x6C00, 0xFF00, 0x0C00, 0x0C00, 0x0000}},  // 5 Jupiter
    {9, 8, 0, 2, {0x3000, 0xFC00, 0x3000, 0x3E00, 0x3600, 0x3600, 0x0700, 0x0000}},  // 6 Saturn
    {9, 8, 0, 2, {0x1800, 0x3C00, 0x1800, 0x7E00, 0xC300, 0xDB00, 0xC300, 0x7E00}},  // 7 Uranus
    {9, 8, 0, 2, {0xDB00, 0xDB00, 0x7E00, 0x1800, 0xFF00, 0x1800, 0x1800, 0x0000}},  // 8 Neptune
    {9, 8, 0, 2, {0x6600, 0xFF00, 0xDB00, 0x1800, 0xFF00, 0x1800, 0x1800, 0x0000}},  // 9 Pluto
    {9, 8, 0, 2, {0x7E00, 0xC300, 0xC300, 0x6600, 0x2400, 0x2400, 0x6600, 0x0000}},  // 10 lunar node
    {9, 8, 0, 2, {0x0000, 0x0000, 0x0000, 0x0000, 0x7800, 0x6C00, 0x7800, 0x6C00}},  // retrograde mark
    {14, 8, 0, 2, {0x1F80, 0x7C00, 0xF000, 0xF000, 0xF000, 0x7C00, 0x1F80, 0x0000}},  // alternate Moon
};

// One byte per row, held in the low half of the row word. The third number is the colour, whose
// bits choose the planes image_record fills: 4 fills plane 2, 8 fills plane 3.
const BodyImage SMALL_COLOUR_SET[IMAGES_PER_SET] = {
    {8, 8, 4, 1, {0x3C, 0x66, 0xC3, 0xDB, 0xC3, 0x66, 0x3C, 0x00}},  // 0 Sun
    {8, 8, 4, 1, {0x3C, 0x70, 0xE0, 0xE0, 0xE0, 0x70, 0x3C, 0x00}},  // 1 Moon
    {8, 8, 8, 1, {0xC3, 0x7E, 0x66, 0x66, 0x3C, 0xFF, 0x18, 0x00}},  // 2 Mercury
    {8, 8, 8, 1, {0x7E, 0xC3, 0xC3, 0x7E, 0x18, 0xFF, 0x18, 0x00}},  // 3 Venus
    {8, 8, 8, 1, {0x00, 0x0F, 0x07, 0x7D, 0xCC, 0xCC, 0x78, 0x00}},  // 4 Mars
    {8, 8, 8, 1, {0xC0, 0x60, 0x6C, 0x6C, 0xFF, 0x0C, 0x0C, 0x00}},  // 5 Jupiter
    {8, 8, 4, 1, {0x30, 0xFC, 0x30, 0x3E, 0x36, 0x36, 0x07, 0x00}},  // 6 Saturn
    {8, 8, 8, 1, {0x18, 0x3C, 0x18, 0x7E, 0xC3, 0xDB, 0xC3, 0x7E}},  // 7 Uranus
    {8, 8, 8, 1, {0xDB, 0xDB, 0x7E, 0x18, 0xFF, 0x18, 0x18, 0x00}},  // 8 Neptune
    {8, 8, 8, 1, {0x66, 0xFF, 0xDB, 0x18, 0xFF, 0x18, 0x18, 0x00}},  // 9 Pluto
    {8, 8, 8, 1, {0x7E, 0xC3, 0xC3, 0x66, 0x24, 0x24, 0x66, 0x00}},  // 10 lunar node
    {8, 8, 8, 1, {0x00, 0x00, 0x00, 0x00, 0x78, 0x6C, 0x78, 0x6C}},  // retrograde mark
    {8, 8, 4, 1, {0x3C, 0x70, 0xE0, 0xE0, 0xE0, 0x70, 0x3C, 0x00}},  // alternate Moon
};

// Two bytes per row, the leftmost pixel in the top bit, so a width of 10 leaves the low six bits
// unused. Colour 12 fills planes 2 and 3, colour 9 planes 0 and 3.
const BodyImage LARGE_COLOUR_SET[IMAGES_PER_SET] = {
    {16, 11, 12, 2, {0x0FF0, 0x381C, 0x6006, 0xC003, 0xC003, 0xC183, 0xC003, 0xC003, 0x6006, 0x381C, 0x0FF0}},  // 0 Sun
    {10, 11, 12, 2, {0x0FC0, 0x3E00, 0x7800, 0xF000, 0xF000, 0xF000, 0xF000, 0xF000, 0x7800, 0x3E00, 0x0FC0}},  // 1 Moon
    {10, 11, 9, 2, {0xC0C0, 0xC0C0, 0x7F80, 0xC0C0, 0xC0C0, 0x7F80, 0x0C00, 0x0C00, 0xFFC0, 0x0C00, 0x0C00}},  // 2 Mercury
    {10, 11, 9, 2, {0x7F80, 0xC0C0, 0xC0C0, 0xC0C0, 0x7F80, 0x0C00, 0x0C00, 0xFFC0, 0x0C00, 0x0C00, 0x0C00}},  // 3 Venus
    {10, 11, 9, 2, {0x3F80, 0x0F80, 0x0780, 0x0D80, 0x1880, 0x7E00, 0xC300, 0xC300, 0xC300, 0xC300, 0x3E00}},  // 4 Mars
    {10, 11, 9, 2, {0xE000, 0x3000, 0x1800, 0x1B00, 0x1B00, 0x3300, 0xFFC0, 0x0300, 0x0300, 0x0300, 0x0300}},  // 5 Jupiter
    {10, 11, 12, 2, {0x3000, 0x3000, 0x3000, 0xFF00, 0x3000, 0x3F00, 0x3180, 0x3180, 0x3180, 0x3180, 0x00C0}},  // 6 Saturn
    {10, 11, 9, 2, {0x0C00, 0x1E00, 0x3F00, 0x6D80, 0x0C00, 0x0C00, 0x7F80, 0xC0C0, 0xCCC0, 0xC0C0, 0x7F80}},  // 7 Uranus
    {10, 11, 9, 2, {0xCCC0, 0xCCC0, 0xCCC0, 0xCCC0, 0x7F80, 0x0C00, 0x0C00, 0xFFC0, 0x0C00, 0x0C00, 0x0C00}},  // 8 Neptune
    {10, 11, 9, 2, {0x7380, 0xDEC0, 0xCCC0, 0xCCC0, 0x0C00, 0x0C00, 0xFFC0, 0x0C00, 0x0C00, 0x0C00, 0x0C00}},  // 9 Pluto
    {10, 11, 9, 2, {0x3F00, 0x6180, 0xC0C0, 0xC0C0, 0xC0C0, 0xC0C0, 0x6180, 0x3300, 0x3300, 0x3300, 0xE1C0}},  // 10 lunar node
    {10, 11, 4, 2, {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0F80, 0x0CC0, 0x0F80, 0x0CC0}},  // retrograde mark
    {10, 11, 12, 2, {0xFC00, 0x1F00, 0x0780, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x03C0, 0x0780, 0x1F00, 0xFC00}},  // alternate Moon
};

// Twelve strings for eleven bodies, because the Moon has two. Whatever follows the Moon therefore
// sits one place beyond its body number, a shift that plotter_body_glyph makes; keep the order in
// step with it.
const char* const PLOTTER_BODIES[12] = {
    "CI.39;CI.095;",  // Sun
    "UC-99, -12,22,99, 10,-1,7,-3,4,-4,2,-4,1,-6,0,-8,-1,-6,-2,-4,-4,-4,-7,-3,-10,-1,6,3,7,7,2,8,0,8,-2,8,-7,7,-6,3;",  // Moon phase 1
    "UC-99, 12,22,99, -10,-1,-7,-3,-4,-4,-2,-4,-1,-6,0,-8,1,-6,2,-4,4,-4,7,-3,10,-1,-6,3,-7,7,-2,8,0,8,2,8,7,7,6,3;",  // Moon phase 0
    "UC-99, -13,20,99, 4,-3,4,-1,10,0,3,-2,2,-4,0,-6,-3,-4,-4,-1,-6,0,-4,1,-3,4,0,6,2,4,3,2,10,0,4,1,4,3,-99, -13,-21,99, 0,-19,-99, -9,10,99, 18,0;",  // Mercury
    "UC-99, 0,-20,99, 0,19,-3,0,-6,1,-3,6,0,6,3,6,6,2,6,0,6,-2,3,-6,0,-6,-3,-6,-6,-1,-3,0,-99, -9,-9,99, 18,0;",  // Venus
    "UC-99, 3,3,99, -4,1,-4,0,-4,-1,-3,-2,-2,-3,-1,-4,0,-4,1,-4,2,-3,3,-2,4,-1,4,0,4,1,3,2,2,3,1,4,0,4,-1,4,-2,3,-3,2, 3,5,-7,4,14,8,0,-16,-7,4;",  // Mars
    "UC-99, -12,20,99, 4,-2,1,-2,1,-6,0,-6,-2,-6,-4,-4,24,0,-99, -11,12,99, 0,-26;",  // Jupiter
    "UC-99, -6,22,99, 0,-32,0,8,2,5,4,1,4,0,3,-2,3,-4,0,-4,-1,-4,-2,-6,0,-4,2,-2,2,0,2,2,-99, -24,33,99, 12,0;",  // Saturn
    "UC-99, 0,-19,99, -3,0,-4,1,-3,2,-2,5,0,4,2,5,3,2,4,1,3,0,0,5,-6,0,6,13,6,-13,-6,0,0,-5,3,0,4,-1,3,-2,2,-5,0,-4,-2,-5,-3,-2,-4,-1,-3,0,-99, 0,7,99,-1,0,-2,1,-1,1,0,2,1,1,2,1,2,0, 2,-1,1,-1,0,-2,-1,-1,-2,-1,-1,0;",  // Uranus
    "UC-99, -12,19,99, 0,-8,1,-4,4,-5,4,-1,6,0, 4,1,4,5,1,4,0,8,-99, -12,-8,99,0,-30,-99, -9,10,99, 18,0;",  // Neptune
    "UC-99, -17,14,99, 4,2,4,0,4,-3,5,-13, 5,13,4,3,4,0,4,-2,-99, -17,-14,99,0,-16,-99, -7,6,99, 14,0;",  // Pluto
    "UC-99, -4,-9,99, -2,2,-4,0,-2,-2,0,-2,2,-2,4,0, 2,2,0,2,-4,12,0,4,2,5,4,1,4,0,4,-1,2,-5,0,-4,-4,-12,0,-2,2,-2, 4,0,2,2,0,2,-2,2,-4,0,-2,-2;",  // lunar node
};
// clang-format on

// Builds a stroke-style sign from the compact forms in which its items are
// listed: strokes along one height, dot pairs mirrored across the sign's
// middle, runs of dots along x.
class SignBuilder {
public:
    // The colour belongs to the whole sign; the items carry none of their own.
    explicit SignBuilder(int colour) { sign_.colour = colour; }
    // A stroke at height y from x1 to x2.
    SignBuilder& across(int y, int x1, int x2) { return stroke(x1, y, x2, y); }
    // The leading flag tells the two kinds of item apart: false for a stroke, true for a dot.
    SignBuilder& stroke(int x1, int y1, int x2, int y2) {
        sign_.items.push_back({false, x1, y1, x2, y2});
        return *this;
    }
    // A dot stores its point twice, so it has the same fields as a stroke whose ends coincide.
    SignBuilder& dot(int x, int y) {
        sign_.items.push_back({true, x, y, x, y});
        return *this;
    }
    SignBuilder& dots(std::initializer_list<int> xy) {
        // The list is taken two numbers at a time and the loop stops on equality with end(), so
        // its length must be even.
        for (auto p = xy.begin(); p != xy.end(); p += 2) dot(p[0], p[1]);
        return *this;
    }
    // Each (x, y) with its mirror (-x, y); with both set, (-x, -y).
    SignBuilder& mirrored(std::initializer_list<int> xy, bool both = false) {
        // Needs an even count, as dots() does. A point on the middle line is entered twice, since
        // (0, -8) is its own mirror image.
        for (auto p = xy.begin(); p != xy.end(); p += 2) {
            dot(p[0], p[1]);
            dot(-p[0], both ? -p[1] : p[1]);
        }
        return *this;
    }
    // Dots at x = from, from +- 1, ... to, one height each; with `twin` set
    // every dot is repeated `twin` lower.
    SignBuilder& run(int from, int to, std::initializer_list<int> ys, int twin = 0) {
        // A range may go right to left; when from equals to, the run is a single dot.
        const int step = to >= from ? 1 : -1;
        // Both ends count, so -20 to 20 takes 41 heights. The check catches a miscounted table,
        // which would otherwise shift the dots or end the curve early.
        if (int(ys.size()) != std::abs(to - from) + 1)
            throw std::logic_error("sign glyph: a run of dots does not fill its range");
        int x = from;
        for (int y : ys) {
            dot(x, y);
            // With twin 12 a dot at height 10 is repeated at -2. Zero means no second row, so a
            // twin row cannot lie on the first.
            if (twin != 0) dot(x, y - twin);
            x += step;
        }
        return *this;
    }
    StrokeSign done() { return sign_; }

private:
    StrokeSign sign_;
};

// clang-format off
std::vector<StrokeSign> build_stroke_signs() {
    // The signs are pushed in order 1 to 12, and stroke_sign finds them by position, so an entry
    // must not be moved. Their colours repeat 4, 10, 14, 1, the same cycle sign_element_colour
    // gives.
    std::vector<StrokeSign> s;
    s.push_back(SignBuilder(4)
                    .across(0, -15, -5).across(0, 5, 15)
                    .mirrored({-20, 10, -20, 8, -20, 6, -19, 4, -18, 2, -17, 1, -16, 1, -4, -1, -3, -2,
                               -2, -4, -1, -6, 0, -8, 0, -10})
                    .done());
    // The line at height 0 is four strokes that meet at -7, 0 and 7; neighbouring pieces must keep
    // their common end or the line shows a gap.
    s.push_back(SignBuilder(10)
                    .across(0, -15, -7).across(0, -7, 0).across(0, 0, 7).across(0, 7, 15)
                    .across(-10, -5, 5)
                    .mirrored({-20, 10, -20, 8, -20, 6, -19, 4, -18, 2, -17, 1, -16, 1, -5, -1, -6, -2,
                               -7, -4, -7, -6, -7, -8, -6, -9})
                    .done());
    s.push_back(SignBuilder(14)
                    .across(6, -17, -8).across(6, -8, 0).across(6, 0, 8).across(6, 8, 17)
                    .across(-6, -17, -8).across(-6, -8, 0).across(-6, 0, 8).across(-6, 8, 17)
                    .mirrored({-20, 10, -19, 8, -18, 7, -20, -10, -19, -8, -18, -7})
                    .stroke(-4, -7, -4, 6).stroke(4, -7, 4, 6)
                    .done());
    // This sign maps onto itself when turned by half a circle: the top line runs from -18 to 17
    // and the bottom one from -17 to 18, and with `both` set the dot (-19, 9) also gives (19, -9).
    // A change to one half needs its counterpart in the other.
    s.push_back(SignBuilder(1)
                    .across(10, -18, -9).across(10, -9, 0).across(10, 0, 9).across(10, 9, 17)
                    .across(0, -17, -11).across(0, 11, 17)
                    .across(-10, -17, -9).across(-10, -9, 0).across(-10, 0, 9).across(-10, 9, 18)
                    .mirrored({-19, 9, -20, 8, -20, 6, -20, 4, -19, 2, -18, 1, -10, 1, -9, 2, -8, 4,
                               -8, 6, -8, 8, -20, -4, -20, -6, -19, -8, -18, -9},
                              true)
                    .done());
    // The top stroke from -6 to 6 closes the curve between the dots (-7, 9) and (7, 9) that end
    // the two mirrored sides.
    s.push_back(SignBuilder(4)
                    .across(-10, -17, -9).across(10, -6, 6).across(-10, 9, 17)
                    .mirrored({-16, -2, -17, -2, -18, -2, -19, -3, -20, -4, -20, -6, -19, -8, -18, -9,
                               -8, -9, -7, -8, -6, -6, -6, -4, -7, -2, -8, 0, -9, 2, -9, 4, -9, 6,
                               -8, 8, -7, 9})
                    .done());
    // The upper curve has its low points, height 4, at x = -20, -10, 0, 10 and 20, and the loose
    // dots carry them down. At x = 20 a dot at 2 is enough, because the second run starts there at
    // height 0 and goes left to -5.
    s.push_back(SignBuilder(10)
                    .run(-20, 20, {4, 6, 8, 9, 10, 10, 10, 9, 8, 6, 4, 6, 8, 9, 10, 10, 10, 9, 8, 6, 4,
                                   6, 8, 9, 10, 10, 10, 9, 8, 6, 4, 6, 8, 9, 10, 10, 10, 9, 8, 6, 4})
                    .run(20, -5, {0, -2, -3, -4, -4, -4, -4, -5, -5, -5, -5, -6, -6, -6, -6, -7, -7,
                                  -7, -7, -8, -8, -8, -8, -9, -9, -10})
                    .dots({-20, 2, -20, 0, -10, 2, -10, 0, 0, 2, 0, 0, 10, 2, 10, 0, 20, 2})
                    .done());
    // The line at height -4 is left open from -6 to 6. The mirrored dots rise from the two sides
    // of that opening to (-7, 9) and (7, 9), beside the ends of the top stroke.
    s.push_back(SignBuilder(14)
                    .across(-10, -20, -10).across(-10, -10, 0).across(-10, 0, 10).across(-10, 10, 20)
                    .across(-4, -20, -10).across(-4, -10, -6).across(-4, 6, 10).across(-4, 10, 20)
                    .across(10, -6, 6)
                    .mirrored({-7, -2, -8, 0, -9, 2, -9, 4, -9, 6, -8, 8, -7, 9})
                    .done());
    // The second run goes right to left, so its eight heights belong to x = 20 down to 13. The low
    // points at -20, -10 and 0 are lengthened by loose dots, while from x = 10 the first run
    // itself dips to -10 and comes up again.
    s.push_back(SignBuilder(1)
                    .run(-20, 20, {-6, -4, -1, -1, 0,  0,  0,  -1, -2, -4, -6, -4, -2, -1,
                                   0,  0,  0,  -1, -2, -4, -6, -4, -2, -1, 0,  0,  0,  -1,
                                   -2, -4, -6, -8, -9, -10, -10, -10, -10, -9, -8, -6, -4})
                    .run(20, 13, {0, 2, 3, 4, 5, 6, 7, 8})
                    .run(11, 20, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10})
                    .dots({-20, -8, -20, -10, -10, -8, -10, -10, 0, -8, 0, -10, 12, 8, 13, 6, 14, 4,
                           15, 2, 16, 0, 17, -2, 20, -2})
                    .done());
    // Strokes alone make this sign: the long slanting one, a short one across it, and two that end
    // with it at (20, 10) to form the tip.
    s.push_back(SignBuilder(4)
                    .stroke(-20, -10, 20, 10).stroke(-4, -1, 4, -7).stroke(13, 10, 20, 10)
                    .stroke(14, -2, 20, 10)
                    .done());
    // The slanting line has no mirror image, so it is a run of its own between the two mirrored
    // parts: 19 heights for x from -13 to 5, rising from -4 to 5.
    s.push_back(SignBuilder(10)
                    .across(6, -17, -8).across(6, -8, 0).across(6, 0, 8).across(6, 8, 17)
                    .across(0, -5, 5).across(-10, -5, 5)
                    .mirrored({-20, 10, -19, 8, -18, 7})
                    .run(-13, 5, {-4, -2, -1, -1, -1, 0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5})
                    .mirrored({-5, -1, -6, -2, -7, -4, -7, -6, -7, -8, -6, -9})
                    .done());
    // Two equal curves from one list: the twin distance of 12 puts the second one's low points at
    // -8 where the first has them at 4. The loose dots lengthen the upper curve only.
    s.push_back(SignBuilder(14)
                    .run(-20, 20,
                         {4, 6, 8, 9, 10, 10, 10, 9, 8, 6, 4, 6, 8, 9, 10, 10, 10, 9, 8, 6, 4,
                          6, 8, 9, 10, 10, 10, 9, 8, 6, 4, 3, 2, 2, 2, 3, 3, 4, 4, 5, 6},
                         12)
                    .dots({-20, 2, -10, 2, 0, 2})
                    .done());
    // Two curves bend towards the middle, reaching x = -6 and 6. The dots skip height 0 there
    // because the stroke from -13 to 13 passes through both places.
    s.push_back(SignBuilder(1)
                    .across(10, -20, -10).across(10, 10, 20)
                    .across(0, -13, 0).across(0, 0, 13)
                    .across(-10, -20, -10).across(-10, 10, 20)
                    .mirrored({-9, 9, -8, 8, -7, 6, -6, 4, -6, 2, -6, -2, -6, -4, -7, -6, -8, -8, -9, -9})
                    .done());
    return s;
}
// clang-format on

int sign_index(int sign) {
    // The sign tables are indexed with this result, so the check here is what keeps a wrong sign
    // number from reading outside them.
    if (sign < 1 || sign > 12) throw std::out_of_range("sign number outside 1-12");
    return sign - 1;
}

// The plus is written out as well, so 0 gives "+0". In draw commands of the BASIC kind the sign is
// what marks a move as relative to the pen.
std::string signed_number(int v) { return (v < 0 ? "-" : "+") + std::to_string(std::abs(v)); }

}  // namespace

// The index is not just a body number: 0 to 10 are the bodies, 11 is the retrograde mark and 12
// the alternate Moon, in the same order in the three sets.
const BodyImage& body_image(GlyphSet set, int i) {
    if (i < 0 || i >= IMAGES_PER_SET) throw std::out_of_range("glyph image outside 0-12");
    switch (set) {
        case GlyphSet::TWO_COLOUR:
            return TWO_COLOUR_SET[i];
        case GlyphSet::SMALL_COLOUR:
            return SMALL_COLOUR_SET[i];
        case GlyphSet::LARGE_COLOUR:
            break;
    }
    return LARGE_COLOUR_SET[i];
}

// The length of what image_record returns, worked out by hand from the widths and heights in the
// tables; a change of image size or plane count must be carried over here.
int words_per_image(GlyphSet set) {
    switch (set) {
        case GlyphSet::TWO_COLOUR:
            // Two words of size, then 8 rows of 2 bytes in one plane: 2 + 16 / 2 = 10.
            return 10;
        case GlyphSet::SMALL_COLOUR:
            // Two words of size, then 8 rows of 1 byte in four planes: 2 + 32 / 2 = 18.
            return 18;
        case GlyphSet::LARGE_COLOUR:
            break;
    }
    // Two words of size, then 11 rows of 2 bytes in four planes: 2 + 88 / 2 = 46.
    return 46;
}

// Packs an image as width, height and then the rows from the top, the planes of one row following
// each other before the next row starts. The two-colour set has a single plane and its colour
// number is not used.
std::vector<uint16_t> image_record(GlyphSet set, int i) {
    const BodyImage& im = body_image(set, i);
    const bool planes = set != GlyphSet::TWO_COLOUR;
    // Rounded up to whole bytes: a width of 8 takes 1, widths of 9 and 16 take 2. The row buffer
    // below holds two bytes, so an image may be at most 16 pixels wide.
    const int row_bytes = (im.width + 7) / 8;
    std::vector<uint8_t> bytes;
    for (int r = 0; r < im.height; ++r) {
        uint8_t row[2] = {uint8_t(im.rows[size_t(r)] & 0xFF), 0};
        if (im.bytes_per_row == 2) {
            // High byte first, because it holds the left half of the row.
            row[0] = uint8_t(im.rows[size_t(r)] >> 8);
            row[1] = uint8_t(im.rows[size_t(r)] & 0xFF);
        }
        for (int plane = 0; plane < (planes ? 4 : 1); ++plane) {
            // The shift is done before the mask. Colour 9 is binary 1001, so planes 0 and 3
            // receive the pattern.
            const bool lit = !planes || (im.colour >> plane & 1);
            // An unlit plane still gets its zero bytes; without them the planes and rows after it
            // would move up.
            for (int b = 0; b < row_bytes; ++b) bytes.push_back(lit ? row[b] : 0);
        }
    }
    // The loop below reads bytes in pairs, so an odd count would make it read past the end.
    if (bytes.size() % 2) bytes.push_back(0);
    std::vector<uint16_t> words = {uint16_t(im.width), uint16_t(im.height)};
    // The first byte goes into the low half: the two-colour Sun's top row 0x1FE0 is stored as
    // bytes 1F, E0 and becomes the word 0xE01F.
    for (size_t b = 0; b < bytes.size(); b += 2) words.push_back(uint16_t(bytes[b] | bytes[b + 1] << 8));
    return words;
}

// The strings of one sign are a single path cut into lines, to be read in order. The reference
// stays valid, as the table is static.
const std::vector<std::string>& sign_outline_lines(int sign) {
    // Made at the first drawing that needs them, not at every start.
    // clang-format off
    static const std::vector<std::string> SIGN_OUTLINES[12] = {
        {"UC-99, 0,12,99, 2,0,2,-1,2,-2,0,-3,2,-3,4,-2,8,-1,20,0,12,-2,6,-2,",
         "2,-2,0,-2,-2,-2,-4,-2,-4,0,-2,4,-8,1,-28,2,-6,1,-6,3,",
         "-6,-3,-12,-2,-22,1,-6,-1,-2,-4,-2,-2,-4,0,-4,1,-2,1,0,2,",
         "2,4,2,2,4,2,4,1,8,0,12,-1,12,0,4,1,4,2,2,3,0,3,",
         "2,2,2,1,2,0;"},
        {"UC-99, 0,12,99, 4,0,16,-1,12,-2,4,-1,4,-2,0,-2,-4,-2,-10,-3,0,-1,14,-1,",
         "8,-1,6,-1,4,-2,2,-2,0,-2,-2,-1,-8,0,-2,2,-4,2,-20,1,-48,0,",
         "-22,-1,-6,-4,-8,3,0,2,4,3,8,1,30,1,0,1,-6,1,-6,2,-4,2,",
         "0,3,4,2,6,2,20,1,4,0,-99, 0,-4,99,",
         "4,0,16,-1,4,-1,0,-1,-4,-2,-8,-2,-8,-1,-8,0,-8,1,-8,3,0,1,",
         "4,2,12,1,4,0;"},
        {"UC-99, -48,12,99, 16,-2,8,-1,10,-1,26,-1,16,0,12,1,4,1,4,3,",
         "10,-2,2,-2,0,-1,-4,-2,-4,-1,-10,-1,-6,0,-4,-8,12,-1,",
         "6,-1,8,-2,2,-1,0,-1,-2,-1,-10,2,-8,1,-16,1,-20,1,-16,0,",
         "-12,-1,-10,-1,-4,-1,-6,-2,-2,0,-14,3,4,2,4,1,14,2,10,1,",
         "4,7,0,1,-12,2,-16,3,0,1,4,1,-99, 40,-8,99,",
         "20,-1,8,0,-4,-7,-16,1,-12,0,4,7;"},
        {"UC-99, -44,12,99, 60,0,12,-1,12,-2,8,-2,2,-2,0,-4,-2,-2,-4,-1,-8,-1,",
         "-8,0,-8,1,-6,1,-8,4,0,1,2,1,6,0,4,-1,2,-2,4,-1,4,0,6,1,",
         "2,1,0,1,-2,1,-6,1,-12,1,-60,0,-4,1,-2,2,0,1,6,1,-99, -16,-14,99,",
         "0,2,4,2,12,2,8,0,10,-2,4,-3,0,-3,-2,-1,-4,0,-6,2,-2,2,",
         "-6,-1,-2,-1,0,-1,8,-2,8,-1,24,0,24,1,24,2,6,1,2,0,",
         "8,-2,0,-1,-4,-1,-12,-2,-24,-2,-24,-1,-16,0,-14,1,-10,2,",
         "-6,2,-8,3,-2,2;"},
        {"UC-99, -60,6,99, 0,2,2,1,4,1,6,1,8,1,8,0,8,-1,10,-2,",
         "8,-2,6,-3,0,-2,-4,-1,-18,-3,-4,-2,2,-2,4,-1,16,0,10,1,",
         "6,2,2,2,0,2,-10,5,-2,2,0,2,6,2,8,1,4,0,12,-1,8,-1,",
         "12,-2,8,-3,0,-1,-6,-3,-6,-1,-8,1,-8,2,-4,1,0,1,",
         "14,0,0,1,-18,1,-6,-1,0,-1,10,-5,2,-2,0,-2,-4,-4,-10,-2,-12,-2,",
         "-12,0,-12,1,-8,1,-6,2,-4,2,-2,2,0,3,4,3,4,1,16,2,0,1,",
         "-8,1,-8,0,-8,-1,-6,-1,0,-1,4,-2,0,-1,-2,-2,-8,3,-8,4;"},
        {"UC-99, 12,12,99, 8,0,2,-1,0,-7,24,-2,10,-2,4,-2,0,-2,-6,-4,-6,-2,-8,0,",
         "-14,2,-4,0,-2,-2,-8,-2,-4,0,-4,1,-6,2,-4,-2,-4,-1,-4,0,",
         "-4,1,-4,2,-6,-2,-4,-1,-4,0,-4,1,-8,3,-8,4,-4,3,0,2,",
         "2,1,10,-6,8,-2,4,0,4,2,2,3,4,0,8,-5,4,0,",
         "4,2,2,3,4,0,8,-5,4,0,2,2,0,5,-14,2,-10,3,-4,3,0,2,",
         "2,0,12,-4,14,-2,0,6,2,1,-99, 10,-12,99,",
         "24,-3,-2,-2,-4,0,-18,2,0,3;"},
        {"UC-99, -52,12,99, 4,0,8,-1,28,-1,16,0,32,1,8,1 8,0,4,-1,2,-2,",
         "0,-1,-22,-2,-32,-1,-16,0,-28,1,-12,2,-2,2,0,1,2,1,-99, -6,-6,99,",
         "4,0,10,-2,28,-1,4,-1,0,-2,-4,-2,-4,-1,0,-1,4,-2,10,-1,",
         "10,0,6,2,4,2,0,1,-12,5,34,1,18,1,4,0,2,-1,0,-1,",
         "-4,-2,-28,-1,2,-3,0,-1,-2,-2,-4,-2,-12,-3,-8,-1,-6,0,",
         "-10,1,-12,3,-6,2,-2,2,0,1,2,2,-2,1,-4,0,-12,1,-12,3,",
         "0,1,2,1;"},
        {"UC-99, -58,12,99, 8,-4,8,-2,6,-1,2,0,2,1,6,5,2,1,6,0,",
         "4,-2,4,-4,6,0,2,1,4,4,2,1,2,0,4,-1,12,-5,",
         "2,1,2,4,6,1,8,0,12,-3,4,-3,2,-4,0,-2,-2,-3,-4,-3,",
         "8,-2,0,-1,-8,-2,-8,-1,-8,0,-4,1,-4,4,-2,4,2,2,12,-2,",
         "4,4,0,2,-2,4,-2,0,-4,-4,-6,-1,-4,0,-6,1,-8,2,",
         "-2,-2,-2,-1,-6,-1,-4,0,-6,1,-10,2,",
         "-4,-2,-4,-1,-6,0,-8,1,-12,3,-6,3,-2,2,0,1,2,1;"},
        {"UC-99, -58,12,99, 4,0,22,-5,2,2,4,1,2,0,2,-1,0,-1,-2,-3,",
         "20,-4,24,-4,-2,3,0,2,2,1,4,-1,36,-14,",
         "-46,0,-4,2,2,2,4,1,0,1,-20,3,-24,4,",
         "-4,-2,-2,0,-2,1,0,3,-14,3,-8,3,-2,1,2,2;"},
        {"UC-99, -60,6,99, 4,-1,8,-1,16,-1,12,0,-2,2,0,3,2,2,4,1,8,1,",
         "12,0,16,-1,8,-1,12,-2,4,-2,0,-2,-2,-2,-8,-2,-10,-1,-14,-1,",
         "10,-2,32,-4,8,-2,0,-1,-10,-1,-10,0,-40,1,-32,0,",
         "-12,-1,-12,2,-2,1,2,1,4,1,16,1,16,0,28,-1,0,1,",
         "-18,4,-10,0,-16,1,-10,1,-10,2,-4,2,0,2,-99, 54,1,99,",
         "16,0,12,-1,0,-1,-4,-1,-16,-1,-8,0,-2,1,0,2,2,1;"},
        {"UC-99, -54,12,99, 2,0,6,-4,6,-1,8,-1,2,5,2,1,4,0,4,-1,10,-5,",
         "4,4,4,2,2,0,14,-6,4,3,2,1,20,0,10,2,6,0,4,-2,0,-1,",
         "-4,-2,-6,-1,-22,-2,-2,-2,-4,-1,-4,0,-6,1,-6,2,",
         "-4,-2,-6,-1,-4,0,-6,1,-4,2,-6,-2,-6,-1,-8,0,-8,2,-6,3,-2,2,0,4,",
         "-99, -4,-12,99, 14,-6,4,-1,4,3,4,3,2,0,4,-1,6,-3,4,-1,",
         "4,4,2,1,2,0,4,-1,8,-4,4,0,4,4,2,1,14,0,",
         "16,1,8,0,6,-1,0,-1,-4,-2,-6,-1,-26,-2,",
         "-4,-3,-4,-2,-4,0,-6,1,-8,3,-6,-4,-2,0,-4,1,-8,3,",
         "-8,-3,-4,-1,-2,0,-6,1,-8,3,-8,4,0,2,2,2;"},
        {"UC-99, -50,10,99, 14,0,8,-1,12,-2,8,-3,2,-2,8,0,",
         "2,2,6,4,10,3,8,1,8,0,12,-1,8,-1,4,-2,",
         "-4,-1,-16,0,-12,-1,-10,-3,-2,-1,8,-1,2,-1,0,-1,",
         "-2,-1,-8,0,0,-1,2,-1,18,-3,8,-2,2,-2,0,-1,",
         "-4,0,-18,2,-12,2,-8,3,-2,2,0,1,-6,0,",
         "0,-2,-4,-3,-8,-3,-8,-1,-14,-1,-4,0,-10,1,-8,1,0,1,",
         "4,1,8,0,16,2,10,2,4,2,-6,1,-2,1,0,1,",
         "8,1,-2,1,-8,2,-8,1,-14,1,-4,1,0,1,4,1;"},
    };
    // clang-format on
    return SIGN_OUTLINES[sign_index(sign)];
}

// Works in two passes, first all numbers of the path, then the commands. The path "UC-99, 0,12,99,
// 2,0,2,-1" becomes "BM+0,+12 R2 M+2,-1".
std::string sign_outline_drawing(int sign) {
    // The numbers of the path, separated by commas or blanks; -99 lifts the
    // pen and 99 lowers it for the pairs that follow.
    std::vector<int> numbers;
    // Numbers are gathered over all lines before they are paired, so a pair may stretch across a
    // line end, but a single number may not.
    for (const std::string& line : sign_outline_lines(sign)) {
        // rfind from position 0 tests just the start of the line.
        size_t i = line.rfind("UC", 0) == 0 ? 2 : 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '-' || (c >= '0' && c <= '9')) {
                size_t used = 0;
                // stoi reports how many characters it took, and i moves on by that many. It throws
                // on a minus with no digit after it.
                numbers.push_back(std::stoi(line.substr(i), &used));
                i += used;
            } else {
                // Commas, blanks and the closing semicolon all part numbers, so "8,1 8,0" reads as
                // 8, 1, 8, 0.
                ++i;
            }
        }
    }
    std::string out;
    bool pen_down = false;
    // No step in the loop head: a pen mark uses up one number, a move two.
    for (size_t i = 0; i < numbers.size();) {
        // The test is made where a pair would begin, so a dx of 99 or -99 cannot be expressed. An
        // odd count of numbers before a mark would make the mark pass for a dy.
        if (numbers[i] == -99 || numbers[i] == 99) {
            pen_down = numbers[i] == 99;
            ++i;
            continue;
        }
        // A single number left at the end has no partner and is dropped.
        if (i + 1 >= numbers.size()) break;
        const int dx = numbers[i], dy = numbers[i + 1];
        i += 2;
        if (!out.empty()) out += ' ';
        if (!pen_down) {
            // With the pen up the move is written in the general form even when it runs along an
            // axis.
            out += "BM" + signed_number(dx) + "," + signed_number(dy);
        } else if (dy == 0 && dx != 0) {
            out += (dx > 0 ? "R" : "L") + std::to_string(std::abs(dx));
        } else if (dx == 0 && dy != 0) {
            // A positive dy goes down.
            out += (dy > 0 ? "D" : "U") + std::to_string(std::abs(dy));
        } else {
            // Slanting moves, and also a pair of zeros, which gives "M+0,+0".
            out += "M" + signed_number(dx) + "," + signed_number(dy);
        }
    }
    return out;
}

int sign_element_colour(int sign) {
    static const int COLOURS[4] = {4, 10, 14, 1};  // fire, earth, air, water
    // Signs four apart share a colour: sign 5 has index 4, and 4 % 4 = 0 picks colour 4, as for
    // sign 1.
    return COLOURS[sign_index(sign) % 4];
}

const StrokeSign& stroke_sign(int sign) {
    // Built once, at the first call, so a miscounted run of dots throws then and not at program
    // start. The references handed out stay valid for the rest of the run.
    static const std::vector<StrokeSign> SIGNS = build_stroke_signs();
    return SIGNS[size_t(sign_index(sign))];
}

std::string_view plotter_body_glyph(int body, int moon_phase) {
    if (body < 0 || body >= GLYPH_BODIES) throw std::out_of_range("body glyph outside 0-10");
    if (body == 0) return PLOTTER_BODIES[0];
    // Phase 1 takes the first Moon string; any other value takes the second.
    if (body == 1) return PLOTTER_BODIES[moon_phase == 1 ? 1 : 2];
    // Body 2 is entry 3 and body 10 is entry 11, the last one.
    return PLOTTER_BODIES[body + 1];
}

}  // namespace orbi::gfx
