/*
 * Draws the messages about a register on the screen, takes the write lock for a store and waits
 * for the user. A message is put together at the cursor: the start of the row is set, the name
 * printed, the text cut to the room left and, for some, the remainder blanked, so the order of the
 * calls matters.
 */
#include "entry/register_screen.h"

#include "platform/cp866.h"
#include "state/colors.h"

namespace orbi::registers {

void blanks_to(Session& s, int col) {
    // Both ends count: from cursor column 30 to `col` 78 that is 78 - 30 + 1 = 49 blanks, and none
    // once the cursor has passed `col`.
    int n = col - s.con.cursor_col() + 1;
    if (n > 0) s.con.spc(n);
}

void print_on_row(Session& s, std::string_view text) {
    int room = COLS - s.con.cursor_col() + 1;
    if (room <= 0) return;
    s.con.print(text.substr(0, size_t(room)));
}

void print_name(Session& s, std::string_view name) {
    key_colors(s);
    print_on_row(s, name);
}

void start_status_line(Session& s, std::string_view name) {
    s.con.locate(25, 1);
    print_name(s, name);
    normal_colors(s);
}

void report_failed_write(Session& s, std::string_view name, std::string_view message) {
    start_status_line(s, name);
    print_on_row(s, message);
    blanks_to(s, 78);
}

void report_busy_register(Session& s, std::string_view name) {
    report_failed_write(s, name, " - банк данных занят другой программой!"_cp);
}

bool hold_for_store(Session& s, RegisterFile& file, std::string_view name, std::string& error) {
    // A register that is not open goes straight to hold, so the waiting notice appears only when
    // an open one's lock could not be had at once.
    if (!file.is_open() || file.hold_if_free()) return file.hold(error);
    const ScreenImage kept = s.con.save_screen();
    start_status_line(s, name);
    print_on_row(s, " - банк данных занят другой программой, прошу ждать..."_cp);
    blanks_to(s, 78);
    // The notice must be shown before hold, which may block for the whole wait.
    s.con.present();
    const bool held = file.hold(error);
    s.con.restore_screen(kept);
    return held;
}

void report_changed_data(Session& s, std::string_view name, std::string_view notice) {
    s.con.locate(25, 1);
    normal_color(s);
    s.con.print("Данные о  "_cp);
    print_name(s, name);
    normal_colors(s);
    print_on_row(s, notice);
}

void hold_status(Session& s, bool failed) {
    if (failed) {
        s.con.wait_key();
        return;
    }
    s.con.present();
    s.con.pause(1.0);
}

void report_partial_record(Session& s, std::string_view file) {
    s.con.locate(25, 1);
    normal_colors(s);
    print_on_row(s, std::string(file) + " кончался неполной записью: она сохранена. Клавиша..."_cp);
    blanks_to(s, 78);
    s.con.wait_key();
}

void print_in_box(Session& s, std::string_view text) {
    constexpr int BOX_END = 78;
    // At column 70 this leaves 9 characters, columns 70 to 78.
    int room = BOX_END - s.con.cursor_col() + 1;
    if (room <= 0) return;
    s.con.print(text.substr(0, size_t(room)));
}

}  // namespace orbi::registers
