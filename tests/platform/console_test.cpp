// The text screen's print rules and line input, through the headless console.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cp866.h"
#include "platform/headless.h"

namespace orbi {
namespace {

// A console fed by a key script. Members are built in declaration order, so keys must stand before
// con, which takes it in its constructor; out exists by the time the body attaches it.
struct Screen {
    explicit Screen(std::string_view script = "") : keys(script), con(keys) { keys.attach(con, out); }
    ScriptKeys keys;
    Console con;
    std::ostringstream out;
};

TEST(ConsolePrint, TextPastColumn80ContinuesOnTheNextRow) {
    Screen s;
    s.con.locate(3, 75);
    // Columns 75 to 80 take "abcdef"; the other four characters start row 4 and leave the cursor
    // at column 5.
    s.con.print("abcdefghij");
    EXPECT_EQ(s.con.text_at(3, 75, 6), "abcdef");
    EXPECT_EQ(s.con.row_text(4), "ghij");
    EXPECT_EQ(s.con.cursor_row(), 4);
    EXPECT_EQ(s.con.cursor_col(), 5);
}

TEST(ConsolePrint, AFullRowAndItsLineEndAdvanceOneRow) {
    Screen s;
    // The 80 characters fill the row exactly, and the line end after them must not add a second
    // advance, or "next" would stand on row 3.
    s.con.print_line(std::string(80, 'x'));
    s.con.print_line("next");
    EXPECT_EQ(s.con.row_text(1), std::string(80, 'x'));
    EXPECT_EQ(s.con.row_text(2), "next");
    EXPECT_EQ(s.con.cursor_row(), 3);
}

TEST(ConsolePrint, RowsOneTo24ScrollAndRow25Stays) {
    Screen s;
    s.con.locate(25, 1);
    s.con.print("status");
    s.con.locate(1, 1);
    for (int i = 1; i <= 26; ++i) s.con.print_line("line " + std::to_string(i));
    // 26 line ends from row 1: the last 23 lines stand on rows 1-23, row 24 is the fresh one.
    EXPECT_EQ(s.con.row_text(1), "line 4");
    EXPECT_EQ(s.con.row_text(23), "line 26");
    EXPECT_EQ(s.con.row_text(24), "");
    EXPECT_EQ(s.con.row_text(25), "status");
    EXPECT_EQ(s.con.cursor_row(), 24);
}

TEST(ConsolePrint, WrapOnRow24ScrollsTheArea) {
    Screen s;
    s.con.locate(1, 1);
    s.con.print("top");
    s.con.locate(24, 78);
    // "123" fills columns 78 to 80 of row 24. The wrap scrolls the area, which carries "123" up to
    // row 23, drops "top" and puts "45" at the start of row 24.
    s.con.print("12345");
    EXPECT_EQ(s.con.row_text(1), "");
    EXPECT_EQ(s.con.text_at(23, 78, 3), "123");
    EXPECT_EQ(s.con.row_text(24), "45");
}

TEST(ConsolePrint, LineEndOnRow25NeverScrolls) {
    Screen s;
    s.con.print("top");
    s.con.locate(25, 1);
    s.con.print_line("bottom");
    EXPECT_EQ(s.con.row_text(1), "top");
    EXPECT_EQ(s.con.cursor_row(), 25);
    EXPECT_EQ(s.con.cursor_col(), 1);
}

TEST(ConsolePrint, TabAndSpc) {
    Screen s;
    s.con.print("ab");
    // The tab puts "c" at column 10, and three blanks on columns 11 to 13 put "d" at column 14.
    s.con.tab(10);
    s.con.print("c");
    s.con.spc(3);
    s.con.print("d");
    EXPECT_EQ(s.con.row_text(1), "ab       c   d");
    s.con.tab(5);  // already past column 5: next line first
    s.con.print("e");
    EXPECT_EQ(s.con.row_text(2), "    e");
    s.con.tab(200);  // beyond the row: column 80
    EXPECT_EQ(s.con.cursor_col(), 80);
}

TEST(ConsolePrint, ColoursAndBlink) {
    Screen s;
    // A foreground of 16 or more means blinking: 18 is stored as colour 2 with the blink flag.
    s.con.color(18, 1);
    s.con.print("*");
    EXPECT_EQ(s.con.cell(1, 1).fg, 2);
    EXPECT_EQ(s.con.cell(1, 1).bg, 1);
    EXPECT_TRUE(s.con.cell(1, 1).blink);
    s.con.color(14);
    s.con.print("+");
    EXPECT_FALSE(s.con.cell(1, 2).blink);
    EXPECT_EQ(s.con.cell(1, 2).bg, 1);  // the background kept its value
    // Clearing fills the cells with the current background, not with black, and sends the cursor
    // home.
    s.con.cls();
    EXPECT_EQ(s.con.cell(5, 5).bg, 1);
    EXPECT_EQ(s.con.cursor_row(), 1);
}

TEST(ConsolePrint, SaveAndRestoreTheWholeScreen) {
    Screen s;
    s.con.color(3, 2);
    s.con.locate(12, 30);
    s.con.print("Радикс"_cp);
    s.con.show_cursor(false);
    // The image holds more than the cells: the checks below also expect the cursor's place and
    // visibility and the current colour back.
    ScreenImage saved = s.con.save_screen();
    s.con.color(7, 0);
    s.con.cls();
    s.con.print("other");
    s.con.restore_screen(saved);
    EXPECT_EQ(s.con.text_at(12, 30, 6), "Радикс");
    EXPECT_EQ(s.con.cell(12, 30).fg, 3);
    EXPECT_EQ(s.con.cursor_row(), 12);
    EXPECT_EQ(s.con.cursor_col(), 36);
    EXPECT_FALSE(s.con.cursor_visible());
    EXPECT_EQ(s.con.foreground(), 3);
    EXPECT_EQ(s.con.row_text(1), "");
}

TEST(ConsoleInput, LineWithQuestionEchoAndBackspace) {
    // The typed text goes "12", "1", "15", "15x", "15"; the Left key changes nothing. The flag
    // passed to input_line puts "? " after the prompt.
    Screen s("12<BS>5x<BS><Left><Enter>");
    s.con.locate(22, 8);
    std::string got = s.con.input_line("Номер"_cp, true);
    EXPECT_EQ(got, "15");
    EXPECT_EQ(s.con.row_text(22), "       Номер? 15");
    EXPECT_EQ(s.con.cursor_row(), 23);
    EXPECT_EQ(s.con.cursor_col(), 1);
}

TEST(ConsoleInput, CyrillicAndGermanKeysArriveAsTheirBytes) {
    Screen s("Мюллер ü<Enter>");
    std::string got = s.con.input_line();
    // The Cyrillic letters arrive as CP866 bytes, but ü arrives as its CP437 byte, 0x81.
    EXPECT_EQ(got, "Мюллер "_cp + "\x81");
    // Byte 129 is shown as the screen's code page shows it.
    EXPECT_EQ(s.con.row_text(1), "Мюллер Б");
}

TEST(ConsoleInput, BackspaceAndEscOverALineBreak) {
    // In the first input "c" wraps to row 6, so the second backspace has to step back over the row
    // break to erase "b" at column 80. In the second, "yz" stands on row 8, and Esc must clear
    // both rows and return to column 80 of row 7 before "q" is typed.
    Screen s("abc<BS><BS><Enter>xyz<Esc>q<Enter>");
    s.con.locate(5, 79);
    EXPECT_EQ(s.con.input_line(), "a");
    EXPECT_EQ(s.con.text_at(5, 79, 2), "a ");
    EXPECT_EQ(s.con.row_text(6), "");
    s.con.locate(7, 80);
    EXPECT_EQ(s.con.input_line(), "q");
    EXPECT_EQ(s.con.text_at(7, 80, 1), "q");
    EXPECT_EQ(s.con.row_text(8), "");
}

TEST(ConsoleInput, InputCharsCountsExtendedKeysAsOne) {
    Screen s("a<Up>b");
    EXPECT_EQ(s.con.input_chars(2), "a" + KEY_UP);
    EXPECT_EQ(s.con.row_text(1), "");  // no echo
    EXPECT_EQ(s.con.inkey(), "b");
    // Reading beyond the end of the script throws, so a test whose script is too short fails
    // instead of waiting for a key.
    EXPECT_THROW(s.con.inkey(), KeysExhausted);
}

TEST(ConsoleInput, PauseTakesNoTimeHeadless) {
    Screen s;
    EXPECT_TRUE(s.con.headless());
    auto start = std::chrono::steady_clock::now();
    s.con.pause(5);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace orbi
