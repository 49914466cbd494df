// Main-menu operation 22 in a whole run: the reference form, the calendar of
// a year in the viewer under the chart heading, scrolling, the print question,
// the printed stream with its PDF page, and back to the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "chart/date_texts.h"
#include "commands/batch.h"
#include "commands/sky_command.h"
#include "entry/chart_form.h"
#include "paper/pdf_probe.h"
#include "paper/printer_stream.h"
#include "run_fixture.h"
#include "support/png_facts.h"
#include "support/run_program.h"

// Under LeakSanitizer (the sanitizers' build): the picture's pages drawn in
// process read the system's fonts through fontconfig once, which keeps what
// it read for the life of the process; that memory is fontconfig's, not the
// program's. (One definition for each test program.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

using namespace orbi;
using namespace orbi::test;

namespace {

// The transits alone: "t" to the question after the reference data.
const std::string YEAR = NEW_PERSON + "22<Enter>" + NEW_REFERENCE + "t";

TEST(TransitYearRun, FirstPageScrollsPrintsAndReturnsToTheMainMenu) {
    unsetenv("ORBIMETER_PRINTER");
    ProgramRun first;
    first.run(YEAR);
    ASSERT_TRUE(first.keys_used_up);
    EXPECT_EQ(first.text(4, 33, 15), "Транзиты за год");
    EXPECT_EQ(first.text(4, 68, 10), "Карта1 ***");
    // 2024 lies outside the classic theory's years: the page says so.
    EXPECT_EQ(first.text(5, 3, 26), "Классич. эф. вне 1893-2009");
    EXPECT_EQ(first.text(5, 30, 47), "Транзиты 05.03.2024 - 04.03.2025 (пояс радикса)");
    EXPECT_EQ(first.text(6, 3, 30), "Дата       Время  Планета  Асп");
    // One event a line, in the order of the moments, from the reference day on.
    EXPECT_EQ(first.text(7, 3, 10), "05.03.2024");
    EXPECT_EQ(first.text(25, 1, 17), " Транзиты  1-14 /");

    ProgramRun scrolled;
    scrolled.run(YEAR + "<PgDn>");
    EXPECT_EQ(scrolled.text(25, 1, 18), " Транзиты  15-28 /");
    EXPECT_EQ(scrolled.text(4, 33, 15), "Транзиты за год");

    ProgramRun asked;
    asked.run(YEAR + "<Esc>");
    EXPECT_EQ(asked.text(22, 8, 15), "Печатать? (j/n)");
    EXPECT_EQ(asked.text(7, 3, 10), "05.03.2024");  // the first page stays behind the question

    ProgramRun printed;
    printed.run(YEAR + "<Esc>j<Enter>");
    ASSERT_TRUE(printed.keys_used_up);
    EXPECT_EQ(printed.text(4, 36, 10), "Работа с: ");
    const std::string stream = printed.dir.read("LPT1.PRN");
    EXPECT_NE(stream.find("Ivanov Ivan"), std::string::npos);  // the listing header
    const size_t title = stream.find("Транзиты 05.03.2024 - 04.03.2025 (время пояса радикса)"_cp);
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(stream.find("Классич. эф. вне 1893-2009"_cp, title), std::string::npos);
    EXPECT_EQ(stream.find("Прогрессии"_cp), std::string::npos);
    EXPECT_TRUE(printed.dir.exists("LPT1-001.pdf"));
    EXPECT_NE(printed.con().row_text(25).find("LPT1-001.pdf"), std::string::npos);

    ProgramRun both;
    both.run(YEAR + "<Esc>jj");
    const std::string with = both.dir.read("LPT1.PRN");
    EXPECT_NE(with.find("Прогрессии 05.03.2024 - 04.03.2025"_cp), std::string::npos);

    ProgramRun not_printed;
    not_printed.run(YEAR + "<Esc>n");
    EXPECT_EQ(not_printed.text(4, 36, 10), "Работа с: ");
    EXPECT_FALSE(not_printed.dir.exists("LPT1.PRN"));
}

// The picture is the year's, not the paper's: written when the printout is
// declined or fails too, and the main menu's row 25 says where it is.
TEST(TransitYearRun, ThePictureWhateverBecomesOfThePaper) {
    unsetenv("ORBIMETER_PRINTER");
    const std::string notice = "Рисунок года: TRANSITS.svg (в каталоге данных)";
    ProgramRun declined;
    declined.run(YEAR + "<Esc>n");
    ASSERT_TRUE(declined.keys_used_up);
    EXPECT_TRUE(declined.dir.exists("TRANSITS.svg"));
    EXPECT_EQ(declined.text(25, 1, int(to_cp866(notice).size())), notice);

    // The printer file cannot be opened: the refusal, a key, the main menu.
    ProgramRun failed;
    std::filesystem::create_directory(failed.dir / "LPT1.PRN");
    failed.run(YEAR + "<Esc>jn<Enter>");
    ASSERT_TRUE(failed.keys_used_up);
    EXPECT_EQ(failed.text(4, 36, 10), "Работа с: ");
    EXPECT_TRUE(failed.dir.exists("TRANSITS.svg"));
    EXPECT_TRUE(failed.dir.exists("TRANSITS.pdf"));  // its pages for paper
    const std::string both = "Рисунок года: TRANSITS.svg, .pdf (в каталоге данных)";
    EXPECT_EQ(failed.text(25, 1, int(to_cp866(both).size())), both);
}

// The year is the period `orbimeter transits` takes: from 0 h of the first
// day to 0 h of the same date a year on, on the radix's clock; the heading
// names the first and the last day. A
// year within the classic theory's years has no mark.
TEST(TransitYearRun, TheYearIsTheCommandsPeriod) {
    ProgramRun within, within_printed;
    setenv("ORBIMETER_TODAY", "01.01.2000", 1);
    within.run(YEAR);
    EXPECT_EQ(within.text(5, 3, 17), std::string(17, ' '));
    EXPECT_EQ(within.text(5, 20, 54), "Транзиты 01.01.2000 - 31.12.2000 (время пояса радикса)");
    within_printed.run(YEAR + "<Esc>j<Enter>");
    EXPECT_EQ(within_printed.dir.read("LPT1.PRN").find("Классич."_cp), std::string::npos);

    // From 0 h of the first day: on 10.02.2025 the first event comes at 00:10.
    struct Case {
        const char* today;
        const char* title;
        const char* first_line;
    };
    for (const Case& c :
         {Case{"01.01.2025", "Транзиты 01.01.2025 - 31.12.2025 (пояс радикса)", "01.01.2025"},
          Case{"10.02.2025", "Транзиты 10.02.2025 - 09.02.2026 (пояс радикса)", "10.02.2025 00:10"}}) {
        SCOPED_TRACE(c.today);
        ProgramRun year;
        setenv("ORBIMETER_TODAY", c.today, 1);
        year.run(YEAR);
        EXPECT_EQ(year.text(5, 30, 47), c.title);
        EXPECT_EQ(year.text(7, 3, int(std::string(c.first_line).size())), c.first_line);
        const ChartState& st = year.st();
        std::vector<std::string> args = {
            "transits", "--date",    date_text(st.set_day[0], st.set_month[0], st.set_year[0]),
            "--time",   "14.3000",   "--zone",
            "-01.0000", "--lat",     "+52.3105",
            "--lon",    "-013.2400", "--from",
            c.today};
        std::ostringstream out, err;
        ASSERT_EQ(run_batch(args, out, err), 0) << err.str();
        const size_t events = nlohmann::json::parse(out.str()).size();
        EXPECT_NE(year.text(25, 1, 40).find(" / " + std::to_string(events)), std::string::npos)
            << year.text(25, 1, 40);
    }
    setenv("ORBIMETER_TODAY", TODAY, 1);
}

// Progressions from the birth moment on (born 12.04.1919 14:30): a year that
// begins on the day before is printed without them, with a notice on row 25;
// one that begins on the birth day has them.
TEST(TransitYearRun, ProgressionsBeginOnTheBirthDay) {
    unsetenv("ORBIMETER_PRINTER");
    const auto reference_on = [](const std::string& date_keys) {
        return NEW_PERSON + "22<Enter>" + date_keys +
               "<Enter><Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>njt<Esc>jj";
    };
    ProgramRun before;
    before.run(reference_on("110419"));
    ASSERT_TRUE(before.keys_used_up);
    EXPECT_EQ(
        before.text(25, 1, 79),
        "Год начинается раньше даты рождения 12.04. 1919: прогрессии не печатаются" + std::string(6, ' '));
    ProgramRun printed;
    printed.run(reference_on("110419") + "x");
    ASSERT_TRUE(printed.keys_used_up);
    const std::string without = printed.dir.read("LPT1.PRN");
    EXPECT_NE(without.find("Транзиты 11.04.1919 - 10.04.1920"_cp), std::string::npos);
    EXPECT_EQ(without.find("Прогрессии"_cp), std::string::npos);

    ProgramRun birthday;
    birthday.run(reference_on("120419"));
    ASSERT_TRUE(birthday.keys_used_up);
    const std::string with = birthday.dir.read("LPT1.PRN");
    const size_t title = with.find("Прогрессии 12.04.1919 - 11.04.1920"_cp);
    ASSERT_NE(title, std::string::npos);
    // No converse event before the birth moment on the birth day.
    EXPECT_EQ(with.find("\r\n12.04.1919 0"_cp, title), std::string::npos);
    EXPECT_EQ(with.find("\r\n12.04.1919 13:"_cp, title), std::string::npos);
}

// A long printout: every page after the first begins with the column names,
// on paper and on its PDF page.
TEST(TransitYearRun, EveryPrintedPageBeginsWithTheColumnNames) {
    unsetenv("ORBIMETER_PRINTER");
    ProgramRun r;
    r.run(YEAR + "<Esc>jj");
    ASSERT_TRUE(r.keys_used_up);
    const std::string stream = r.dir.read("LPT1.PRN");
    const std::string names = "Дата       Время  Планета  Асп. Радикс   R  Пр.  Орб: вход - выход"_cp;
    const paper::Printout printout = paper::read_printer_stream(stream, r.st().printer);
    ASSERT_GT(printout.pages.size(), 3u);
    for (size_t k = 1; k < printout.pages.size(); ++k) {
        SCOPED_TRACE(k);
        std::string top(80, ' ');
        for (const paper::PaperChar& c : printout.pages[k].chars)
            if (c.y == 0 && c.x / paper::CELL < 80) top[size_t(c.x / paper::CELL)] = char(c.byte);
        EXPECT_EQ(top.substr(0, names.size()), names);
    }
    // A form feed at the start of a line between pages (the header's symbols
    // may hold its byte as dots), each followed by the names.
    size_t feeds = 0;
    for (size_t at = stream.find("\n\f"); at != std::string::npos; at = stream.find("\n\f", at + 1), ++feeds)
        EXPECT_EQ(stream.compare(at + 2, names.size(), names), 0);
    EXPECT_EQ(feeds + 1, printout.pages.size());
}

// The lines of a printed list that begin with a moment, as "YYYYMMDDhhmm",
// from the title on.
std::vector<std::string> listed_moments(const std::string& stream, size_t from) {
    std::vector<std::string> out;
    for (size_t at = stream.find("\r\n", from); at != std::string::npos; at = stream.find("\r\n", at + 2)) {
        const std::string l = stream.substr(at + 2, 16);
        if (l.size() == 16 && l[2] == '.' && l[5] == '.' && l[13] == ':' && l[6] != '-')
            out.push_back(l.substr(6, 4) + l.substr(3, 2) + l.substr(0, 2) + l.substr(11, 2) +
                          l.substr(14, 2));
    }
    return out;
}

// TRANSITS.svg drawn by an SVG renderer: as wide as A4, longer for its rows,
// and not blank.
void expect_picture_drawn(const test::TempDir& dir) {
    const char* rsvg = "/usr/bin/rsvg-convert";
    ASSERT_TRUE(dir.exists("TRANSITS.svg"));
    if (access(rsvg, X_OK) != 0) GTEST_SKIP() << "rsvg-convert is not installed";
    const test::ProgramOutcome png = test::run_program({rsvg, "-w", "800", (dir / "TRANSITS.svg").string()});
    ASSERT_EQ(png.status, 0);
    const test::PngPixels p = test::png_pixels(png.out);
    ASSERT_EQ(p.width, 800);
    EXPECT_GT(p.height, 800 * 297 / 210);
    const size_t inked = test::inked_samples(p);
    EXPECT_GT(inked, size_t(p.width) * size_t(p.height) / 4 / 20) << "a twentieth of the sheet drawn";
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
    return n;
}

// "b": the transits and the sky's events by moment, in the viewer, on paper
// with its PDF page and in TRANSITS.svg; the classic theory's year outside
// its years has the mark, and no eclipses, which the page says.
TEST(TransitYearRun, BothTheTransitsAndTheSkyByMoment) {
    unsetenv("ORBIMETER_PRINTER");
    const std::string asked = NEW_PERSON + "22<Enter>" + NEW_REFERENCE;
    ProgramRun question;
    question.run(asked);
    EXPECT_EQ(question.text(22, 8, 31), "Транзиты, небо или оба? (t/s/b)");

    ProgramRun both;
    both.run(asked + "b");
    ASSERT_TRUE(both.keys_used_up);
    EXPECT_EQ(both.text(5, 3, 26), "Классич. эф. вне 1893-2009");
    EXPECT_EQ(both.text(5, 30, 40), "Транзиты и небо 05.03.2024 - 04.03.2025 ");
    EXPECT_EQ(both.text(7, 3, 46), "Без затмений: их ищет только точная эфемерида ");
    // Every transit of the command and every event of the sky's command, and the note.
    const ChartState& st = both.st();
    const std::vector<std::string> transits = {
        "transits", "--date",    date_text(st.set_day[0], st.set_month[0], st.set_year[0]),
        "--time",   "14.3000",   "--zone",
        "-01.0000", "--lat",     "+52.3105",
        "--lon",    "-013.2400", "--from",
        TODAY};
    const std::vector<std::string> sky = {"sky", "--from", TODAY, "--zone", "-01.0000"};
    std::ostringstream t_out, s_out, err;
    ASSERT_EQ(run_batch(transits, t_out, err), 0);
    ASSERT_EQ(run_sky(sky, s_out, err), 0);
    const size_t events =
        nlohmann::json::parse(t_out.str()).size() + nlohmann::json::parse(s_out.str()).size();
    EXPECT_EQ(both.text(25, 1, 40).rfind(" Транзиты и небо  1-14 / " + std::to_string(events + 1) + " ", 0),
              0u)
        << both.text(25, 1, 40);

    ProgramRun printed;
    printed.run(asked + "b<Esc>jn");
    ASSERT_TRUE(printed.keys_used_up);
    EXPECT_EQ(printed.text(4, 36, 10), "Работа с: ");
    EXPECT_NE(printed.con().row_text(25).find("LPT1-001.pdf"), std::string::npos);
    EXPECT_NE(printed.con().row_text(25).find("; TRANSITS.svg"), std::string::npos);
    EXPECT_TRUE(printed.dir.exists("LPT1-001.pdf"));
    const std::string stream = printed.dir.read("LPT1.PRN");
    const size_t title = stream.find("Транзиты и небо 05.03.2024 - 04.03.2025 (время пояса радикса)"_cp);
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(stream.find("Классич. эф. вне 1893-2009"_cp, title), std::string::npos);
    EXPECT_NE(stream.find("Без затмений"_cp, title), std::string::npos);
    EXPECT_NE(stream.find("Новолуние"_cp, title), std::string::npos);
    EXPECT_NE(stream.find("вход в Овн"_cp, title), std::string::npos);
    const std::vector<std::string> moments = listed_moments(stream, title);
    EXPECT_EQ(moments.size(), events);
    EXPECT_TRUE(std::is_sorted(moments.begin(), moments.end()));
    const std::string svg = printed.dir.read("TRANSITS.svg");
    EXPECT_GT(count_of(svg, "class=\"row\""), 50u);
    EXPECT_EQ(count_of(svg, "class=\"lunation\""), 25u);  // 12 or 13 of each in a year
    EXPECT_EQ(count_of(svg, "class=\"eclipse\""), 0u);
    EXPECT_NE(svg.find(">Без затмений: их ищет только точная эфемерида<"), std::string::npos);
    // The heading of `orbimeter transits --format svg --sky`, with the names and the place.
    EXPECT_NE(svg.find(">Транзиты и небо 05.03.2024 - 04.03.2025<"), std::string::npos);
    EXPECT_NE(svg.find(">Ivanov Ivan  Berlin  Радикс "), std::string::npos);
    expect_picture_drawn(printed.dir);
    // On paper the picture's rows and the sky take A4 pages, each headed.
    EXPECT_NE(printed.con().row_text(25).find("; TRANSITS.svg, .pdf"), std::string::npos);
    const std::vector<Word> words = pdf_words(printed.dir / "TRANSITS.pdf");
    if (words.empty()) GTEST_SKIP() << "pdftotext is not installed";
    const int pages = words.back().page;
    EXPECT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        std::string text;
        for (const Word& w : words)
            if (w.page == page) text += w.text + " ";
        EXPECT_NE(text.find("Транзиты и небо 05.03.2024 - 04.03.2025 "), std::string::npos) << page;
        EXPECT_NE(text.find("Лист " + std::to_string(page) + " из " + std::to_string(pages) + " "),
                  std::string::npos)
            << page;
        EXPECT_NE(text.find(" мар "), std::string::npos) << page;
    }
}

// "s": the sky alone, here with the precise ephemeris and its eclipses:
// its own column names, no progressions to ask for, and a picture of the
// sky without rows of transits.
TEST(TransitYearRun, TheSkyAlone) {
    unsetenv("ORBIMETER_PRINTER");
    const std::string keys = NEW_PERSON + "22<Enter>" + NEW_REFERENCE + "s";
    ProgramRun shown, printed;
    setenv("ORBIMETER_TODAY", "01.01.2025", 1);
    shown.prepare(keys).state().ephemeris = EphemerisKind::Precise;
    shown.run(keys);
    EXPECT_EQ(shown.text(5, 20, 51), "Небо 01.01.2025 - 31.12.2025 (время пояса радикса) ");
    EXPECT_EQ(shown.text(6, 3, 26), "Дата       Время  Событие ");
    EXPECT_EQ(shown.text(7, 3, 30), "03.01.2025 04:24  Венера  вход");  // 03:24 UT

    printed.prepare(keys + "<Esc>j").state().ephemeris = EphemerisKind::Precise;
    printed.run(keys + "<Esc>j");
    ASSERT_TRUE(printed.keys_used_up);
    EXPECT_EQ(printed.text(4, 36, 10), "Работа с: ");
    const std::string stream = printed.dir.read("LPT1.PRN");
    EXPECT_NE(stream.find("Небо 01.01.2025 - 31.12.2025"_cp), std::string::npos);
    EXPECT_NE(stream.find("14.03.2025 07:5"_cp), std::string::npos);  // the total lunar eclipse, 06:58 UT
    EXPECT_NE(stream.find("Затмение Луны полное"_cp), std::string::npos);
    EXPECT_EQ(stream.find("Орб:"_cp), std::string::npos);
    EXPECT_EQ(stream.find("Без затмений"_cp), std::string::npos);
    const std::string svg = printed.dir.read("TRANSITS.svg");
    EXPECT_EQ(count_of(svg, "class=\"row\""), 0u);
    EXPECT_EQ(count_of(svg, "class=\"eclipse\""), 4u);
    EXPECT_NE(svg.find(">Нет транзитов.<"), std::string::npos);
    setenv("ORBIMETER_TODAY", TODAY, 1);
}

}  // namespace
