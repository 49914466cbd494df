// Numbers through the print form and the number templates, with the examples
// the screen layouts and listings rely on.
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/cp866.h"

namespace orbi {
namespace {

struct UsingCase {
    std::string tmpl;
    std::vector<double> values;
    std::string want;
};

TEST(FormatUsing, TemplatesWriteTheirFields) {
    const UsingCase cases[] = {
        // d.mmss from dec_to_sexa(17.2499999) is 17.14599996...
        {"##.####", {17.14599996}, "17.1460"},
        {"##.####", {10.30595}, "10.3060"},  // seconds of 59.5 are written as 60
        {"##.####", {9.99996}, "10.0000"},
        {"##.####", {0.5}, " 0.5000"},
        {"##.####", {0}, " 0.0000"},
        {"##.", {5, 3}, " 5. 3."},
        {"##.", {12.7}, "13."},
        {"##.", {0.4}, " 0."},
        {"##_.", {7, 11}, " 7.11."},
        {"####", {1990}, "1990"},
        {" ####", {1993}, " 1993"},
        {"+###.####        ", {52.3105}, " +52.3105        "},
        {"+###.####        ", {-13.2, 0.25}, " -13.2000          +0.2500        "},
        {" ### ", {5}, "   5 "},
        {" ###   ", {-12}, " -12   "},
        {"#### / ", {1990}, "1990 / "},
        {"= ###", {123}, "= 123"},
        {"LT ##.####", {14.3}, "LT 14.3000"},
        {"mittl. Sternzeit/hh.mmss= ##.####", {5.2}, "mittl. Sternzeit/hh.mmss=  5.2000"},
        {"DT:        +#.####", {0.0056}, "DT:        +0.0056"},
        {"  DT +#.####    ", {-0.0056}, "  DT -0.0056    "},
        {"###.####  ", {123.4567, -1.5}, "123.4567   -1.5000  "},
        {" ##.####     1.  0.0000", {12.5}, " 12.5000     1.  0.0000"},
        {"   ##", {1}, "    1"},
        // The minus spends a digit position; the "0" only goes into a free one.
        {"###", {-5}, " -5"},
        {"##.##", {-0.5}, "-0.50"},
        {"#.##", {-0.5}, "-.50"},
        {".##", {0.5}, ".50"},
        {"###", {0}, "  0"},
        {"###", {-0.3}, "  0"},  // rounds to zero: no sign
        // Decimal rounding, half away from zero.
        {"##.##", {0.125}, " 0.13"},
        {"##.##", {-0.125}, "-0.13"},
        {"##.####", {2.00005}, " 2.0001"},
        // Too wide: "%" and the whole value.
        {"##", {123}, "%123"},
        {"##.##", {123.456}, "%123.46"},
        {"#.#", {9.96}, "%10.0"},
        {"##", {-55}, "%-55"},
        // Values run out: the text stops at the next field.
        {"LT ##.####", {}, "LT "},
        {"##. and ##.", {4}, " 4. and "},
        // No field at all: the template as it stands.
        {"Радикс", {1}, "Радикс"},
        {"__##", {5}, "_ 5"},
        {"#_#", {5, 6}, "5#6#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(format_using(to_cp866(c.tmpl), c.values), to_cp866(c.want));
    }
}

TEST(FormatFitting, WidensTheFieldInsteadOfTheOverflowMark) {
    const UsingCase cases[] = {
        // Values that fit are written as the template alone would write them.
        {"##.####", {13.24}, "13.2400"},
        {"DT:        +#.####", {0.0019}, "DT:        +0.0019"},
        {"####", {1919}, "1919"},
        // Wider ones in full, one position per missing digit.
        {"##.####", {131.54}, "131.5400"},
        {"+#.####", {-5916.3852}, "-5916.3852"},
        {"  DT +#.####    ", {-218834.4}, "  DT -218834.4000    "},
        {"####", {-9999}, "-9999"},
        {"##.####", {99.99996}, "100.0000"},  // rounding carries into a third digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        EXPECT_EQ(format_fitting(c.tmpl, c.values[0]), c.want);
    }
}

TEST(FormatUsing, CyrillicTextAroundAFieldStaysAsItIs) {
    EXPECT_EQ(format_using("Зв. время: ##.####"_cp, 1.5), "Зв. время:  1.5000"_cp);
}

TEST(ToText, ShortestPrintForm) {
    const struct {
        double value;
        const char* want;
    } cases[] = {
        {0.5, " .5"},
        {-0.5, "-.5"},
        {10, " 10"},
        {-0.25, "-.25"},
        {0, " 0"},
        {-44, "-44"},
        {52.3105, " 52.3105"},
        {1.0 / 3, " .3333333333333333"},
        {0.1 + 0.2, " .3"},
        {1234567890123456.0, " 1234567890123456"},
        {1e16, " 1E+16"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1993, " 1993"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(to_text(c.value), c.want);
    }
}

TEST(ToText, SingleHasSevenDigits) {
    EXPECT_EQ(to_text_single(1.0f / 3), " .3333333");
    EXPECT_EQ(to_text_single(0.1f), " .1");
    EXPECT_EQ(to_text_single(1234567.0f), " 1234567");
    EXPECT_EQ(to_text_single(1e7f), " 1E+07");
    EXPECT_EQ(to_text_single(-2.5f), "-2.5");
}

TEST(ToText, NumberTextAndTwoDigitFields) {
    EXPECT_EQ(number_text(5), " 5 ");
    EXPECT_EQ(number_text(-0.5), "-.5 ");
    EXPECT_EQ(number_text_single(3), " 3 ");
    EXPECT_EQ(two_digits(5), "05");
    EXPECT_EQ(two_digits(12), "12");
    EXPECT_EQ(two_digits(1993), "93");
}

TEST(ToNumber, ReadsSignAndDecimalNumber) {
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"- 1.0000", -1}, {" 1990", 1990}, {"-0044", -44},  {"14.3000", 14.3}, {"abc", 0},     {"", 0},
        {"12abc", 12},    {"1 2", 12},     {".5", 0.5},     {"+3", 3},         {"1.2.3", 1.2}, {"-", 0},
        {"1E2", 100},     {"1E", 1},       {"  -.5", -0.5}, {"9E999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_number(c.text), c.want);
    }
}

// The print form holds a value to exactly the digits printf's "%.15e" (and
// "%.6e" for 32-bit values) rounds it to, over magnitudes far apart.
TEST(ToText, DigitsAsPrintfRoundsThem) {
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        char want[64];
        std::snprintf(want, sizeof want, "%.15e", v);
        std::string text = to_text(v);
        for (char& c : text)
            if (c == 'E') c = 'e';
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(want, nullptr)) << want << " " << text;
        const float f = float(v);
        std::snprintf(want, sizeof want, "%.6e", double(f));
        text = to_text_single(f);
        for (char& c : text)
            if (c == 'E') c = 'e';
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(want, nullptr)) << want << " " << text;
    }
}

// A number read gives what strtod gives for it, out of range included.
TEST(ToNumber, ValuesAsStrtodReadsThem) {
    for (const char* text :
         {"+1.5", "-.25", "5.", "0.1", "123456789012345678901234567890", "2.5e-3", "1e-400", "-1e-400",
          "4.9e-324", "1e400", "0.000000000000000000000000000000000123"}) {
        const double want = std::strtod(text, nullptr);
        EXPECT_EQ(to_number(text), std::isfinite(want) ? want : 0) << text;
    }
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> digits(0, 999999999999LL);
    for (int i = 0; i < 5000; ++i) {
        const std::string text = std::to_string(digits(random)) + "." + std::to_string(digits(random));
        ASSERT_EQ(to_number(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(CompleteText, TypedBeginningTakesTheRestFromTheDefault) {
    EXPECT_EQ(complete_text("19", "1993"), "1993");
    EXPECT_EQ(complete_text("2", "1993"), "2993");
    EXPECT_EQ(complete_text("", "1993"), "1993");
    EXPECT_EQ(complete_text("12345", "1993"), "12345");
}

TEST(RoundedText, FourDecimalsWithoutLeadingBlank) {
    EXPECT_EQ(rounded_text(0.12345f), ".1235");
    EXPECT_EQ(rounded_text(-3.0f), "-3");
    EXPECT_EQ(rounded_text(10.0f), "10");
    EXPECT_EQ(rounded_text(-0.25f), "-.25");
    EXPECT_EQ(rounded_text(0.99999f), "1");
    EXPECT_EQ(rounded_text(123.45678f), "123.4568");
}

}  // namespace
}  // namespace orbi
