// The printouts of the listings and of the Hercules hardcopy, as the program
// writes them, drawn as PDF pages for each printer type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "chart/chart_compute.h"
#include "chart/orbs.h"
#include "graphics/hardcopy_stream.h"
#include "listings/print_listing.h"
#include "paper/live_pages.h"
#include "paper/pdf_pages.h"
#include "paper/printer_stream.h"
#include "pdf_probe.h"
#include "platform/printer.h"
#include "support/fixture_person.h"
#include "support/session.h"

using namespace orbi;
using namespace orbi::paper;
using namespace orbi::test;

namespace {

constexpr double DESCENT_PT = 2.35;

// Anna Mueller, born in Berlin on 12 April 1992 at 14:30, her chart computed.
struct Chart : TestSession {
    Chart() {
        unsetenv("ORBIMETER_PRINTER");
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        st.version_text = "2.1";
        st.operation = 1;
        test::enter_mueller(st, 0, 12, 4, 1992);
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
    }
    std::string print(char letter, int printer) {
        st.printer = int16_t(printer);
        keys.push_script("<Enter><Enter><Enter><Enter>");
        completes([&] { print_listing(s, letter, 'j', printer); });
        return root.read("LPT1.PRN");
    }
};

struct Drawn {
    TempDir dir;
    Printout printout;
    std::vector<Word> words;
    explicit Drawn(const std::string& stream, int printer) {
        printout = read_printer_stream(stream, printer);
        std::string pdf, error;
        EXPECT_TRUE(draw_pdf(printout, FAN_FOLD, pdf, error)) << error;
        dir.write("out.pdf", pdf);
        words = pdf_words(dir / "out.pdf");
    }
    const Word* first(const std::string& text) const {
        for (const Word& w : words)
            if (w.text == text) return &w;
        return nullptr;
    }
    int column(const Word& w) const { return int(std::lround((w.x_min - page_x(FAN_FOLD, 0)) / 7.2)) + 1; }
};

TEST(PaperRealStreams, NatalListingOnEachPrinterType) {
    struct Case {
        int printer;
        double spacing_pt;
        const char* separator;
    };
    const Case cases[] = {{1, 12, "│"}, {2, 12, "!"}, {3, 12, "│"}, {4, 11, "│"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(printer_name(c.printer));
        Chart chart;
        Drawn d(chart.print('l', c.printer), c.printer);
        EXPECT_EQ(d.printout.skipped_bytes + d.printout.skipped_commands, 0);
        EXPECT_FALSE(d.printout.cut);
        ASSERT_GE(d.printout.pages.size(), 1u);
        // The name line is double width; the date and weekday lines of the
        // header follow each other at the type's line spacing.
        const Word* name = d.first("Mueller");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(d.column(*name), 1);
        EXPECT_NEAR(name->x_max - name->x_min, 7 * 14.4, 0.5);
        const Word* date = d.first("12.");
        const Word* weekday = d.first("Воскрес.");
        ASSERT_NE(date, nullptr);
        ASSERT_NE(weekday, nullptr);
        EXPECT_EQ(d.column(*date), 1);
        EXPECT_EQ(d.column(*weekday), 1);
        EXPECT_NEAR(weekday->y_max - date->y_max, c.spacing_pt, 0.05);
        // The column separator of the type, and the symbols as dots.
        int separators = 0;
        for (const Word& w : d.words) separators += w.text.find(c.separator) != std::string::npos;
        EXPECT_GT(separators, 10);
        EXPECT_GT(d.printout.pages[0].dots.size(), 500u);
    }
}

TEST(PaperRealStreams, AgePointListingOnOneSheet) {
    Chart chart;
    Drawn d(chart.print('r', 3), 3);
    EXPECT_EQ(d.printout.skipped_bytes + d.printout.skipped_commands, 0);
    EXPECT_FALSE(d.printout.cut);
    // Ages 0 to 72 in six columns of one fan-fold sheet, the first at column 1.
    EXPECT_EQ(d.printout.pages.size(), 1u);
    ASSERT_NE(d.first("1992"), nullptr);
    EXPECT_EQ(d.column(*d.first("1992")), 1);
    int underlined = 0;
    for (const PaperChar& ch : d.printout.pages[0].chars) underlined += ch.underline;
    EXPECT_GT(underlined, 73 * 9);  // every year heading "#### / ###" is underlined
}

// The hardcopy of a page with one pixel set: one dot, where the page turned
// by 90 degrees puts it.
TEST(PaperRealStreams, HerculesHardcopyDotAtItsPlace) {
    std::vector<uint8_t> lines(size_t(gfx::HERCULES_HEIGHT * gfx::HERCULES_LINE_BYTES), 0);
    const int row = 100, col = 333;  // stripe 41, pin 5
    lines[size_t(row * gfx::HERCULES_LINE_BYTES + col / 8)] = uint8_t(0x80 >> (col % 8));
    for (int printer = 1; printer <= 4; ++printer) {
        SCOPED_TRACE(printer_name(printer));
        Drawn d(gfx::hercules_stream(lines), printer);
        EXPECT_EQ(d.printout.skipped_bytes + d.printout.skipped_commands, 0);
        size_t dots = 0;
        for (const PaperPage& p : d.printout.pages) dots += p.dots.size();
        ASSERT_EQ(dots, 1u);
        if (printer == 2) continue;  // the IBM type spaces the stripes at 1/6 inch
        const PaperDot dot = d.printout.pages[0].dots[0];
        EXPECT_EQ(dot.x, 2 * (gfx::STRIPE_MARGIN_BYTES + 347 - row));
        EXPECT_EQ(dot.y, (1 + col / 8) * 8 * PIN + (col % 8) * PIN);
        const Picture pic = pdf_page_picture(d.dir / "out.pdf", 1, 288);
        EXPECT_LT(pic.at_pt(page_x(FAN_FOLD, dot.x) + 0.3, dot_y(FAN_FOLD, dot.y), 288), 128);
    }
}

TEST(PaperRealStreams, APrintJobOnThePrinterFileGetsItsPages) {
    Chart chart;
    LivePagesInstalled pages(chart.st);
    std::vector<uint8_t> lines(size_t(gfx::HERCULES_HEIGHT * gfx::HERCULES_LINE_BYTES), 0);
    for (size_t k = 0; k < lines.size(); k += 97) lines[k] = 0x81;
    std::string paper, error;
    ASSERT_TRUE(print_job(chart.dir, gfx::hercules_stream(lines), paper, error)) << error;
    EXPECT_EQ(paper, "LPT1-001.pdf");
    EXPECT_TRUE(chart.root.exists("LPT1-001.pdf"));
    EXPECT_EQ(chart.root.read("LPT1.PRN"), gfx::hercules_stream(lines));
    // The listing printed next gets the next number.
    chart.print('l', 1);
    EXPECT_TRUE(chart.root.exists("LPT1-002.pdf"));
}

}  // namespace
