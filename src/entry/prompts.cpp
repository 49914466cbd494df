/*
 * Puts questions and notices on the text screen and reads the answers. The number inputs go
 * through boxed_input, which clears the answer cells before it reads a line; the one-key questions
 * go through key_loop, which asks again until a key fits. The notices about print jobs are built
 * as plain text that must fit a row of the screen, and a notice kept in the session is shown once
 * and then emptied.
 */
#include "entry/prompts.h"

#include "entry/banner.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"

namespace orbi {

const std::string ENTER_HINT = "1   " + ENTER_SIGN;

std::string boxed_input(Session& s, int row, int col, std::string_view shown) {
    // What an earlier, refused answer left there goes first.
    s.con.locate(row, col);
    normal_colors(s);
    // The box is counted with both ends: from column 70 to 78 it has 9 cells, and the same number
    // limits the answer below.
    s.con.spc(BOX_LAST_COL - col + 1);
    s.con.locate(row, col);
    key_color(s);
    s.con.print(shown);
    s.con.locate(row, col, false);
    return s.con.input_box(BOX_LAST_COL - col + 1);
}

std::string hinted_input(Session& s, int row, int col) { return boxed_input(s, row, col, ENTER_HINT); }

void show_menu_items(Session& s, const char* const* items, int count, int first_row, int key_col,
                     int key_chars) {
    for (int i = 0; i < count; ++i) {
        // Converted first, so that one byte is one column; in UTF-8 a Cyrillic letter would count
        // twice. An item needs at least key_chars bytes, because the subtraction is unsigned.
        const std::string item = to_cp866(items[i]);
        const size_t text_length = item.size() - size_t(key_chars);
        s.con.locate(first_row + i, 8);
        s.con.print(item.substr(0, text_length));
        s.con.locate(first_row + i, key_col);
        key_color(s);
        s.con.print(item.substr(text_length));
        normal_colors(s);
    }
}

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string key_loop(Session& s, int row, int col, std::string_view def, std::string_view allowed) {
    Console& con = s.con;
    for (;;) {
        con.locate(row, col);
        key_color(s);
        con.print(def);
        cursor_color(s);
        con.print("_");
        key_color(s);
        con.locate(row, col);
        // The key is lower-cased before the test, so a capital letter in `allowed` could never
        // match.
        Key key = lower_case(con.wait_key());
        // Only a key that is one printable byte is echoed: extended keys and
        // control keys would put stray characters on the screen.
        if (key.size() == 1 && uint8_t(key[0]) >= 32) con.print(key);
        if (key == "\r") return std::string(def);
        if (key.size() == 1 && allowed.find(key[0]) != std::string_view::npos) return key;
    }
}

std::string ask_key(Session& s, std::string_view prompt, std::string_view def, std::string_view allowed) {
    Console& con = s.con;
    // Keys typed ahead would otherwise answer a question the user has not yet seen.
    con.flush_keys();
    con.locate(22, 8);
    normal_colors(s);
    con.print(prompt);
    con.spc(79 - con.cursor_col());
    // A prompt of 20 bytes fills columns 8 to 27 and the key stands at 30, after two blanks.
    return key_loop(s, 22, int(prompt.size()) + 10, def, allowed);
}

void thinking(Session& s, bool first) {
    show_banner(s);
    s.con.locate(22, first ? 36 : 31, false);
    s.con.color(18);  // green, blinking; left so for the computation's messages
    s.con.print(first ? "  Я думаю!"_cp : "Я все еще думаю!    "_cp);
    s.con.present();
}

void wait_key(Session& s) { s.con.wait_key(); }

std::string sink_place(const DataDir& dir, const SinkTarget& sink, size_t width) {
    if (is_default_printer_file(sink, dir))
        return "в "_cp + sink.file.filename().string() + " (в каталоге данных)"_cp;
    const std::string what = sink.is_command() ? "программе "_cp : "в файл "_cp;
    // The test keeps the unsigned difference from wrapping when the width is smaller than the
    // leading words.
    return what + text_without_middle(sink.describe(), width > what.size() ? width - what.size() : 0);
}

std::string print_notice(const DataDir& dir, const std::string& paper) {
    // Pages the printing program did not take say so in place of where they are.
    if (const PaperWriter* writer = paper_writer(); writer && !writer->notice(paper).empty())
        return writer->notice(paper);
    // A printer setting that names no program: the job stayed in LPT1.PRN.
    if (const std::string fault = printer_setting_fault(); !fault.empty())
        return "Распечатка в LPT1.PRN не передана программе печати: "_cp + fault;
    if (!paper.empty()) return "Страницы распечатки: "_cp + paper + " (в каталоге данных)"_cp;
    const std::string done = "Распечатка передана "_cp;
    // The leading words take 20 columns, which leaves 59 for the sink; "в файл " takes 7 of them
    // and the name gets 52.
    return done + sink_place(dir, printer_sink(dir), 79 - done.size());
}

void show_menu_notice(Session& s) {
    if (s.st.menu_notice.empty()) return;
    normal_colors(s);
    s.con.locate(25, 1);
    s.con.print(text_head(s.st.menu_notice, 79));
    s.st.menu_notice.clear();
}

}  // namespace orbi
