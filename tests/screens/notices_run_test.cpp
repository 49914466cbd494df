// The notices of whole runs: a reference date before birth, where every
// printout and plot went, the start question after the first-start notice
// and the head of the natal listing on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "run_fixture.h"
#include "seen_run.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// The reference form's keys with a date of its own, Berlin typed in, "ok".
std::string reference_on(const std::string& date_keys) {
    return date_keys + "<Enter><Enter>n<Enter>Berlin<Enter>-010000<Enter>+523105<Enter>-0132400<Enter>nj";
}

// A run without a printer or plotter of the environment: LPT1.PRN and the
// program's own pictures.
struct NoticeRun : ProgramRun {
    NoticeRun() {
        unsetenv("ORBIMETER_PRINTER");
        unsetenv("ORBIMETER_PLOTTER");
    }
    ~NoticeRun() {
        unsetenv("ORBIMETER_PRINTER");
        unsetenv("ORBIMETER_PLOTTER");
    }
    std::string row25() {
        std::string t = to_cp866(text(25, 1, 79));
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return to_utf8(t);
    }
};

TEST(ReferenceBeforeBirth, TheFormSaysSoOnRow25UntilALaterDate) {
    // Born 12.04.1919; the reference date 01.01.1918 comes back with the notice.
    for (int op : {12, 13}) {
        SCOPED_TRACE(op);
        NoticeRun r;
        r.run(NEW_PERSON + std::to_string(op) + "<Enter>" + reference_on("010118"));
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(8, 18, 11), "01.01. 1918");  // the form again, at its date
        EXPECT_EQ(r.row25(), "Дата раньше даты рождения 12.04. 1919: введите более позднюю дату");

        // A later date is taken: the task menu, with nothing left on row 25.
        NoticeRun later;
        later.run(NEW_PERSON + std::to_string(op) + "<Enter>" + reference_on("010118") +
                  reference_on("010120"));
        ASSERT_TRUE(later.keys_used_up);
        EXPECT_EQ(later.text(5, 37, 7), "Задание");
        EXPECT_EQ(later.row25(), "");
    }
}

TEST(PrintNotices, EachPrintedListingNamesItsPages) {
    // The task menu after the listing names the pages' file; every job has its own.
    NoticeRun r;
    r.run(NEW_PERSON + "1<Enter>lj");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");
    EXPECT_EQ(r.row25(), "Страницы распечатки: LPT1-001.pdf (в каталоге данных)");
    NoticeRun all;
    all.run(NEW_PERSON + "1<Enter>ljrjmj");
    ASSERT_TRUE(all.keys_used_up);
    EXPECT_EQ(all.row25(), "Страницы распечатки: LPT1-003.pdf (в каталоге данных)");
    EXPECT_TRUE(all.dir.exists("LPT1-002.pdf"));
    // The menu shows the notice once: after a page it is gone.
    NoticeRun once;
    once.run(NEW_PERSON + "1<Enter>lje<Enter>");
    ASSERT_TRUE(once.keys_used_up);
    EXPECT_EQ(once.row25(), "");
}

TEST(PrintNotices, APdfProgramThatFailsIsNamedOnceTheJobHasEnded) {
    // The keys end with the listing printed: nothing waits for a key inside
    // the job, the task menu says what went wrong, and the job has one PDF.
    struct Case {
        const char* program;
        bool printer_file;
        const char* reason;
    };
    const Case cases[] = {
        {"|/bin/false", false, "программа завершилась с кодом 1"},
        {"|/nonexistent/prog", false, "программа не найдена"},
        {"|/nonexistent/prog", true, "программа не найдена"},
        {"lp", false, "не указана |программа"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.printer_file ? " with a printer file" : ""));
        NoticeRun r;
        setenv("ORBIMETER_PRINT_PDF", c.program, 1);
        if (c.printer_file) setenv("ORBIMETER_PRINTER", (r.dir.path() / "printer.out").c_str(), 1);
        r.run(NEW_PERSON + "1<Enter>lj");
        unsetenv("ORBIMETER_PRINT_PDF");
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(5, 37, 7), "Задание");
        const std::string notice = r.row25();
        EXPECT_EQ(notice, std::string("PDF LPT1-001.pdf не передан программе печати: ") + c.reason);
        EXPECT_LE(to_cp866(notice).size(), 79u);
        EXPECT_TRUE(r.dir.exists("LPT1-001.pdf"));
        EXPECT_FALSE(r.dir.exists("LPT1-002.pdf"));
        EXPECT_EQ(r.dir.exists("printer.out"), c.printer_file);
    }
}

// ORBIMETER_PRINTER "|" names no program: the job stays in LPT1.PRN, and the
// notice says so as the one of ORBIMETER_PRINT_PDF does.
TEST(PrintNotices, APrinterSettingWithoutAProgramIsNamed) {
    for (const char* setting : {"|", "|  "}) {
        NoticeRun r;
        setenv("ORBIMETER_PRINTER", setting, 1);
        r.run(NEW_PERSON + "1<Enter>lj");
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.row25(), "Распечатка в LPT1.PRN не передана программе печати: не указана |программа");
        EXPECT_TRUE(r.dir.exists("LPT1.PRN"));
    }
}

// A printer or plotter program with a long name that fails: each place a
// notice stands shows it whole, the name shortened in its middle, what went
// wrong to its last word inside the row.
TEST(PrintNotices, AFailingProgramWithALongNameIsNamedWithinTheRow) {
    struct Case {
        const char* what;
        const char* sink;  // the setting the program goes in
        bool hercules;     // graphics card 2
        std::string keys;
        int row, col, width;
        const char* device;
        const char* reason;
    };
    const Case cases[] = {
        {"listing", "ORBIMETER_PRINTER", false, NEW_PERSON + "1<Enter>lj", 22, 4, 74, "Принтер",
         "программа завершилась с кодом 3"},
        {"hanging listing", "ORBIMETER_PRINTER", false, NEW_PERSON + "1<Enter>lj", 22, 4, 74, "Принтер",
         "программа не завершилась за 1 с и остановлена"},
        {"transit year", "ORBIMETER_PRINTER", false,
         NEW_PERSON + "22<Enter>" + NEW_REFERENCE + "<Enter><Esc>jn", 22, 4, 74, "Принтер",
         "программа завершилась с кодом 3"},
        {"biorhythms", "ORBIMETER_PRINTER", false,
         NEW_PERSON + "20<Enter>1<Enter>5<Enter>1919<Enter>d2<Enter><Enter>", 14, 10, 70, "Принтер",
         "программа завершилась с кодом 3"},
        {"hardcopy", "ORBIMETER_PRINTER", true, NEW_PERSON + "1<Enter>gjjx", 25, 1, 79, "Принтер",
         "программа завершилась с кодом 3"},
        {"plot", "ORBIMETER_PLOTTER", false, NEW_PERSON + "1<Enter>ppj", 25, 1, 79, "Плоттер",
         "программа завершилась с кодом 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeRun r;
        const std::filesystem::path folder = r.dir.path() / "programs-of-the-office-printing-service";
        std::filesystem::create_directory(folder);
        const bool hangs = std::string(c.reason).find("остановлена") != std::string::npos;
        r.dir.write(folder.filename().string() + "/send-to-the-laser-printer-on-the-second-floor",
                    hangs ? "#!/bin/sh\nexec sleep 20\n" : "#!/bin/sh\ncat >/dev/null\nexit 3\n");
        const std::string program = (folder / "send-to-the-laser-printer-on-the-second-floor").string();
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        setenv(c.sink, ("|" + program + " --queue second-floor --copies 1").c_str(), 1);
        if (c.hercules) {
            std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
            lines[1] = "2";
            r.dir.write("KONFIGP.DAT", crlf_lines(lines));
        }
        r.prepare(c.keys);
        if (hangs) r.program->data_dir().set_printer_time_limit_ms(1000);
        r.run(c.keys);
        ASSERT_TRUE(r.keys_used_up);
        std::string shown = to_cp866(r.text(c.row, c.col, c.width));
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        const std::string notice = to_utf8(shown);
        EXPECT_EQ(notice.rfind(std::string(c.device) + " /", 0), 0u) << notice;
        EXPECT_NE(notice.find("..."), std::string::npos) << notice;
        const std::string ending = std::string(": ") + c.reason;
        ASSERT_GE(notice.size(), ending.size()) << notice;
        EXPECT_EQ(notice.substr(notice.size() - ending.size()), ending) << notice;
        EXPECT_LE(shown.size(), size_t(PRINTER_NOTICE_WIDTH));
    }
}

TEST(PrintNotices, TheTransitYearIsNamedOnTheMainMenu) {
    NoticeRun r;
    r.run(NEW_PERSON + "22<Enter>" + NEW_REFERENCE + "<Enter><Esc>jn");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(r.row25(), "Страницы распечатки: LPT1-001.pdf (в каталоге данных); TRANSITS.svg, .pdf");
}

TEST(PrintNotices, APrinterOfTheEnvironmentIsNamed) {
    NoticeRun r;
    const std::string target = (r.dir.path() / "printer.out").string();
    setenv("ORBIMETER_PRINTER", target.c_str(), 1);
    r.run(NEW_PERSON + "1<Enter>lj");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_TRUE(r.dir.exists("printer.out"));
    EXPECT_EQ(r.row25(), "Распечатка передана в файл " + target);
}

TEST(PrintNotices, TheBiorhythmPrintoutIsNamedOnTheMainMenu) {
    // Operation 20 from 1 May 1919, two days printed.
    const std::string keys = NEW_PERSON + "20<Enter>1<Enter>5<Enter>1919<Enter>d2<Enter><Enter>";
    NoticeRun r;
    r.run(keys);
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(r.row25(), "Страницы распечатки: LPT1-001.pdf (в каталоге данных)");
    NoticeRun elsewhere;
    const std::string target = (elsewhere.dir.path() / "printer.out").string();
    setenv("ORBIMETER_PRINTER", target.c_str(), 1);
    elsewhere.run(keys);
    ASSERT_TRUE(elsewhere.keys_used_up);
    EXPECT_EQ(elsewhere.row25(), "Распечатка передана в файл " + target);
}

TEST(PrintNotices, TheHerculesHardcopyNamesItsPages) {
    NoticeRun r;
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    lines[1] = "2";  // Hercules
    r.dir.write("KONFIGP.DAT", crlf_lines(lines));
    // The wheel, "print?" j, "printer ready?" j, the key that prints.
    r.run(NEW_PERSON + "1<Enter>gjjx");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");
    EXPECT_EQ(r.row25(), "Страницы распечатки: LPT1-001.pdf (в каталоге данных)");
}

// ORBIMETER_PLOTTER "|" names no program: the plot stays in NAVO.HP (drawn
// as without a plotter), nothing reaches the printer, and row 25 says why.
TEST(PlotNotices, APlotterSettingWithoutAProgramIsNamed) {
    for (const char* setting : {"|", "|  "}) {
        SCOPED_TRACE(setting);
        NoticeRun r;
        setenv("ORBIMETER_PLOTTER", setting, 1);
        r.run(NEW_PERSON + "1<Enter>ppj");
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.text(5, 37, 7), "Задание");
        EXPECT_EQ(r.row25(), "Плот в NAVO.HP не передан программе плоттера: не указана |программа");
        EXPECT_TRUE(r.dir.exists("NAVO.HP"));
        EXPECT_TRUE(r.dir.exists("NAVO.svg"));
        EXPECT_FALSE(r.dir.exists("LPT1.PRN"));
    }
}

TEST(PlotNotices, ThePlotFileAndItsPictureOrWhereItWasHanded) {
    // Output now, the QMS printer ready: no plotter set up, so the program draws the picture.
    NoticeRun drawn;
    drawn.run(NEW_PERSON + "1<Enter>ppj");
    ASSERT_TRUE(drawn.keys_used_up);
    EXPECT_EQ(drawn.text(5, 37, 7), "Задание");
    EXPECT_EQ(drawn.row25(), "Плот в файле NAVO.HP, его рисунок: NAVO.svg (в каталоге данных)");
    EXPECT_TRUE(drawn.dir.exists("NAVO.svg"));
    // A tripel plot kept as NAVO3.HP: the main menu names it.
    NoticeRun tripel;
    tripel.run(NEW_PERSON + "18<Enter>s3<Enter>");
    ASSERT_TRUE(tripel.keys_used_up);
    EXPECT_EQ(tripel.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(tripel.row25(), "Плот в файле NAVO3.HP, его рисунок: NAVO3.svg (в каталоге данных)");

    NoticeRun handed;
    const std::string target = (handed.dir.path() / "plotter.out").string();
    setenv("ORBIMETER_PLOTTER", target.c_str(), 1);
    handed.run(NEW_PERSON + "1<Enter>ppj");
    ASSERT_TRUE(handed.keys_used_up);
    EXPECT_EQ(handed.row25(), "Плот NAVO.HP передан в файл " + target);

    // Kept as NAVO4.HP for a plotter of the environment: the copy is named.
    NoticeRun kept;
    setenv("ORBIMETER_PLOTTER", target.c_str(), 1);
    kept.run(NEW_PERSON + "1<Enter>ps4<Enter>");
    ASSERT_TRUE(kept.keys_used_up);
    EXPECT_EQ(kept.row25(), "Плот в файле NAVO4.HP (в каталоге данных)");
}

// Keys typed while a notice stands, ahead of the script's own: a key source
// that flushes them as a keyboard does.
class TypedAhead : public KeyQueue {
public:
    Key poll(int wait_ms) override {
        if (!ahead.empty()) {
            Key k = ahead.front();
            ahead.pop_front();
            return k;
        }
        return KeyQueue::poll(wait_ms);
    }
    void flush() override { ahead.clear(); }
    std::deque<Key> ahead;
};

TEST(FirstStart, AKeyThatDismissedTheNoticeIsNoAnswerToTheStartQuestion) {
    // The first start creates both files; the Enter pressed meanwhile would
    // choose "a" and land on the empty name register.
    setenv("ORBIMETER_TODAY", TODAY, 1);
    TempDir dir;
    TypedAhead keys;
    keys.ahead.push_back("\r");
    keys.push_script(NEW_PERSON);
    Program program(keys, nullptr, dir.path());
    std::string error;
    EXPECT_FALSE(completes([&] { program.run(error); }));
    EXPECT_TRUE(dir.exists("KONFIGP.DAT"));
    EXPECT_EQ(program.console().text_at(4, 36, 10), "Работа с: ");  // the main menu
    EXPECT_EQ(to_utf8(program.state().data_text[0][F_SURNAME]), "Ivanov");
}

TEST(NatalListingOnScreen, TheFirstFullPageShowsItsHeader) {
    // Until then the listing scrolled its product line and the person away
    // before its first pause.
    SeenRun r;
    r.run(NEW_PERSON + "1<Enter>ln");
    ASSERT_TRUE(r.keys_used_up);
    ASSERT_GE(r.seen.rows.size(), size_t(ROWS));
    const std::vector<std::string> last(r.seen.rows.end() - ROWS, r.seen.rows.end());
    EXPECT_TRUE(last[0].starts_with("ORBIMETER 2.1  астрологическая рабочая станция")) << last[0];
    EXPECT_TRUE(last[2].starts_with("Ivanov Ivan")) << last[2];
    EXPECT_TRUE(last[4].starts_with("12. 4.1919")) << last[4];
    // The page is full: its last scrolling row holds a line of the listing.
    EXPECT_NE(last[23].find_first_not_of(' '), std::string::npos);
}

}  // namespace
