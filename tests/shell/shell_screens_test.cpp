// The banner, the one-key questions, the "thinking" line and the task menu's
// questions and guards, on a console driven by a key script.
#include <gtest/gtest.h>

#include "entry/banner.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/headless.h"
#include "platform/shell_ops.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/task_menu.h"
#include "support/session.h"

using namespace orbi;

namespace {

// A session with the reference configuration, its keys from a key script.
struct Screen : test::TestSession {
    // The script becomes the session's key input. The version text is set here because the banner
    // tests compare it as part of row 1.
    explicit Screen(std::string_view script) : TestSession(script) { st.version_text = "2.1"; }
};

}  // namespace

// Text is printed before the banner, so a banner that failed to clear the screen would leave it
// behind in the row comparisons.
TEST(Banner, FrameAndInnerBox) {
    Screen sc("");
    sc.con.print("old text");
    show_banner(sc.s);
    EXPECT_EQ(sc.con.row_text(1), std::string(28, ' ') + " ORBIMETER  Version 2.1");
    EXPECT_EQ(sc.con.row_text(2), "");
    // The bar takes several bytes in UTF-8, so std::string(78, c) cannot build the row and a loop
    // appends it. With the two corners, the 78 bars fill all 80 columns.
    EXPECT_EQ(
        sc.con.row_text(3), "╔" + std::string() + [] {
            std::string s;
            for (int i = 0; i < 78; ++i) s += "═";
            return s;
        }() + "╗");
    EXPECT_EQ(sc.at(4, 1, 1), "║");
    EXPECT_EQ(sc.at(23, 80, 1), "║");
    EXPECT_EQ(sc.at(24, 1, 1), "╚");
    EXPECT_EQ(sc.at(24, 80, 1), "╝");  // written without a line end: nothing scrolled
    EXPECT_EQ(sc.at(21, 2, 1), "┌");
    EXPECT_EQ(sc.at(21, 3, 1), "─");
    EXPECT_EQ(sc.at(21, 79, 1), "┐");
    EXPECT_EQ(sc.at(22, 2, 1), "│");
    EXPECT_EQ(sc.at(22, 79, 1), "│");
    EXPECT_EQ(sc.at(23, 2, 1), "└");
    EXPECT_EQ(sc.at(23, 79, 1), "┘");
    // The inner box has its edges in columns 2 and 79, which leaves columns 3 to 78, 76 blanks,
    // for prompts.
    EXPECT_EQ(sc.at(22, 3, 76), std::string(76, ' '));
    EXPECT_EQ(sc.con.cell(10, 40).fg, 15);
    EXPECT_EQ(sc.con.cell(10, 40).bg, 1);
    EXPECT_EQ(sc.con.foreground(), 15);
    EXPECT_EQ(sc.con.background_color(), 1);
}

TEST(Prompts, AskKeyIgnoresOtherKeysAndEnterTakesTheDefault) {
    struct Case {
        const char* keys;
        const char* want;
    };
    // The default comes back on Enter, x, q and the arrow key are passed over, and a capital N is
    // folded to the lower-case letter.
    const Case cases[] = {{"<Enter>", "j"}, {"xn", "n"}, {"N", "n"}, {"<Up>q<Enter>", "j"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Screen sc(c.keys);
        show_banner(sc.s);
        EXPECT_EQ(ask_key(sc.s, "Выбор(j/n)  "_cp, "j", "jn"), c.want);
        // The 12 characters start in column 8 and end in column 19. Two blanks follow, so the
        // answer stands in column 22 and the mark in 23.
        EXPECT_EQ(sc.at(22, 8, 12), "Выбор(j/n)  ");
        // The prompt's blanks, then the answer over the default; the "_" mark stays.
        EXPECT_EQ(sc.at(22, 20, 2), "  ");
        EXPECT_EQ(sc.at(22, 22, 2), std::string(c.want) + "_");
    }
}

TEST(Prompts, AskKeyShowsDefaultAndCursorMark) {
    Screen sc("");
    show_banner(sc.s);
    // With no keys scripted, the first read throws. That leaves the screen as it looks while the
    // question waits.
    EXPECT_THROW(ask_key(sc.s, "Cохранить     имена?     (j/n)"_cp, "j", "jn"), KeysExhausted);
    EXPECT_EQ(sc.at(22, 40, 2), "j_");
    EXPECT_EQ(sc.con.cell(22, 40).fg, 10);
    EXPECT_EQ(sc.con.cell(22, 41).fg, 15);
    EXPECT_TRUE(sc.con.cell(22, 41).blink);
    EXPECT_EQ(sc.at(22, 79, 1), "│");  // the blanks stop before the inner box's edge
}

// No show_banner call comes first: the title found in row 1 has to come from thinking(true)
// itself.
TEST(Prompts, ThinkingLine) {
    Screen sc("");
    thinking(sc.s, true);
    EXPECT_EQ(sc.at(22, 36, 10), "  Я думаю!");
    EXPECT_EQ(sc.con.cell(22, 38).fg, 2);
    EXPECT_TRUE(sc.con.cell(22, 38).blink);
    EXPECT_FALSE(sc.con.cursor_visible());
    EXPECT_EQ(sc.con.row_text(1), std::string(28, ' ') + " ORBIMETER  Version 2.1");

    thinking(sc.s, false);
    // The 16 characters of this message fill columns 31 to 46, so they cover the first one, which
    // ended in column 45.
    EXPECT_EQ(sc.at(22, 31, 20), "Я все еще думаю!    ");
    // 18 is colour 2 plus 16 for blinking, as DOS text colours are numbered.
    EXPECT_EQ(sc.con.foreground(), 18);  // not restored
}

TEST(MainMenu, AnswerTestAndChoice) {
    struct Case {
        const char* answer;
        bool accepted;
        char command;
        int operation;
    };
    // Fractions round half to even: 1.5 and 2.5 both give 2, 3.5 gives 4. The range is tested
    // before rounding, so 0.6 and 22.6 are refused although 0.6 would round to 1. An empty answer
    // means operation 1, while "ps" and "hk" are accepted but select nothing.
    const Case cases[] = {
        {"", true, 0, 1},     {"p", true, 'p', 0},   {"s", true, 's', 0}, {"e", true, 'e', 0},
        {"h", true, 'h', 0},  {"k", true, 'k', 0},   {"ps", true, 0, 0},  {"hk", true, 0, 0},
        {"1.5", true, 0, 2},  {"2.5", true, 0, 2},   {"3.5", true, 0, 4}, {"20.6", true, 0, 21},
        {"0.6", false, 0, 0}, {"21.4", true, 0, 21}, {"22", true, 0, 22}, {"22.6", false, 0, 0},
        {"23", false, 0, 0},  {"-1", false, 0, 0},   {"x", false, 0, 0},  {" 7", true, 0, 7},
        {"1", true, 0, 1},    {"21", true, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(menu_answer_accepted(c.answer), c.accepted);
        // Refused answers go through menu_choice too, and must yield neither a command nor an
        // operation.
        MenuChoice m = menu_choice(c.answer);
        EXPECT_EQ(m.command, c.command);
        EXPECT_EQ(m.operation, c.operation);
    }
}

TEST(TaskMenu, SlotQuestionOnlyAfterASecondChartAndForPageLetters) {
    struct Case {
        int slot;
        const char* keys;
        const char* command;
        int shown;
        bool asked;
    };
    // Enter alone gives command g, while Enter at the slot question picks slot 0. In "hxp" the x
    // is skipped and p answers. The last script is two adjacent literals, read as "DS", and shows
    // that capitals work in both places.
    const Case cases[] = {
        {1, "es", "e", 1, true},
        {1, "n<Enter>", "n", 0, true},
        {1, "hxp", "h", 0, true},
        {1, "a", "a", 0, false},
        {1, "<Enter>", "g", 0, false},
        {0, "e", "e", 0, false},
        {1,
         "D"
         "S",
         "d", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Screen sc(c.keys);
        sc.st.slot = int16_t(c.slot);
        // Starting from 1 makes the expected 0 meaningful: it shows that the slot is reset even
        // when no question is asked.
        sc.st.shown_slot = 1;
        show_banner(sc.s);
        EXPECT_EQ(read_task_command(sc.s), c.command);
        EXPECT_EQ(sc.st.shown_slot, c.shown);
        EXPECT_EQ(sc.at(22, 8, 40) == "для первого или второго гороскопа? (p/s)", c.asked);
    }
}

TEST(TaskMenu, ListingGuardsAndQuestion) {
    {
        Screen sc("x");
        sc.st.house_system = 2;
        sc.st.operation = 1;
        listing_command(sc.s, 'l');
        EXPECT_EQ(sc.at(12, 17, 46), "Эта команда работает только с домами Коха!    ");
        EXPECT_EQ(sc.con.row_text(1), "");   // a cleared screen
        EXPECT_EQ(sc.keys.keys_left(), 0u);  // waited for a key
    }
    // House system 1 is set so that the refusal can only come from the operation. The scripted x
    // answers the wait after the message.
    for (int op : {2, 11, 17}) {
        Screen sc("x");
        sc.st.house_system = 1;
        sc.st.operation = int16_t(op);
        listing_command(sc.s, 'r');
        EXPECT_EQ(sc.at(12, 13, 54), "Эта команда работает только с Радиксом и Мест. домами!");
    }
    // These operations pass the guards, and the empty script stops the command at its question.
    for (int op : {1, 7}) {
        Screen sc("");
        sc.st.house_system = 1;
        sc.st.operation = int16_t(op);
        show_banner(sc.s);
        EXPECT_THROW(listing_command(sc.s, 'm'), KeysExhausted);
        EXPECT_EQ(sc.at(22, 8, 32), "Хотите распечатать?       (j/n) ");
        // The question without its trailing blank has 31 characters, columns 8 to 38. After two
        // blanks the default n falls in column 41.
        EXPECT_EQ(sc.at(22, 41, 2), "n_");
    }
}

// Each file has its own wording, and the second message stands two rows below the first.
TEST(StartUp, CreatedFilesAreNamedOnTheScreen) {
    Screen sc("");
    show_created_files(sc.s, {"KONFIGP.DAT", "KONFIG.DAT"});
    EXPECT_EQ(sc.at(11, 8, 49), "Файл KONFIGP.DAT создан с исходной конфигурацией.");
    EXPECT_EQ(sc.at(13, 8, 42), "Файл KONFIG.DAT создан (33 пустые строки).");
}

TEST(TaskMenu, PlotterCommandSwitchesThePrinterPortAndBack) {
    // The plot is wanted now, the QMS printer confirmed ("j").
    Screen sc("ppjz");
    sc.st.title = "Радкс"_cp;
    sc.st.subtitle = " <-карта"_cp;
    task_menu(sc.s);
    // The whole list is compared, so both the number of port changes and their order count.
    EXPECT_EQ(sc.s.dir.printer_ports(), (std::vector<std::string>{"COM1:", ""}));
    EXPECT_EQ(sc.st.to_plotter, 1);
}
