// The printed listings as the printer gets them: the command strings of each
// printer type at their places, the header, the natal listing line by line,
// the age-point table and its scratch file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "listings/listing_symbols.h"
#include "listings/print_listing.h"
#include "listings/printer_commands.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/graphics/page.h"
#include "shell/task_menu.h"
#include "support/fixture_person.h"
#include "support/session.h"

using namespace orbi;

namespace {

const std::string ESC = "\x1b";
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(char(b));
    return s;
}

// The symbols as the printer gets them, framed by the command table's entries 7-10.
std::string body_image(int k) {
    return ESC + "L" + bytes({2, 0, 0, 0}) + ESC + "L" + bytes({8, 0}) +
           std::string(reinterpret_cast<const char*>(PRINTER_BODY_SYMBOL[k]), 8) + ESC + "L" +
           bytes({2, 0, 0, 0});
}
std::string sign_image(int k) {
    return ESC + "L" + bytes({2, 0, 0, 0}) + ESC + "L" + bytes({16, 0}) +
           std::string(reinterpret_cast<const char*>(PRINTER_SIGN_SYMBOL[k]), 16) + ESC + "L" +
           bytes({6, 0, 0, 0, 0, 0, 0, 0});
}
std::string aspect_image(int k) {
    return ESC + "L" + bytes({2, 0, 0, 0}) + ESC + "L" + bytes({8, 0}) +
           std::string(reinterpret_cast<const char*>(PRINTER_ASPECT_SYMBOL[k]), 8) + ESC + "L" +
           bytes({2, 0, 0, 0});
}

// The start of the stream of each printer type, C[0] C[1] C[14] C[2], and its
// underline step C[4], age-column tab stop C[3] and separator on paper.
struct PrinterCase {
    int printer;
    std::string start, step_down, age_stop, bar;
};
const std::vector<PrinterCase> PRINTERS = {
    {1, bytes({17, 28, 'I', 1, 27, '2', 27, 'e', 0, 37}), bytes({27, '$', 0, 0}), bytes({27, 'e', 0, 48}),
     "\xB3"},
    {2, bytes({17, 24, 27, '6', 27, 'A', 12, 27, '2', 27, 'D', 37, 0}),
     bytes({27, 'A', 1, 27, '2', 13, 27, 'A', 12, 27, '2'}), bytes({27, 'D', 48, 0}), "!"},
    {3, bytes({17, 27, 'x', 1, 27, 'R', 0, 27, 't', 1, 27, '6', 27, 'A', 12, 27, 'D', 37, 0}),
     bytes({27, 'A', 1, 13, 27, 'A', 12}), bytes({27, 'D', 48, 0}), "\xB3"},
    {4, bytes({17, 27, 'R', 0, 27, 't', 1, 27, '6', 27, 'A', 11, 27, 'D', 37, 0}),
     bytes({27, 'A', 1, 27, '2', 13, 27, 'A', 11, 27, '2'}), bytes({27, 'D', 48, 0}), "\xB3"},
};

std::vector<std::string> split_lines(const std::string& stream) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t p = stream.find("\r\n"); p != std::string::npos; p = stream.find("\r\n", from)) {
        lines.push_back(stream.substr(from, p - from));
        from = p + 2;
    }
    lines.push_back(stream.substr(from));
    return lines;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Mueller, Anna, 12.05.1990 14:30 in Berlin, Koch houses, after operation 1.
struct ListingTest : test::SessionTest {
    void SetUp() override {
        unsetenv("ORBIMETER_PRINTER");
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        test::enter_mueller(st, 0, 12, 5, 1990);
        st.version_text = "2.1";
        st.operation = 1;
        compute_chart(st, 0, 0);
    }
    std::string print(char letter, int printer) {
        dir.remove_file("LPT1.PRN");
        EXPECT_TRUE(print_listing(s, letter, 'j', printer));
        return root.read("LPT1.PRN");
    }
};

// One row of the age-point table with every symbol as a placeholder of its
// width ("b" a body, "a" an aspect, "ss" a sign) and the underline commands
// removed, cut into its six cells of ten characters.
std::vector<std::string> table_cells(std::string line) {
    for (int k = 0; k < 11; ++k)
        for (size_t p; (p = line.find(body_image(k))) != std::string::npos;)
            line.replace(p, body_image(k).size(), "b");
    for (int k = 0; k < 7; ++k)
        for (size_t p; (p = line.find(aspect_image(k))) != std::string::npos;)
            line.replace(p, aspect_image(k).size(), "a");
    for (int k = 0; k < 12; ++k)
        for (size_t p; (p = line.find(sign_image(k))) != std::string::npos;)
            line.replace(p, sign_image(k).size(), "ss");
    for (const std::string& u : {ESC + "-" + bytes({1}), ESC + "-" + bytes({0})})
        for (size_t p; (p = line.find(u)) != std::string::npos;) line.erase(p, u.size());
    std::vector<std::string> cells;
    const int at[6] = {0, 13, 26, 41, 54, 67};
    for (int c = 0; c < 6; ++c)
        cells.push_back(line.size() >= size_t(at[c]) ? line.substr(size_t(at[c]), 10) : "");
    return cells;
}

}  // namespace

TEST(PrinterCommands, OnlyTheFourTypesAndTheSeparatorRule) {
    EXPECT_FALSE(printer_commands(0, true));
    EXPECT_FALSE(printer_commands(5, true));
    for (const PrinterCase& p : PRINTERS) {
        SCOPED_TRACE(p.printer);
        const PrinterCommands c = *printer_commands(p.printer, true);
        EXPECT_EQ(c[0] + c[1] + c[14] + c[2], p.start);
        EXPECT_EQ(c[4], p.step_down);
        EXPECT_EQ(c[15], p.bar);
        // On the screen every type draws the bar.
        EXPECT_EQ((*printer_commands(p.printer, false))[15], "\xB3");
        EXPECT_EQ(c[5], bytes({27, '-', 1}));
        EXPECT_EQ(c[11], bytes({27, 14}));
        EXPECT_EQ(c[12], "");
        EXPECT_EQ(c[13], "\t");
    }
}

TEST_F(ListingTest, NatalListingOnEachPrinter) {
    st.aspect_kind[3][0] = 5, st.aspect_class[3][0] = 7;  // lower triangle: radix Venus-Sun trine
    st.aspect_kind[0][2] = 1, st.aspect_class[0][2] = 3;  // upper: house-horoscope Sun-Mercury
    for (const PrinterCase& p : PRINTERS) {
        SCOPED_TRACE(p.printer);
        const std::string stream = print('l', p.printer);
        ASSERT_EQ(stream.substr(0, p.start.size()), p.start);
        const std::vector<std::string> lines = split_lines(stream);
        // Header: product line and date, empty line, the name in double width.
        EXPECT_TRUE(contains(lines[0], "05.03.2024"));
        EXPECT_EQ(lines[0].substr(p.start.size(), 10), "ORBIMETER ");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], ESC + "\x0e" + "Mueller Anna");
        EXPECT_EQ(lines[3], "");  // C[12] is empty
        EXPECT_EQ(lines[4].substr(0, 34), "12. 5.1990              LT 14.3000");
        EXPECT_EQ(lines[4].substr(34, 10), "    Berlin");
        EXPECT_EQ(lines[4].substr(61, body_image(0).size()), body_image(0));  // at column 62
        EXPECT_EQ(lines[5].substr(0, 12), to_cp866("Суббота     "));
        EXPECT_EQ(lines[5].substr(12, 8), to_cp866("Элонгац."));
        EXPECT_EQ(lines[6].substr(0, 10), "UT 13.3000");
        EXPECT_EQ(lines[7], std::string(78, '_'));
        // The body rows: Sun in Taurus, its house-horoscope sector, perigee, house 1.
        const std::string& sun = lines[14];
        const std::string sun_head = body_image(0) + "  " + sign_image(1) + " 21.3343  ";
        EXPECT_EQ(sun.substr(0, sun_head.size()), sun_head);
        EXPECT_TRUE(contains(sun, "    0     1.  " + sign_image(5) + " 27.1110   "));
        // Mercury runs backwards.
        EXPECT_EQ(lines[16].substr(sun_head.size() - 1, 2), "R ");
        EXPECT_EQ(lines[21], body_image(7) + "  " + sign_image(9) + "  9.1509 R   4. 11.3953    0" +
                                 std::string(9, ' ') + to_cp866("--- Гороскоп-дома  ----   --- AP ---"))
            << "Uranus";
        EXPECT_TRUE(contains(lines[22], "Максимум  "_cp + p.bar + " проходит  "_cp));
        // The node row carries the first row of the right-hand table after a tab.
        EXPECT_TRUE(contains(lines[24], "\t" + sign_image(0) + "  "));
        EXPECT_TRUE(contains(lines[24], p.bar + " 26. Aug 92"));
        EXPECT_TRUE(contains(lines[25], p.bar + " den TP am "));
        EXPECT_EQ(lines[26].substr(0, 1 + body_image(10).size()), "m" + body_image(10));
        EXPECT_EQ(lines[28].substr(0, 3), "AC ");
        EXPECT_TRUE(contains(lines[28], " 27.1110     1.  0.0000"));
        EXPECT_EQ(lines[29].substr(0, 3), "MC ");
        // The grid: its head, the underline step, the age-column stop, then rows.
        EXPECT_EQ(lines[34], p.step_down + "  " + std::string(45, '_'));
        const std::string& row0 = lines[35];
        EXPECT_EQ(row0.substr(0, p.age_stop.size()), p.age_stop);
        // Cell (i, j) shows aspect_kind[j][i]: the radix trine of Venus below the
        // diagonal in the Sun's row, the house-horoscope conjunction in Mercury's.
        const std::string sun_cells = body_image(0) + " " + p.bar + "\xFE\xFE\xFE" + p.bar + "   " + p.bar +
                                      "   " + p.bar + " " + aspect_image(4) + "5" + p.bar + "   ";
        EXPECT_EQ(row0.substr(p.age_stop.size(), sun_cells.size()), sun_cells) << "Sun row";
        const std::string mercury_cells = body_image(2) + " " + p.bar + " " + aspect_image(0) + "2" + p.bar +
                                          "   " + p.bar + "\xFE\xFE\xFE" + p.bar;
        EXPECT_EQ(lines[37].substr(0, mercury_cells.size()), mercury_cells) << "Mercury row";
        // The underline and then the age point: 0, 1 and 2 years from the ascendant.
        EXPECT_TRUE(
            contains(row0, p.step_down + "  " + std::string(45, '_') + "\t  0 27" + sign_image(5) + "11"));
        // 72 ages in 24 lines and two empty lines; 71 ends on the "=" line.
        const std::string& last = lines[35 + 12 + 6 + 7];
        EXPECT_EQ(last.substr(0, 47), std::string(47, '='));
        EXPECT_TRUE(contains(last, "\t 69 "));
        EXPECT_TRUE(contains(last, " 71 "));
        EXPECT_TRUE(contains(lines[35 + 8], p.step_down) && !contains(lines[35 + 8], "\t")) << "after age 23";
        EXPECT_EQ(lines[35 + 12 + 5], "") << "after age 47";
        EXPECT_TRUE(contains(lines[35 + 12 + 6], "\t 48 "));
        EXPECT_TRUE(contains(lines[35 + 12 + 2], "\t 39 "));
        EXPECT_EQ(lines[35 + 12 + 4].substr(0, 4), "    ");
        // The dynamic rows, separators after the total and after the crosses.
        EXPECT_TRUE(contains(lines[35 + 12 + 6 + 3],
                             "Знаки."_cp + format_using(" ### ", st.dyn_signs[0][0]) + p.bar));
        EXPECT_TRUE(
            contains(lines[35 + 12 + 6 + 2], "     Всего "_cp + p.bar + " Кард Фикс Мут "_cp + p.bar));
        // Eleven empty lines end it.
        ASSERT_EQ(lines.size(), size_t(35 + 12 + 6 + 8 + 11 + 1));
        for (size_t k = lines.size() - 12; k < lines.size(); ++k) EXPECT_EQ(lines[k], "");
    }
}

TEST_F(ListingTest, AgePointMinutesOfFiftyNinePointFiveStaySixty) {
    // Ascendant at 27°59'40" Virgo: the age point at birth.
    st.house_cusp[1][0] = (150 + 27 + 59 / 60.0 + 40 / 3600.0) * astro::RAD_PER_DEG;
    const std::vector<std::string> lines = split_lines(print('l', 1));
    EXPECT_TRUE(contains(lines[35], "\t  0 27" + sign_image(5) + "60"));
}

TEST_F(ListingTest, LocalHousesHeading) {
    st.operation = 7;
    const std::vector<std::string> lines = split_lines(print('l', 1));
    EXPECT_EQ(lines[9], std::string(7, ' ') + "   МЕСТНЫЕ ДОМА        "_cp + std::string(15, ' ') +
                            "  Д О М А     &     З Н А К И  "_cp);
}

TEST_F(ListingTest, AgePointTableOnEachPrinter) {
    for (const PrinterCase& p : PRINTERS) {
        SCOPED_TRACE(p.printer);
        root.write("APLST.TXT", std::string(9 * 400, 'x'));  // an old file of that name
        const std::string stream = print('r', p.printer);
        EXPECT_FALSE(root.exists("APLST.TXT"));
        const std::vector<std::string> lines = split_lines(stream);
        EXPECT_EQ(lines[9],
                  "        " + "В О З Р А С Т Н Ы Е  ПРОГРЕССИИ     "_cp + "        Р А Д И К С      "_cp);
        EXPECT_EQ(lines[10], "");
        // Year records are underlined.
        EXPECT_EQ(lines[11].substr(0, 3 + 10 + 3), bytes({27, '-', 1}) + "1990 /   0" + bytes({27, '-', 0}));
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 57; ++r) rows.push_back(table_cells(lines[size_t(11 + r)]));
        EXPECT_EQ(rows[1][0], "12 Mai S 1");  // house 1 on the birth date
        bool seen_g = false, seen_a = false;
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(c);
            EXPECT_NE(rows[0][c], std::string(10, ' ')) << "no empty line at the top of a column";
            for (int r = 1; r < 57; ++r) {
                const std::string& cell = rows[size_t(r)][size_t(c)];
                if (cell.size() == 10 && cell.substr(4, 3) == " / ") {
                    EXPECT_EQ(rows[size_t(r - 1)][size_t(c)], std::string(10, ' ')) << "row " << r + 1;
                }
                seen_g = seen_g || cell.substr(8) == " G";
                seen_a = seen_a || cell.substr(8) == " A";
            }
        }
        EXPECT_TRUE(seen_g);
        EXPECT_TRUE(seen_a);
        ASSERT_EQ(lines.size(), size_t(11 + 57 + 4 + 1));
        EXPECT_EQ(lines[11 + 57], "");
    }
}

TEST_F(ListingTest, MoonNodeHeadingsAndFirstSignOrder) {
    const std::vector<std::string> m = split_lines(print('m', 3));
    EXPECT_EQ(m[9],
              "   " + "В О З Р А С Т Н Ы Е  ПРОГРЕССИИ     "_cp + "Л У Н Н Ы Й  Г О Р О С К О П       "_cp);
    EXPECT_EQ(table_cells(m[12])[0], "12 Mai S 1");
    st.operation = 7;
    const std::vector<std::string> r = split_lines(print('r', 3));
    EXPECT_EQ(r[9],
              std::string(9, ' ') + "В О З Р А С Т Н Ы Е  ПРОГРЕССИИ     "_cp + "   МЕСТНЫЕ ДОМА        "_cp);
    const std::vector<std::string> rm = split_lines(print('m', 3));
    EXPECT_EQ(rm[9],
              "В О З Р А С Т Н Ы Е  ПРОГРЕССИИ     "_cp + "O R T S M O N D K N O T E N H O R O S K O P");
}

TEST_F(ListingTest, ScratchFileIsGoneWhenTheListingStopsEarly) {
    dir.simulate_full_disk(true);
    type("x");
    EXPECT_FALSE(print_listing(s, 'r', 'j', 1));
    dir.simulate_full_disk(false);
    EXPECT_FALSE(root.exists("APLST.TXT"));
    EXPECT_TRUE(contains(row(22), "APLST.TXT"));
}

TEST_F(ListingTest, UnknownPrinterTypePrintsNothing) {
    dir.remove_file("LPT1.PRN");
    type("x");
    EXPECT_FALSE(print_listing(s, 'l', 'j', 5));
    EXPECT_FALSE(root.exists("LPT1.PRN"));
    EXPECT_TRUE(contains(row(22), "Тип принтера 5"));
}

TEST_F(ListingTest, GuardsOfTheListingCommands) {
    struct Case {
        int houses, op;
        int row, col;
        const char* text;
    };
    const Case cases[] = {{2, 1, 12, 17, "Эта команда работает только с домами Коха!"},
                          {1, 3, 12, 13, "Эта команда работает только с Радиксом и Мест. домами!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        st.house_system = int16_t(c.houses);
        st.operation = int16_t(c.op);
        dir.remove_file("LPT1.PRN");
        type("x");
        listing_command(s, 'l');
        EXPECT_EQ(at(c.row, c.col, int(to_cp866(c.text).size())), c.text);
        EXPECT_FALSE(root.exists("LPT1.PRN"));
    }
}

namespace {

// What a wait shows while a listing is on the screen: the page's size and
// pixels and the console's text rows.
struct Shown {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<std::string> rows;  // 1-25 at 0-24, CP866
    uint8_t pixel(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

}  // namespace

TEST_F(ListingTest, NatalListingShownWithScreenSymbolsAtTheCursorCells) {
    std::vector<Shown> shown;
    keys.on_poll = [&] {
        if (const GraphicsPage* page = con.page()) {
            Shown sh{page->width(), page->height(), page->pixels(), {}};
            for (int r = 1; r <= 25; ++r) sh.rows.push_back(con.row_bytes(r));
            shown.push_back(sh);
        }
    };
    st.card = 1;
    type("abcde");
    ASSERT_TRUE(print_listing(s, 'l', 'n', 1));
    ASSERT_EQ(shown.size(), 5u);  // the first full page, steps 5, 9 and 13, then the closing key
    EXPECT_EQ(shown[0].width, 640);
    EXPECT_EQ(shown[0].height, 200);
    EXPECT_EQ(to_utf8(shown[4].rows[24].substr(56, 22)), "Нажмите любую клавишу ");
    EXPECT_EQ(con.page(), nullptr);  // the text screen is back
    // The Sun's row: its symbol in column 1, the sign of Taurus from column 4.
    const Shown& first = shown[0];
    int row = 0;
    for (int r = 1; r <= 25; ++r)
        if (first.rows[size_t(r - 1)].substr(5, 8) == " 21.3343") row = r;
    ASSERT_GT(row, 0);
    const int y = 8 * (row - 1);  // one pixel row per logical unit on 640 x 200
    // Sun: first row 0x3C, pixels 2-5 of the cell; the ninth pixel stays off.
    EXPECT_EQ(first.pixel(1, y), 0);
    EXPECT_EQ(first.pixel(2, y), 1);
    EXPECT_EQ(first.pixel(5, y), 1);
    EXPECT_EQ(first.pixel(6, y), 0);
    EXPECT_EQ(first.pixel(8, y + 3), 0);
    // Taurus: first row 0x600300, pixels 1-2 and 14-15 from x = 2 (4 x 4 - 5) logical units.
    const int x = 2 * (4 * 4 - 5);
    EXPECT_EQ(first.pixel(x, y), 0);
    EXPECT_EQ(first.pixel(x + 1, y), 1);
    EXPECT_EQ(first.pixel(x + 2, y), 1);
    EXPECT_EQ(first.pixel(x + 14, y), 1);
    EXPECT_EQ(first.pixel(x + 16, y), 0);
}

TEST_F(ListingTest, ShownOnTheHerculesPageAndRefusedForAnUnknownCard) {
    int width = 0;
    keys.on_poll = [&] {
        if (const GraphicsPage* page = con.page()) width = page->width();
    };
    st.card = 2;
    type("abc");
    ASSERT_TRUE(print_listing(s, 'r', 'n', 2));
    EXPECT_EQ(width, 720);
    EXPECT_FALSE(root.exists("APLST.TXT"));
    st.card = 7;
    type("x");
    EXPECT_FALSE(print_listing(s, 'l', 'n', 1));
    EXPECT_TRUE(contains(row(22), "Графическая карта 7"));
}

TEST_F(ListingTest, ScratchRecordsWhileTheTableIsShown) {
    // The first wait of the shown table comes while APLST.TXT is still there.
    std::string records;
    keys.on_poll = [&] {
        if (records.empty() && root.exists("APLST.TXT")) records = root.read("APLST.TXT");
    };
    st.card = 1;
    type("abc");
    ASSERT_TRUE(print_listing(s, 'r', 'n', 1));
    EXPECT_FALSE(root.exists("APLST.TXT"));
    ASSERT_EQ(records.size() % 9, 0u);
    ASSERT_GT(records.size(), 9u * 3);
    auto rec = [&](size_t n) { return records.substr((n - 1) * 9, 9); };
    auto int16_at = [](const std::string& r, size_t off) {
        return int(int16_t(uint8_t(r[off]) | uint8_t(r[off + 1]) << 8));
    };
    // 1: the year record of the birth year, age 0; bytes 6-7 as the empty buffer had them.
    EXPECT_EQ(rec(1), bytes({1990 & 0xFF, 1990 >> 8}) + " / " + bytes({0, 0, 0, 0}));
    // 2: house 1 entered on the birth date.
    EXPECT_EQ(rec(2), bytes({12, 0}) + "Mai" + bytes({7, 0, 1, 0}));
    // Every empty-line record changes only bytes 3-5 of the one before it, and
    // is followed by the next year, whose bytes 6-7 stay those of the last event.
    int empty_lines = 0;
    for (size_t n = 2; n * 9 <= records.size(); ++n) {
        const std::string r = rec(n);
        if (r.substr(2, 3) != " u ") continue;
        ++empty_lines;
        SCOPED_TRACE(n);
        EXPECT_NE((n - 1) % 57, 0u) << "no empty line at the top of a column";
        std::string want = rec(n - 1);
        want.replace(2, 3, " u ");
        EXPECT_EQ(r, want);
        const std::string year = rec(n + 1);
        EXPECT_EQ(year.substr(2, 3), " / ");
        EXPECT_EQ(year.substr(5, 2), r.substr(5, 2));
        EXPECT_EQ(int16_at(year, 7), int16_at(year, 0) - 1990);
    }
    EXPECT_GT(empty_lines, 10);
}

// A classic chart outside the years the theory holds says so on the header's
// second line, which stays empty for one inside them.
// The years are years of universal time: Berlin's 01.01.2010 00:59 is the
// last minute of 2009.
TEST_F(ListingTest, HeaderMarksAClassicChartOutsideItsYears) {
    struct Case {
        const char* date;
        const char* time;
        bool marked;
        const char* charted = "";
    };
    const Case cases[] = {{"12.05. 1700", "14.3000", true},
                          {"12.05. 2100", "14.3000", true},
                          {"12.05. 1967", "14.3000", false},
                          {"01.01. 2010", "00.5900", false},
                          {"01.01. 2010", "01.0100", true},
                          // A date the calendar lacks: the day charted, as the screens say it.
                          {"29.02. 1900", "14.3000", false, "расчет на 01.03.1900"},
                          {"29.02. 1700", "14.3000", true, "  расчет на 01.03.1700"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        test::enter_mueller(st, 0, 12, 5, 1967);
        test::enter_data_set(st, 0, c.date, c.time, "-01.0000", "+52.3105", "-013.2400");
        compute_chart(st, 0, 0);
        const std::vector<std::string> lines = split_lines(print('l', 1));
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[1], to_cp866(std::string(c.marked ? "Классич. эф. вне 1893-2009" : "") + c.charted));
        EXPECT_EQ(lines[2], ESC + "\x0e" + "Mueller Anna");
    }
}
