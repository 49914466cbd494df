// The chart pages of the task menu in whole runs: a person taken from
// KONFIG.DAT with "l", operation 1, then each page letter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "commands/batch.h"
#include "run_fixture.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::vector<std::string> MUELLER = {"Mueller",  "Anna",     "12.05. 1990", "14.3000", "n", "Berlin",
                                          "-01.0000", "+52.3105", "-013.2400",   "Notiz",   ""};

// The last data set taken over unchanged field by field, its place stored in
// the place register, "ok", the person not stored; then Enter for operation 1
// ("Радик") and the page letter.
std::string page_keys(const std::string& letter) {
    std::string keys = "l";
    for (int i = 0; i < 12; ++i) keys += "<Enter>";
    return keys + "n<Enter>" + letter;
}

struct PageRun : ProgramRun {
    explicit PageRun(const std::string& letter) {
        std::vector<std::string> lines;
        for (int d = 0; d < 3; ++d) lines.insert(lines.end(), MUELLER.begin(), MUELLER.end());
        dir.write("KONFIGP.DAT", crlf_lines(REFERENCE_CONFIG_LINES));
        dir.write("KONFIG.DAT", crlf_lines(lines));
        run(page_keys(letter));
    }
};

// The longitude a position-page text stands for: " 5°07'09" Рак" is 95.1191...
double read_lon_text(const std::string& cp866_text) {
    const std::string signs = to_cp866("ОвнТелБлиРакЛевДевВесСкоСтрКозВодРыб");
    const int d = std::stoi(cp866_text.substr(0, 2));
    const int m = std::stoi(cp866_text.substr(3, 2));
    const int s = std::stoi(cp866_text.substr(6, 2));
    const size_t sign = signs.find(cp866_text.substr(10, 3)) / 3;
    return 30.0 * double(sign) + d + m / 60.0 + s / 3600.0;
}

}  // namespace

TEST(PageRuns, PositionPageShowsTheLongitudesOfTheBatchChart) {
    PageRun r("e");
    ASSERT_TRUE(r.keys_used_up);  // waiting on the page
    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart",    "--date", "12.05. 1990", "--time",
                                           "14.3000",  "--zone", "-01.0000",    "--lat",
                                           "+52.3105", "--lon",  "-013.2400"};
    ASSERT_EQ(run_batch(args, out, err), 0) << err.str();
    const nlohmann::json chart = nlohmann::json::parse(out.str());
    EXPECT_EQ(r.text(4, 34, 13), "Радкс <-карта");
    double worst = 0;
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string name = chart["bodies"][size_t(i)]["name"];
        EXPECT_EQ(to_cp866(r.text(8 + i, 3, 7)).substr(0, to_cp866(name).size()), to_cp866(name));
        const double want = chart["bodies"][size_t(i)]["lon"];
        const double got = read_lon_text(to_cp866(r.text(8 + i, 14, 13)));
        double diff = std::fabs(got - want);
        diff = std::min(diff, 360 - diff);
        EXPECT_LT(diff * 3600, 0.51);  // the text is rounded to the arc second
        worst = std::max(worst, diff * 3600);
    }
    // The twelve cusps: 1-11 on the body rows, 12 on row 19.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const double want = chart["cusps"][size_t(k - 1)];
        const int row = k <= 11 ? 7 + k : 19;
        const double got = read_lon_text(to_cp866(r.text(row, 65, 13)));
        double diff = std::fabs(got - want);
        EXPECT_LT(std::min(diff, 360 - diff) * 3600, 0.51);
    }
    RecordProperty("worst_arcsec", std::to_string(worst));
}

TEST(PageRuns, EachPageLetterShowsItsHeadingAndLegend) {
    struct Case {
        const char* letter;
        int row, col;
        const char* text;
    };
    const Case cases[] = {
        {"n", 5, 22, "Планеты "},
        {"n", 7, 14, "Долгота    Широта"},
        {"a", 5, 37, "Аспекты"},
        {"a", 20, 17, "1=goodw. 2=одностор. 3=слабый 4=средн. 5=сильн."},
        {"h", 1, 1, "* Полусуммы  *"},
        {"h", 2, 3, "гр.мн    Полусуммы  гр.мн"},
        {"k", 5, 29, "Кресты и темпераменты"},
        {"k", 11, 36, "КАРД  ФИКС  МУ"},
        {"d", 5, 30, "Динамический расчет"},
        {"d", 12, 15, " Знаки   "},
        {"d", 14, 15, "разность "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " " + c.text);
        PageRun r(c.letter);
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(c.row, c.col, int(to_cp866(c.text).size())), c.text);
    }
}

TEST(PageRuns, APageReturnsToTheTaskMenuOnAKey) {
    PageRun r("d<Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");
    EXPECT_EQ(r.text(4, 34, 13), "Радкс <-карта");
}

// A birth date the calendar lacks: the form said so, and the position page's
// heading row names the day charted; a date that exists leaves the row free.
TEST(PageRuns, PositionPageMarksADateTheCalendarLacks) {
    struct Case {
        const char* date_keys;
        const char* mark;
    };
    const Case cases[] = {{"2902", "расчет на 01.03.1900"}, {"120490", "                    "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date_keys);
        ProgramRun r;
        r.run(std::string("nIvanov<Enter>Ivan<Enter>") + c.date_keys +
              "<Enter>143000<Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>"
              "jn1<Enter>e");
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(4, 3, 20), c.mark);
        EXPECT_EQ(r.text(4, 34, 13), "Радкс <-карта");
    }
}

// A classic chart outside the years the theory holds: row 1 of the banner says
// so across the title, the position page carries the short mark.
TEST(PageRuns, ClassicChartOutsideItsYearsIsMarked) {
    struct Case {
        const char* date_keys;
        const char* clock_keys;
        bool marked;
    };
    // Berlin's clock is an hour ahead of universal time, in which the years are
    // counted: 01.01.2010 00:59 is 31.12.2009 23:59 UT, and 01.01.1893 01:00:10
    // is ten seconds into 1893 (the theory's own time is 28 s behind there).
    const Case cases[] = {{"1503<BS><BS><BS>-0044", "120000", true},
                          {"1503<BS><BS>1582", "120000", true},
                          {"1503<BS><BS>1700", "120000", true},
                          {"1503<BS><BS>2100", "120000", true},
                          {"150367", "120000", false},
                          {"0101<BS><BS>2010", "005900", false},
                          {"0101<BS><BS>2010", "010100", true},
                          {"0101<BS><BS>1893", "010010", false},
                          {"0101<BS><BS>1893", "005950", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date_keys) + " " + c.clock_keys);
        ProgramRun r;
        r.run(std::string("nIvanov<Enter>Ivan<Enter>") + c.date_keys + "<Enter>" + c.clock_keys +
              "<Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn1<Enter>e");
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(4, 34, 13), "Радкс <-карта");
        EXPECT_EQ(r.text(1, 1, 27), c.marked ? "Классич. эф. вне 1893-2009," : std::string(27, ' '));
        EXPECT_EQ(r.text(1, 53, 27), c.marked ? "точнее: --ephemeris precise" : std::string(27, ' '));
        EXPECT_EQ(r.text(1, 29, 24), " ORBIMETER  Version 2.1 ");
        EXPECT_EQ(r.text(5, 3, 26), c.marked ? "Классич. эф. вне 1893-2009" : std::string(26, ' '));
    }
}
