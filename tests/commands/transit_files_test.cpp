// `orbimeter transits` as an iCalendar file and as a picture: the events of
// the JSON array one for one, UIDs that a second export repeats, the file
// read by Debian's iCalendar library and imported by a calendar program, and
// the picture drawn by an SVG renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch.h"
#include "commands/sky_command.h"
#include "paper/pdf_probe.h"
#include "support/command_outcome.h"
#include "support/ics_readers.h"
#include "support/png_facts.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

// Under LeakSanitizer (the sanitizers' build): the picture's pages drawn in
// process read the system's fonts through fontconfig once, which keeps what
// it read for the life of the process; that memory is fontconfig's, not the
// program's. (One definition for each test program.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orbi {
namespace {

using test::run_program;

using Outcome = test::CommandOutcome;

Outcome transits(std::vector<std::string> more, const std::string& date = "12.04. 1970") {
    std::vector<std::string> args = {"transits", "--date", date,       "--time", "14.3000",  "--zone",
                                     "-01.0000", "--lat",  "+52.3105", "--lon",  "-013.2400"};
    args.insert(args.end(), more.begin(), more.end());
    return test::run_command(run_batch, args);
}

const std::vector<std::string> YEAR = {"--from", "01.01.2025", "--to", "01.01.2026"};

std::vector<std::string> with(std::vector<std::string> a, std::initializer_list<std::string> more) {
    a.insert(a.end(), more);
    return a;
}

TEST(TransitsIcs, AnEventPerEventWithStableUidsTitlesAndOrbWindows) {
    const Outcome json = transits(YEAR);
    const Outcome first = transits(with(YEAR, {"--format", "ics"}));
    const Outcome second = transits(with(YEAR, {"--format", "ics"}));
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json events = nlohmann::json::parse(json.out);
    const std::vector<std::string> uids = test::ics_values(first.out, "UID");
    ASSERT_EQ(uids.size(), events.size());
    EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), uids.size()) << "each UID once";
    EXPECT_EQ(test::ics_values(second.out, "UID"), uids);
    // Half the year again: its events keep the UIDs they had in the whole year.
    const Outcome half = transits({"--from", "01.07.2025", "--to", "01.01.2026", "--format", "ics"});
    const std::vector<std::string> later = test::ics_values(half.out, "UID");
    ASSERT_FALSE(later.empty());
    for (const std::string& uid : later)
        EXPECT_NE(std::find(uids.begin(), uids.end(), uid), uids.end()) << uid;
    // Another radix, other UIDs: two persons' calendars in one program stay apart.
    const std::vector<std::string> other =
        test::ics_values(transits(with(YEAR, {"--format", "ics"}), "13.04. 1970").out, "UID");
    for (const std::string& uid : other)
        EXPECT_EQ(std::find(uids.begin(), uids.end(), uid), uids.end()) << uid;

    // The first event: the Sun sextile the node on 1 January 2025 at 04:53
    // UT and some seconds (05:54 on the radix's clock, to the nearest
    // minute), in its orb from before the period on.
    EXPECT_EQ(test::ics_values(first.out, "SUMMARY")[0], "Солнце Сек Узлы");
    EXPECT_EQ(test::ics_values(first.out, "DTSTART")[0].substr(0, 13), "20250101T0453");
    EXPECT_EQ(test::ics_values(first.out, "DESCRIPTION")[0],
              "01.01.2025 05:54 (время пояса радикса) Солнце Сек Узлы\\nОрб: вход 27.12.2024 08:12 - выход "
              "06.01.2025 03:36");
    // A loop's passes say which they are.
    const std::vector<std::string> titles = test::ics_values(first.out, "SUMMARY");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Плутон Ква Юпитер R (2 пр.)"), titles.end());

    const Outcome progressed =
        transits({"--progressed", "--from", "01.01.2000", "--to", "01.01.2010", "--format", "ics"});
    ASSERT_EQ(progressed.status, 0) << progressed.err;
    EXPECT_NE(progressed.out.find("X-WR-CALNAME:ORBIMETER: прогрессии"), std::string::npos);
    EXPECT_EQ(test::ics_values(progressed.out, "UID")[0].rfind("progressed-", 0), 0u);
    EXPECT_EQ(test::ics_values(progressed.out, "SUMMARY")[0].rfind("Прогр. ", 0), 0u);
}

// The file's creation stamp is 0 h UT of the day ORBIMETER_TODAY gives, so a
// run under it gives the same bytes at any hour; without it, the clock's now.
TEST(TransitsIcs, TheStampIsTheDayOrbimeterTodayGives) {
    const std::vector<std::string> sky = {"sky",        "--from",   "01.01.2025", "--to",
                                          "01.02.2025", "--format", "ics"};
    setenv("ORBIMETER_TODAY", "15.03.2025", 1);
    const Outcome calendars[] = {transits(with(YEAR, {"--format", "ics"})), test::run_command(run_sky, sky)};
    unsetenv("ORBIMETER_TODAY");  // before any assertion can end the test with it still set
    for (const Outcome& c : calendars) {
        ASSERT_EQ(c.status, 0) << c.err;
        const std::vector<std::string> stamps = test::ics_values(c.out, "DTSTAMP");
        ASSERT_FALSE(stamps.empty());
        for (const std::string& stamp : stamps) EXPECT_EQ(stamp, "20250315T000000Z");
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%dT", &utc);
    const std::vector<std::string> stamps = test::ics_values(test::run_command(run_sky, sky).out, "DTSTAMP");
    ASSERT_FALSE(stamps.empty());
    // The same day, unless the run crossed midnight.
    if (std::time(nullptr) / 86400 == now / 86400) {
        EXPECT_EQ(stamps[0].substr(0, 9), today);
    }
}

TEST(TransitsIcs, ReadByACalendarLibraryAndImportedByACalendarProgram) {
    if (const char* missing = test::ics_readers_missing()) GTEST_SKIP() << missing;
    const Outcome year = transits(with(YEAR, {"--format", "ics", "--moon"}));
    ASSERT_EQ(year.status, 0) << year.err;
    const size_t written = test::ics_values(year.out, "UID").size();
    ASSERT_GT(written, 2000u);
    test::TempDir dir;
    dir.write("transits.ics", year.out);
    const std::string file = (dir / "transits.ics").string();

    const test::ProgramOutcome parsed =
        test::ics_read_by_python(file, "print(str(events[0]['DESCRIPTION']).splitlines()[1])\n");
    ASSERT_EQ(parsed.status, 0);
    const std::string w = std::to_string(written);
    EXPECT_EQ(parsed.out.substr(0, parsed.out.find('\n')), w + " " + w);
    EXPECT_EQ(parsed.out.find("\nОрб: вход "), parsed.out.find('\n')) << parsed.out;

    const test::ProgramOutcome imported = test::ics_import_into_calendar(dir, file);
    ASSERT_EQ(imported.status, 0) << imported.out;
    const std::string apts = dir.read("data/apts");
    EXPECT_EQ(size_t(std::count(apts.begin(), apts.end(), '\n')), written) << imported.out;
    EXPECT_NE(apts.find("|Венера Ква MC"), std::string::npos);
}

TEST(TransitsFormats, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c :
         {Case{{"--format", "png"}, "orbimeter transits: --format: \"png\" is not json, ics, svg or pdf\n"},
          Case{{"--sky"},
               "orbimeter transits: --sky: draws the sky into the picture: it needs "
               "--format svg or pdf\n"}}) {
        const Outcome o = transits(c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(o.out, "");
    }
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
    return n;
}

// What a mark of the sky's band covers on the sheet, in millimetres.
struct Box {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    void add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    bool covers(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

double attribute(const std::string& element, const std::string& name) {
    const size_t at = element.find(" " + name + "=\"");
    return at == std::string::npos ? NAN : std::stod(element.substr(at + name.size() + 3));
}

// The boxes of the sky's ingresses and stations, each from what it draws: a
// tick's line, an arrow's path (M, then l and h steps), and its texts in the
// monospaced font, each letter 0.602 of the size wide, from 0.76 of it above
// the baseline to 0.24 below.
std::vector<Box> sky_mark_boxes(const std::string& svg) {
    std::vector<Box> out;
    for (const std::string open : {"<g class=\"ingress\">", "<g class=\"station\">"})
        for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
            const std::string mark = svg.substr(at, svg.find("</g>", at) - at);
            Box box;
            for (size_t e = mark.find("<line"); e != std::string::npos; e = mark.find("<line", e + 1)) {
                const std::string l = mark.substr(e, mark.find('>', e) - e);
                box.add(attribute(l, "x1"), attribute(l, "y1"));
                box.add(attribute(l, "x2"), attribute(l, "y2"));
            }
            for (size_t e = mark.find("<path d=\""); e != std::string::npos;
                 e = mark.find("<path d=\"", e + 1)) {
                std::istringstream d(mark.substr(e + 9, mark.find('"', e + 9) - e - 9));
                double x = 0, y = 0, dx = 0, dy = 0;
                char step = 0;
                while (d >> step && step != 'z') {
                    if (step == 'M') d >> x >> y;
                    if (step == 'l') d >> dx >> dy, x += dx, y += dy;
                    if (step == 'h') d >> dx, x += dx;
                    box.add(x, y);
                }
            }
            for (size_t e = mark.find("<text"); e != std::string::npos; e = mark.find("<text", e + 1)) {
                const std::string t = mark.substr(e, mark.find("</text>", e) - e);
                const std::string content = t.substr(t.find('>') + 1);
                const double size = attribute(t, "font-size");
                double letters = 0;
                for (unsigned char c : content) letters += (c & 0xC0) != 0x80;
                const double width = 0.602 * size * letters;
                const bool middle = t.find("text-anchor=\"middle\"") != std::string::npos;
                const bool end = t.find("text-anchor=\"end\"") != std::string::npos;
                const double x = attribute(t, "x") - (middle ? width / 2
                                                      : end  ? width
                                                             : 0),
                             y = attribute(t, "y");
                box.add(x, y - 0.76 * size);
                box.add(x + width, y + 0.24 * size);
            }
            out.push_back(box);
        }
    return out;
}

// The picture: a row per body and point, a mark per event, and with --sky
// the sky's ingresses, stations, lunations and eclipses; an SVG renderer
// draws it at the proportions of its sheet, not blank.
TEST(TransitsSvg, RowsMarksAndTheSkyDrawnByARenderer) {
    const std::vector<std::string> precise = with(YEAR, {"--ephemeris", "precise"});
    const Outcome json = transits(precise);
    const Outcome svg = transits(with(precise, {"--format", "svg", "--sky"}));
    ASSERT_EQ(svg.status, 0) << svg.err;
    const nlohmann::json events = nlohmann::json::parse(json.out);
    std::set<std::string> pairs;
    for (const auto& e : events)
        pairs.insert(e["body"].get<std::string>() + "-" + e["point"].get<std::string>());
    EXPECT_EQ(count_of(svg.out, "class=\"row\""), pairs.size());
    EXPECT_EQ(count_of(svg.out, "class=\"exact\""), events.size());
    std::ostringstream sky_out, sky_err;
    const std::vector<std::string> sky_args = {"sky",        "--from",      "01.01.2025", "--to",
                                               "01.01.2026", "--ephemeris", "precise"};
    ASSERT_EQ(run_sky(sky_args, sky_out, sky_err), 0);
    size_t ingresses = 0, stations = 0, lunations = 0;
    for (const auto& e : nlohmann::json::parse(sky_out.str())) {
        ingresses += e["type"] == "ingress";
        stations += e["type"] == "station";
        lunations += e["type"] == "phase" && (e["phase"] == "new" || e["phase"] == "full");
    }
    EXPECT_EQ(count_of(svg.out, "class=\"ingress\""), ingresses);
    EXPECT_EQ(count_of(svg.out, "class=\"station\""), stations);
    EXPECT_EQ(count_of(svg.out, "class=\"lunation\""), lunations);
    EXPECT_EQ(count_of(svg.out, "class=\"eclipse\""), 4u);
    for (const char* month :
         {">янв<", ">июн<", ">дек<", ">Небо<", ">Транзиты и небо 01.01.2025 - 31.12.2025<"})
        EXPECT_EQ(count_of(svg.out, month), 1u) << month;
    EXPECT_EQ(count_of(transits(with(precise, {"--format", "svg"})).out, "class=\"ingress\""), 0u);
    // The heading gives the birth on the clock it was typed in, summer time included.
    for (const auto& [summer, heading] :
         {std::pair<std::string, std::string>{"n", "Радикс 12.04.1970 14:30, пояс -01.0000"},
          {"j", "Радикс 12.04.1970 14:30 (летнее время), пояс -01.0000"}}) {
        const Outcome s =
            transits({"--summer", summer, "--from", "01.01.2025", "--to", "01.02.2025", "--format", "svg"});
        EXPECT_NE(s.out.find(heading), std::string::npos) << summer;
    }

    // The title says what the picture holds, as operation 22's does; the
    // classic sky says that it has no eclipses.
    const std::vector<std::string> month = {"--from", "01.01.2025", "--to", "01.02.2025", "--format", "svg"};
    for (const auto& [more, title] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, ">Транзиты 01.01.2025 - 31.01.2025<"},
             {{"--sky"}, ">Транзиты и небо 01.01.2025 - 31.01.2025<"},
             {{"--progressed"}, ">Прогрессии 01.01.2025 - 31.01.2025<"},
             {{"--progressed", "--sky"}, ">Прогрессии и небо 01.01.2025 - 31.01.2025<"}}) {
        std::vector<std::string> args = month;
        args.insert(args.end(), more.begin(), more.end());
        const Outcome s = transits(args);
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(count_of(s.out, title), 1u) << title;
        EXPECT_EQ(count_of(s.out, ">Без затмений: их ищет только точная эфемерида<"),
                  std::count(more.begin(), more.end(), "--sky"))
            << title;
    }

    const char* rsvg = "/usr/bin/rsvg-convert";
    if (access(rsvg, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
    test::TempDir dir;
    dir.write("t.svg", svg.out);
    const test::ProgramOutcome png = run_program({rsvg, "-w", "1000", (dir / "t.svg").string()});
    ASSERT_EQ(png.status, 0);
    const test::PngPixels p = test::png_pixels(png.out);
    ASSERT_EQ(p.width, 1000);
    // As wide as A4, longer for its rows.
    EXPECT_GT(p.height, 1000 * 297 / 210);
    const size_t inked = test::inked_samples(p);
    EXPECT_GT(inked, size_t(p.width) * size_t(p.height) / 4 / 10) << "a tenth of the sheet drawn";
}

// The sky's band over three years, where a body's ingresses and stations
// come days apart, narrower than their signs and letters: every one drawn,
// none covering another, and none past the period's end into the margin
// (Mars enters Aquarius on 03.01.2028, the last day of the second period).
TEST(TransitsSvg, TheSkysMarksNeverCoverEachOther) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"01.01.2024", "01.01.2027"}, {"04.01.2027", "04.01.2028"}}) {
        SCOPED_TRACE(from + " - " + to);
        const Outcome svg = transits({"--from", from, "--to", to, "--format", "svg", "--sky"});
        ASSERT_EQ(svg.status, 0) << svg.err;
        std::ostringstream sky_out, sky_err;
        const std::vector<std::string> sky_args = {"sky", "--from", from, "--to", to};
        ASSERT_EQ(run_sky(sky_args, sky_out, sky_err), 0);
        size_t marks = 0;
        for (const auto& e : nlohmann::json::parse(sky_out.str()))
            marks += e["type"] == "ingress" || e["type"] == "station";
        const std::vector<Box> boxes = sky_mark_boxes(svg.out);
        ASSERT_EQ(boxes.size(), marks);
        size_t covered = 0;
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                if (boxes[a].covers(boxes[b]) && covered++ < 3)
                    ADD_FAILURE() << "a mark at " << boxes[a].left << ", " << boxes[a].top
                                  << " covers one at " << boxes[b].left << ", " << boxes[b].top;
        EXPECT_EQ(covered, 0u);
        const double plot_right = 202;  // the rows' right edge on the sheet, in mm
        for (const Box& box : boxes) EXPECT_LE(box.right, plot_right + 0.2) << "a mark at " << box.left;
        // The years' numbers too (2028 begins 3 days before the second period ends).
        for (size_t at = svg.out.find("<text"); at != std::string::npos; at = svg.out.find("<text", at + 1)) {
            const std::string t = svg.out.substr(at, svg.out.find("</text>", at) - at);
            const std::string content = t.substr(t.find('>') + 1);
            if (content.size() != 4 ||
                !std::all_of(content.begin(), content.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const bool end = t.find("text-anchor=\"end\"") != std::string::npos;
            EXPECT_LE(attribute(t, "x") + (end ? 0 : 0.602 * attribute(t, "font-size") * 4), plot_right + 0.2)
                << t;
        }
    }
}

// Ten years on paper: A4 pages, each stretch of the period (a year at
// most) across a page's width and its rows on as many pages as they need;
// every page with the heading, the months and its number, and each year's
// band of the sky on one page, whole.
TEST(TransitsPdf, ALongPeriodOnA4PagesEachWithItsHeadings) {
    const Outcome pdf = transits({"--from", "01.01.2020", "--to", "01.01.2030", "--format", "pdf", "--sky"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    ASSERT_EQ(pdf.out.rfind("%PDF-", 0), 0u);
    test::TempDir dir;
    dir.write("t.pdf", pdf.out);
    const std::vector<test::Word> words = test::pdf_words(dir / "t.pdf");
    if (words.empty()) GTEST_SKIP() << "pdftotext is not installed";
    int pages = 0;
    for (const test::Word& w : words) pages = std::max(pages, w.page);
    EXPECT_GE(pages, 10);
    const auto on_page = [&](int page, const std::vector<std::string>& texts) {
        for (size_t k = 0; k < words.size(); ++k) {
            size_t n = 0;
            while (n < texts.size() && k + n < words.size() && words[k + n].page == page &&
                   words[k + n].text == texts[n])
                ++n;
            if (n == texts.size()) return true;
        }
        return false;
    };
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(on_page(page, {"Транзиты", "и", "небо", "01.01.2020", "-", "31.12.2029"})) << page;
        EXPECT_TRUE(on_page(page, {"Лист", std::to_string(page), "из", std::to_string(pages)})) << page;
        EXPECT_TRUE(on_page(page, {"Радикс", "12.04.1970"})) << page;
        EXPECT_TRUE(on_page(page, {"июл"})) << page;
        EXPECT_TRUE(on_page(page, {"точный", "аспект;"})) << page;  // the legend
        const test::Picture sheet = test::pdf_page_picture(dir / "t.pdf", page, 20);
        EXPECT_NEAR(sheet.width, 210 / 25.4 * 20, 1) << page;
        EXPECT_NEAR(sheet.height, 297 / 25.4 * 20, 1) << page;
    }
    const auto bands =
        std::count_if(words.begin(), words.end(), [](const test::Word& w) { return w.text == "Небо"; });
    EXPECT_EQ(bands, 10);
    for (int year = 2020; year < 2030; ++year)
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const test::Word& w) {
            return w.text == std::to_string(year);
        })) << year;
}

}  // namespace
}  // namespace orbi
