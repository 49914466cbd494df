// Printer streams read back as paper and drawn as PDF pages. The pages are
// read with the poppler tools: the words with their boxes, and pictures of
// the pages, so each fact below is what a person would see on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "biorhythm/biorhythms.h"
#include "biorhythm/cycles.h"
#include "paper/live_pages.h"
#include "paper/pdf_pages.h"
#include "paper/printer_stream.h"
#include "pdf_probe.h"
#include "platform/cp866.h"
#include "support/session.h"

using namespace orbi;
using namespace orbi::paper;
using namespace orbi::test;

namespace {

const std::string ESC = "\x1b";
const std::string CRLF = "\r\n";

// The baseline of a word lies this far above the lower edge of its box (the
// font's descent at the glyph height of the pages).
constexpr double DESCENT_PT = 2.35;
constexpr double CELL_PT = 7.2;  // 10 characters an inch

struct Sheet {
    TempDir dir;
    Printout printout;
    std::vector<Word> words;
    const PaperSize* paper = &FAN_FOLD;

    // Reads the stream for a printer type, draws it and reads the words back.
    Sheet& draw(const std::string& bytes, int printer, const PaperSize& size = FAN_FOLD) {
        paper = &size;
        printout = read_printer_stream(bytes, printer, size);
        std::string pdf, error;
        EXPECT_TRUE(draw_pdf(printout, size, pdf, error)) << error;
        dir.write("out.pdf", pdf);
        words = pdf_words(dir / "out.pdf");
        return *this;
    }
    const Word* word(const std::string& text, int nth = 0) const {
        for (const Word& w : words)
            if (w.text == text && nth-- == 0) return &w;
        return nullptr;
    }
    // Column (from 1, counted in cells of `cell` points) and the baseline of a word.
    int column(const Word& w, double cell = CELL_PT) const {
        return int(std::lround((w.x_min - page_x(*paper, 0)) / cell)) + 1;
    }
    double baseline(const Word& w) const { return w.y_max - DESCENT_PT; }
    // The baseline of line `line` at `spacing_pt` points a line.
    double line_baseline(double line, double spacing_pt) const {
        return baseline_y(*paper, int(std::lround(line * spacing_pt * 3)));
    }
    Picture picture(int page, int dpi) const { return pdf_page_picture(dir / "out.pdf", page, dpi); }

    // The word whose box starts at column `col` (cells of `cell` points) on
    // line `line` of `spacing_pt` points a line, on page `page`.
    const Word* word_at(int col, double line, double spacing_pt, int page = 1, double cell = CELL_PT) const {
        for (const Word& w : words)
            if (w.page == page && column(w, cell) == col &&
                std::fabs(baseline(w) - line_baseline(line, spacing_pt)) < 0.3)
                return &w;
        return nullptr;
    }
};

// The text that stands at a column and line of the first page.
#define EXPECT_AT(sheet, want, col, line, spacing)                                      \
    do {                                                                                \
        const Word* w_ = (sheet).word_at(col, line, spacing);                           \
        ASSERT_NE(w_, nullptr) << "nothing at column " << (col) << ", line " << (line); \
        EXPECT_EQ(w_->text, want) << "column " << (col) << ", line " << (line);         \
    } while (0)

// --- the biorhythm printout ---------------------------------------------------

// The printout of a person born on 12 April 1992, from that day on.
std::string biorhythm_stream(int days) {
    TestSession t;
    unsetenv("ORBIMETER_PRINTER");
    t.text(F_SURNAME) = "Ivanov";
    t.text(F_FIRST_NAME) = "Ivan";
    t.st.set_day[0] = 12;
    t.st.set_month[0] = 4;
    t.st.set_year[0] = 1992;
    t.keys.push_script("12<Enter>4<Enter>1992<Enter>d" + std::to_string(days) + "<Enter><Enter>");
    EXPECT_TRUE(completes([&] { biorhythms(t.s, 0); }));
    return t.root.read("LPT1.PRN");
}

TEST(PaperBiorhythm, HeadingDatesAndSymbolsStandInTheirColumns) {
    Sheet sh;
    sh.draw(biorhythm_stream(10), 1);
    EXPECT_EQ(sh.printout.pages.size(), 1u);
    EXPECT_EQ(sh.printout.skipped_bytes + sh.printout.skipped_commands, 0);
    // The shift-out lines are twice as wide: "Биоритмы" after ten wide blanks.
    const Word* title = sh.word("Биоритмы");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(sh.column(*title, 2 * CELL_PT), 11);
    EXPECT_NEAR(title->x_max - title->x_min, 8 * 2 * CELL_PT, 0.5);
    EXPECT_AT(sh, "Ivanov", 5, 2, 12);  // two wide blanks: columns 1-4
    // The rules and the legend, then the first day on line 15: its ":" and
    // the three symbols of the birth day in column 41.
    EXPECT_AT(sh, std::string(80, '-'), 1, 7, 12);
    EXPECT_AT(sh, "физическое", 24, 8, 12);
    EXPECT_AT(sh, "отрицат.", 31, 13, 12);
    EXPECT_AT(sh, ":", 41, 13, 12);
    EXPECT_AT(sh, "12.", 7, 15, 12);
    EXPECT_AT(sh, ":", 41, 15, 12);
    EXPECT_AT(sh, "o", 41, 16, 12);
    EXPECT_AT(sh, "+", 41, 17, 12);
    EXPECT_AT(sh, "*", 41, 18, 12);
    // The next day five lines on: physical and emotional day 2 on column 43 + 1.
    EXPECT_AT(sh, "13.", 7, 20, 12);
    EXPECT_AT(sh, "o", 44, 21, 12);
    EXPECT_AT(sh, "+", 44, 22, 12);
    EXPECT_AT(sh, "*", 44, 23, 12);
    EXPECT_AT(sh, "***", 34, 66, 12);
    EXPECT_AT(sh, "E", 38, 66, 12);
}

// --- the command strings of the listings, per printer type -----------------

struct Commands {
    std::string init, tab_stop, underline_return;  // C[0] C[1] C[14], C[2], C[4]
    double spacing_pt;                             // what C[14] leaves
};

Commands commands(int printer) {
    const std::string z(1, '\0');
    switch (printer) {
        case 1:
            return {"\x11\x1cI\x01" + ESC + "2", ESC + "e" + z + "\x25", ESC + "$" + z + z, 12};
        case 2:
            return {"\x11\x18" + ESC + "6" + ESC + "A\x0c" + ESC + "2", ESC + "D\x25" + z,
                    ESC + "A\x01" + ESC + "2\r" + ESC + "A\x0c" + ESC + "2", 12};
        case 3:
            return {"\x11" + ESC + "x\x01" + ESC + "R" + z + ESC + "t\x01" + ESC + "6" + ESC + "A\x0c",
                    ESC + "D\x25" + z, ESC + "A\x01\r" + ESC + "A\x0c", 12};
        default:
            return {"\x11" + ESC + "R" + z + ESC + "t\x01" + ESC + "6" + ESC + "A\x0b", ESC + "D\x25" + z,
                    ESC + "A\x01" + ESC + "2\r" + ESC + "A\x0b" + ESC + "2", 11};
    }
}

// The Sun of the printer's body symbols, eight dot columns.
const unsigned char SUN[8] = {0x3C, 0x66, 0xC3, 0xDB, 0xDB, 0xC3, 0x66, 0x3C};

std::string sun_symbol() {
    const std::string two_empty = ESC + "L\x02" + std::string(3, '\0');  // C[7]
    return two_empty + ESC + "L\x08" + std::string(1, '\0') +
           std::string(reinterpret_cast<const char*>(SUN), 8) + two_empty;
}

TEST(PaperListing, CommandSetsOfTheFourPrinterTypes) {
    for (int printer = 1; printer <= 4; ++printer) {
        SCOPED_TRACE(printer_name(printer));
        const Commands c = commands(printer);
        const std::string stream = c.init + c.tab_stop + "Name" + CRLF + "Row" + "\t" + "Tab" + CRLF + "AB" +
                                   sun_symbol() + "C" + CRLF + c.underline_return + "__ __" + CRLF + ESC +
                                   "-\x01" + "Und" + ESC + "-" + std::string(1, '\0') + " not" + CRLF + ESC +
                                   "\x0e" + "Wide" + CRLF + "Next" + CRLF;
        Sheet sh;
        sh.draw(stream, printer);
        EXPECT_EQ(sh.printout.skipped_bytes + sh.printout.skipped_commands, 0);
        const double sp = c.spacing_pt;
        EXPECT_AT(sh, "Name", 1, 0, sp);
        EXPECT_AT(sh, "Tab", 38, 1, sp);  // the tab stop of the right-hand table
        EXPECT_AT(sh, "C", 4, 2, sp);     // the symbol takes one cell
        EXPECT_AT(sh, "Wide", 1, 5, sp);
        EXPECT_NEAR(sh.word("Wide")->x_max - sh.word("Wide")->x_min, 4 * 2 * CELL_PT, 0.5);
        EXPECT_AT(sh, "Next", 1, 6, sp);  // the wide line ended with its line feed
        EXPECT_NEAR(sh.word("Next")->x_max - sh.word("Next")->x_min, 4 * CELL_PT, 0.5);
        // Underlined and plain characters of one line.
        int underlined = 0;
        for (const PaperChar& ch : sh.printout.pages[0].chars) underlined += ch.underline;
        EXPECT_EQ(underlined, 3);
        // The Sun's dots: its columns start two dots into cell 3, pin k at k/72 inch.
        const Picture pic = sh.picture(1, 288);
        ASSERT_GT(pic.width, 0);
        const double top = dot_y(FAN_FOLD, int(std::lround(2 * sp * 3)));
        int dark = 0, wrong = 0;
        for (int col = 0; col < 8; ++col) {
            const double x = page_x(FAN_FOLD, 2 * CELL + 2 + col) + 0.3;
            for (int pin = 0; pin < 8; ++pin) {
                const bool dot = SUN[col] & (0x80 >> pin);
                const bool seen = pic.at_pt(x, top + pin, 288) < 128;
                dark += dot && seen;
                // Away from the symbol's dots the paper stays white.
                if (!dot && seen && (pin == 0 || pin == 7)) ++wrong;
            }
        }
        EXPECT_EQ(dark, 36);  // every dot the columns hold
        EXPECT_EQ(wrong, 0);
    }
}

// --- the hardcopy's bit images ----------------------------------------------

// A hardcopy of a graphics page (90 bytes a scan line, 348 lines) with one
// pixel set: line spacing 8/72 inch, then one stripe of eight screen columns
// a line, the bottom scan line first, with a line end written after the 65
// blank columns inside the 413 announced bytes.
std::string hardcopy(int pixel_row, int pixel_col) {
    std::string s = ESC + "A\x08" + CRLF;
    for (int c = 0; c < 90; ++c) {
        s += ESC + "K\x9d\x01" + std::string(65, '\0') + CRLF;
        for (int r = 347; r >= 0; --r)
            s += char(r == pixel_row && c == pixel_col / 8 ? (0x80 >> (pixel_col % 8)) : 0);
        s += CRLF;
    }
    return s + CRLF;
}

TEST(PaperHardcopy, PixelsComeOutAsDotsOfTheirStripe) {
    struct Case {
        int printer;
        int stripe_pins;
        size_t pages;
    };
    // The IBM type keeps ESC A 8 until an ESC 2 that the hardcopy never sends.
    const Case cases[] = {{1, 8, 1}, {2, 12, 2}, {3, 8, 1}, {4, 8, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(printer_name(k.printer));
        Sheet sh;
        sh.draw(hardcopy(300, 17), k.printer);
        EXPECT_EQ(sh.printout.pages.size(), k.pages);
        EXPECT_FALSE(sh.printout.cut);
        // 413 bytes are announced: 65 blanks, the line end, then the scan lines
        // from 347 on; pixel 17 lies in stripe 2, on pin 1.
        const int x = 2 * (65 + 2 + (347 - 300));
        const int y = (1 + 2) * k.stripe_pins * PIN + PIN;
        bool found = false;
        for (const PaperDot& d : sh.printout.pages[0].dots) found |= (d.x == x && d.y == y);
        EXPECT_TRUE(found);
        const Picture pic = sh.picture(1, 288);
        EXPECT_LT(pic.at_pt(page_x(FAN_FOLD, x) + 0.3, dot_y(FAN_FOLD, y), 288), 128);
        EXPECT_GT(pic.at_pt(page_x(FAN_FOLD, x) + 0.3, dot_y(FAN_FOLD, y) + 3, 288), 200);
        // Every byte inside the announced count is a dot column, whatever it is:
        // this stream's line end after the 65 blanks prints as CR (pins 4, 5, 7)
        // and LF (pins 4, 6) in every stripe.
        int stray = 0;
        for (const PaperDot& d : sh.printout.pages[0].dots) stray += (d.x == 130 || d.x == 132);
        EXPECT_GE(stray, 5 * (k.pages == 1 ? 90 : 60));
    }
}

// --- what the program never sends, and streams that break off ---------------

TEST(PaperStream, UnknownBytesAndCommandsAreSkippedAndCounted) {
    Sheet sh;
    sh.draw(
        "A\x07"
        "B" +
            ESC + "EC" + ESC + "@D\x7f" + ESC +
            "W\x01"
            "E" +
            ESC +
            "\x01"
            "F" +
            ESC + "*" + std::string(1, '\0') + "\x02" + std::string(1, '\0') + "\x81\x81G",
        3);
    EXPECT_EQ(sh.printout.skipped_bytes, 2);
    EXPECT_EQ(sh.printout.skipped_commands, 5);
    EXPECT_AT(sh, "ABCDEFG", 1, 0, 12);
    EXPECT_TRUE(sh.printout.pages[0].dots.empty());
    EXPECT_NE(sh.printout.summary().find("2 bytes, 5 commands"), std::string::npos);
}

TEST(PaperStream, StreamsCutInsideACommandGiveThePagesUpToThere) {
    struct Case {
        std::string tail;
        const char* message;
        size_t dots;
    };
    const Case cases[] = {
        {ESC + "K\x0a" + std::string(1, '\0') + "\xff\xff\xff", "ESC K after 3 of 10 columns", 24},
        {ESC + "K\x0a", "the bit image ESC K", 0},
        {ESC + "D\x08\x10", "ESC D", 0},
        {ESC + "A", "ESC A", 0},
        {ESC, "an ESC command", 0},
        {ESC + "*" + std::string(1, '\0') + "\x05" + std::string(1, '\0') + "ab", "ESC *", 0},
        {"\x1c", "FS I", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Sheet sh;
        sh.draw(ESC +
                    "\x0e"
                    "before" +
                    CRLF +
                    "\x0c"
                    "page2" +
                    c.tail,
                1);
        EXPECT_TRUE(sh.printout.cut);
        EXPECT_NE(sh.printout.cut_message.find(c.message), std::string::npos) << sh.printout.cut_message;
        ASSERT_EQ(sh.printout.pages.size(), 2u);
        EXPECT_EQ(sh.word_at(1, 0, 12, 2)->text, "page2");
        EXPECT_EQ(sh.word("page2")->page, 2);
        EXPECT_EQ(sh.printout.pages[1].dots.size(), c.dots);
    }
}

TEST(PaperStream, PagesFormFeedsAndLongLines) {
    struct Case {
        const PaperSize* paper;
        int lines_per_page;
    };
    for (const Case& c : {Case{&FAN_FOLD, 68}, Case{&A4, 64}}) {
        SCOPED_TRACE(c.paper->name);
        std::string s;
        for (int k = 0; k < 100; ++k) s += "L" + std::to_string(k) + CRLF;
        Sheet sh;
        sh.draw(s + "\x0c", 1, *c.paper);
        ASSERT_EQ(sh.printout.pages.size(), 2u);  // the closing form feed leaves no blank sheet
        const std::string last = "L" + std::to_string(c.lines_per_page - 1);
        const std::string first = "L" + std::to_string(c.lines_per_page);
        EXPECT_EQ(sh.word(last)->page, 1);
        ASSERT_NE(sh.word_at(1, 0, 12, 2), nullptr);
        EXPECT_EQ(sh.word_at(1, 0, 12, 2)->text, first);
        EXPECT_EQ(sh.word(first)->page, 2);
    }
    // Past column 80 the line goes on on the next one; a form feed in between starts a page.
    Sheet sh;
    sh.draw(std::string(80, 'x') + "yyy" + CRLF +
                "\x0c\x0c"
                "third",
            3);
    EXPECT_AT(sh, std::string(80, 'x'), 1, 0, 12);
    EXPECT_AT(sh, "yyy", 1, 1, 12);
    ASSERT_EQ(sh.printout.pages.size(), 3u);
    EXPECT_EQ(sh.word("third")->page, 3);
}

// --- the pages of every print job beside LPT1.PRN ----------------------------

TEST(PaperLive, EachPrintJobGetsItsOwnNumberedPdf) {
    unsetenv("ORBIMETER_PRINTER");
    TestSession t;
    LivePagesInstalled pages(t.st);
    t.text(F_SURNAME) = "Ivanov";
    t.text(F_FIRST_NAME) = "Ivan";
    t.st.set_day[0] = 12;
    t.st.set_month[0] = 4;
    t.st.set_year[0] = 1992;
    // A page file is named on the screen only once it is there.
    t.keys.on_poll = [&] {
        const std::string row = t.con.row_text(25);
        for (const char* name : {"LPT1-001.pdf", "LPT1-002.pdf"})
            if (row.find(name) != std::string::npos) {
                EXPECT_TRUE(t.root.exists(name)) << row;
            }
    };
    for (int run = 0; run < 2; ++run) {
        t.keys.push_script("12<Enter>4<Enter>1992<Enter>d2<Enter><Enter>");
        ASSERT_TRUE(completes([&] { biorhythms(t.s, 0); }));
        EXPECT_EQ(t.con.row_text(25),
                  "Страницы распечатки: LPT1-00" + std::to_string(run + 1) + ".pdf (в каталоге данных)");
    }
    ASSERT_TRUE(t.root.exists("LPT1-001.pdf"));
    ASSERT_TRUE(t.root.exists("LPT1-002.pdf"));
    // Each holds its own job; LPT1.PRN holds both.
    for (const char* name : {"LPT1-001.pdf", "LPT1-002.pdf"}) {
        int stars = 0;
        for (const Word& w : pdf_words(t.root / name)) stars += w.text == "***";
        EXPECT_EQ(stars, 2) << name;  // one closing line "*** E n d e ***"
    }
    // A sink other than the printer file gets no pages beside it.
    t.root.write("other.prn", "");
    setenv("ORBIMETER_PRINTER", (t.root / "other.prn").c_str(), 1);
    t.keys.push_script("12<Enter>4<Enter>1992<Enter>d2<Enter><Enter>");
    ASSERT_TRUE(completes([&] { biorhythms(t.s, 0); }));
    unsetenv("ORBIMETER_PRINTER");
    EXPECT_FALSE(t.root.exists("LPT1-003.pdf"));
    EXPECT_FALSE(t.root.read("other.prn").empty());
}

TEST(PaperLive, APrintoutThatCannotBeWrittenIsReported) {
    unsetenv("ORBIMETER_PRINTER");
    TestSession t;
    LivePagesInstalled pages(t.st);
    t.st.set_day[0] = 12;
    t.st.set_month[0] = 4;
    t.st.set_year[0] = 1992;
    std::string seen;
    t.keys.push_script("12<Enter>4<Enter>1992<Enter>d2<Enter><Enter>x");
    // The disk fills up before the job ends.
    t.keys.on_poll = [&] {
        if (t.keys.keys_left() == 2) t.dir.simulate_full_disk(true);
        seen += t.con.row_text(12);
    };
    EXPECT_TRUE(completes([&] { biorhythms(t.s, 0); }));
    EXPECT_NE(seen.find("Распечатка не удалась!"), std::string::npos);
    EXPECT_FALSE(t.root.exists("LPT1-001.pdf"));
}

// --- each job's PDF handed to ORBIMETER_PRINT_PDF's program -----------------------

// The page count pdfinfo reads from a file; -1 when it cannot read it.
int pdfinfo_pages(const std::filesystem::path& pdf) {
    const std::string out = pdf.string() + ".info";
    if (run_tool({"sh", "-c", "pdfinfo \"$0\" > \"$1\"", pdf.string(), out}) != 0) return -1;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

struct PrintPdfRun {
    TestSession t;
    LivePagesInstalled pages{t.st, &t.con};
    PrintPdfRun(const std::string& setting) {
        unsetenv("ORBIMETER_PRINTER");
        setenv("ORBIMETER_PRINT_PDF", setting.c_str(), 1);
        t.st.set_day[0] = 12;
        t.st.set_month[0] = 4;
        t.st.set_year[0] = 1992;
    }
    ~PrintPdfRun() { unsetenv("ORBIMETER_PRINT_PDF"); }
    // A biorhythm printout of `days` days; `after` answers a message.
    void print_days(int days, const std::string& after = "") {
        t.keys.push_script("12<Enter>4<Enter>1992<Enter>d" + std::to_string(days) + "<Enter><Enter>" + after);
        ASSERT_TRUE(completes([&] { biorhythms(t.s, 0); }));
    }
};

TEST(PaperPrintPdf, TheProgramGetsEachJobsPdfOnItsInput) {
    TempDir bin;
    // Each input it gets kept as got0.pdf, got1.pdf, ... in the folder it is given.
    bin.write("keep.sh", "#!/bin/sh\nn=$(ls \"$1\" | grep -c 'pdf$')\ncat > \"$1/got$n.pdf\"\n");
    std::filesystem::permissions(bin / "keep.sh", std::filesystem::perms::owner_all);
    std::filesystem::create_directory(bin / "got");
    PrintPdfRun run("|" + (bin / "keep.sh").string() + " " + (bin / "got").string());
    run.print_days(100);  // 100 rows of days: more than one sheet
    ASSERT_TRUE(run.t.root.exists("LPT1-001.pdf"));
    EXPECT_EQ(bin.read("got/got0.pdf"), run.t.root.read("LPT1-001.pdf"));
    const int pages = pdfinfo_pages(bin / "got/got0.pdf");
    EXPECT_GE(pages, 2);
    int last_page = 0;
    for (const Word& w : pdf_words(run.t.root / "LPT1-001.pdf")) last_page = std::max(last_page, w.page);
    EXPECT_EQ(pages, last_page);
    EXPECT_FALSE(run.t.root.read("LPT1.PRN").empty());
    EXPECT_EQ(to_utf8(run.t.st.menu_notice), "Страницы распечатки: LPT1-001.pdf (в каталоге данных)");
    // A job for another printer sink gets its PDF too, and the program gets it.
    setenv("ORBIMETER_PRINTER", (run.t.root / "other.prn").c_str(), 1);
    run.print_days(2);
    unsetenv("ORBIMETER_PRINTER");
    EXPECT_FALSE(run.t.root.read("other.prn").empty());
    ASSERT_TRUE(run.t.root.exists("LPT1-002.pdf"));
    EXPECT_EQ(bin.read("got/got1.pdf"), run.t.root.read("LPT1-002.pdf"));
    EXPECT_EQ(pdfinfo_pages(bin / "got/got1.pdf"), 1);
}

TEST(PaperPrintPdf, AFailingProgramIsShownOnRow25AndTheFilesStay) {
    struct Case {
        std::string setting, message;
    };
    const Case cases[] = {
        {"|orbimeter-no-such-program", "PDF LPT1-001.pdf не передан программе печати: программа не найдена"},
        {"|false", "PDF LPT1-001.pdf не передан программе печати: программа завершилась с кодом 1"},
        {"|sh -c kill${IFS}-9${IFS}$$",
         "PDF LPT1-001.pdf не передан программе печати: программа прервана сигналом 9"},
        {"lp", "PDF LPT1-001.pdf не передан программе печати: не указана |программа"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        PrintPdfRun run(c.setting);
        // The notice comes after the job and waits for no key of its own.
        run.print_days(2);
        EXPECT_EQ(run.t.keys.keys_left(), 0);
        EXPECT_EQ(run.t.con.row_text(25).substr(0, c.message.size()), c.message);
        EXPECT_EQ(to_utf8(run.t.st.menu_notice), c.message);  // said again by the main menu
        EXPECT_NE(run.t.root.read("LPT1.PRN").find("*** E n d e ***"), std::string::npos);
        EXPECT_EQ(pdfinfo_pages(run.t.root / "LPT1-001.pdf"), 1);
    }
}

// --- orbimeter print2pdf --------------------------------------------------------

struct Command {
    TempDir dir;
    int status = -1;
    std::string err;
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {ORBI_BINARY, "print2pdf"});
        const std::string log = (dir / "stderr.txt").string();
        // The tool's messages go to a file: run it through a tiny wrapper.
        std::vector<std::string> wrapped = {"sh", "-c", "cd \"$0\" && exec \"$@\" 2>stderr.txt",
                                            dir.path().string()};
        wrapped.insert(wrapped.end(), args.begin(), args.end());
        status = run_tool(wrapped);
        err = dir.read("stderr.txt");
        return status;
    }
};

// Entry 1 is taken as the workstation's start takes it: outside 1-4 or not a
// whole number it is type 1, and the start's notice says so.
TEST(Print2Pdf, PrinterTypeFromTheConfigurationOrTheOption) {
    // Line spacing 11/72 inch: the IBM type waits for ESC 2, the others take it at once.
    const std::string stream = ESC +
                               "A\x0b"
                               "one" +
                               CRLF + "two" + CRLF;
    struct Case {
        std::vector<std::string> args;
        std::string config_printer;
        double spacing;
        bool notice;
    };
    const Case cases[] = {
        {{"job.prn"}, "2", 12, false},
        {{"job.prn"}, "3", 11, false},
        {{"--printer", "2", "job.prn", "named.pdf"}, "3", 12, false},
        {{"job.prn"}, "", 11, false},  // no configuration: type 1
        {{"job.prn"}, "0", 11, true},
        {{"job.prn"}, "5", 11, true},
        {{"job.prn"}, "x", 11, true},
        {{"job.prn"}, "1.5", 11, true},                   // not 2: the workstation takes type 1
        {{"--printer", "2", "job.prn"}, "x", 12, false},  // the option: the entry is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config_printer);
        Command cmd;
        cmd.dir.write("job.prn", stream);
        if (!c.config_printer.empty()) {
            std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
            lines[0] = c.config_printer;
            cmd.dir.write("KONFIGP.DAT", crlf_lines(lines));
        }
        ASSERT_EQ(cmd.run(c.args), 0) << cmd.err;
        const std::string out = c.args.back() == "named.pdf" ? "named.pdf" : "job.pdf";
        EXPECT_NE(cmd.err.find(out + ": 1 page"), std::string::npos) << cmd.err;
        EXPECT_EQ(cmd.err.find("(, "), std::string::npos) << "a printer with no name: " << cmd.err;
        EXPECT_EQ(cmd.err.find("KONFIGP.DAT: строка 1 (тип принтера) не 1-4, взято значение 1") !=
                      std::string::npos,
                  c.notice)
            << cmd.err;
        std::vector<Word> words = pdf_words(cmd.dir / out);
        ASSERT_EQ(words.size(), 2u);
        EXPECT_NEAR(words[1].y_max - words[0].y_max, c.spacing, 0.05);
    }
}

TEST(Print2Pdf, FilesNamedByTheirPathsInOtherFolders) {
    Command cmd;
    TempDir elsewhere;
    elsewhere.write("LPT1.PRN", "path" + CRLF);
    const std::string in = (elsewhere / "LPT1.PRN").string();
    ASSERT_EQ(cmd.run({"--printer", "1", in}), 0) << cmd.err;
    EXPECT_TRUE(elsewhere.exists("LPT1.pdf"));
    ASSERT_EQ(cmd.run({"--printer", "1", in, (cmd.dir / "copy.pdf").string()}), 0) << cmd.err;
    std::vector<Word> words = pdf_words(cmd.dir / "copy.pdf");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "path");
}

TEST(Print2Pdf, UsageAndFileErrorsAndCutStreams) {
    Command cmd;
    EXPECT_EQ(cmd.run({}), 1);
    EXPECT_EQ(cmd.run({"--printer", "5", "x.prn"}), 1);
    // A usage error names the command and the option, as the other commands do.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--printer", "5", "x.prn"}, {"x.prn", "--bogus"}}) {
        EXPECT_EQ(cmd.run(args), 1);
        EXPECT_EQ(cmd.err.rfind("orbimeter print2pdf: ", 0), 0u) << cmd.err;
        EXPECT_NE(cmd.err.find(args[0] == "x.prn" ? "--bogus" : "--printer"), std::string::npos) << cmd.err;
    }
    EXPECT_EQ(cmd.run({"missing.prn"}), 1);
    EXPECT_NE(cmd.err.find("missing.prn"), std::string::npos) << cmd.err;
    cmd.dir.write("cut.prn", "before" + CRLF + ESC + "L\x20" + std::string(1, '\0') + "\x01\x02");
    EXPECT_EQ(cmd.run({"cut.prn", "--paper", "a4"}), 0);
    EXPECT_NE(cmd.err.find("ends inside the bit image ESC L after 2 of 32 columns"), std::string::npos)
        << cmd.err;
    std::vector<Word> words = pdf_words(cmd.dir / "cut.pdf");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "before");
}

// 16 MB of form feeds, of characters over one another and of bit images:
// the pages stop at their bound, and the summary says where.
TEST(PaperStream, RunawayStreamsStopAtTheBound) {
    const size_t size = size_t(16) << 20;
    const std::string image = ESC + "L" + std::string(1, '\0') + "\x04" + std::string(1024, '\xff') + "\r";
    const struct {
        const char* what;
        std::string repeated;
    } cases[] = {{"pages", "\f"}, {"characters", "abcdefgh\r"}, {"dots", image}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string stream;
        stream.reserve(size + image.size());
        while (stream.size() < size) stream += c.repeated;
        const Printout p = read_printer_stream(stream, 1);
        EXPECT_TRUE(p.cut);
        EXPECT_NE(p.summary().find(std::string("more than")), std::string::npos) << p.summary();
        EXPECT_NE(p.summary().find(c.what), std::string::npos) << p.summary();
        EXPECT_LE(p.pages.size(), 5000u);
        size_t chars = 0, dots = 0;
        for (const PaperPage& page : p.pages) chars += page.chars.size(), dots += page.dots.size();
        EXPECT_LE(chars, 4000000u);
        EXPECT_LE(dots, 8000000u);
    }
}

// An output that is the stream itself, by its name, another spelling or a
// link, is refused and the stream stays as it was.
TEST(Print2Pdf, AnOutputThatIsTheStreamItselfIsRefused) {
    Command cmd;
    const std::string stream = "job" + CRLF;
    cmd.dir.write("LPT1.PRN", stream);
    std::filesystem::create_symlink(cmd.dir / "LPT1.PRN", cmd.dir / "link.pdf");
    for (const char* out : {"LPT1.PRN", "./LPT1.PRN", "link.pdf"}) {
        EXPECT_EQ(cmd.run({"--printer", "1", "LPT1.PRN", out}), 1) << out;
        EXPECT_NE(cmd.err.find("itself"), std::string::npos) << cmd.err;
        EXPECT_EQ(cmd.dir.read("LPT1.PRN"), stream) << out;
    }
}

}  // namespace

namespace {

// Any bytes at all give pages: no crash, no endless loop, every position on its page.
TEST(PaperStream, ArbitraryBytesNeverBreakTheReader) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, uint8_t(seed >> 16); };
    for (int round = 0; round < 300; ++round) {
        std::string bytes(size_t(1 + next() * 4), '\0');
        for (char& b : bytes) {
            b = char(next());
            // Many escapes and bit images, so that commands are cut everywhere.
            if ((next() & 7) == 0) b = 27;
        }
        const int printer = 1 + round % 4;
        const Printout p = read_printer_stream(bytes, printer, round % 2 ? A4 : FAN_FOLD);
        ASSERT_GE(p.pages.size(), 1u);
        for (const PaperPage& page : p.pages) {
            for (const PaperChar& c : page.chars) {
                ASSERT_GE(c.x, 0);
                ASSERT_LE(c.x, LINE_WIDTH);
                ASSERT_GE(c.y, 0);
            }
            for (const PaperDot& d : page.dots) ASSERT_LT(d.x, LINE_WIDTH);
        }
        if (round % 50 == 0) {
            std::string pdf, error;
            EXPECT_TRUE(draw_pdf(p, FAN_FOLD, pdf, error)) << error;
        }
    }
}

}  // namespace
