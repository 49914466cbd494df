// The built-in text viewer: a CP866 text file of the data directory, full screen.
#include "platform/pager.h"

#include <algorithm>

#include "platform/cp866.h"

namespace orbi {
namespace {

constexpr int TEXT_ROWS = ROWS - 1;  // row 25 holds the key hints

// The file's lines as screen lines: tabs to the next multiple of 8, long
// lines continued on the next screen line, a closing Ctrl-Z dropped.
std::vector<std::string> screen_lines(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();
    std::vector<std::string> lines;
    std::string line;
    // Ends one source line. The carriage return of a CR LF pair goes first, so it never takes a
    // column. The loop body runs at least once, so an empty line still gives one empty screen
    // line; a line of exactly COLS bytes gives one, and one byte more gives two.
    auto finish = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        do {
            lines.push_back(line.substr(0, COLS));
            line.erase(0, std::min<size_t>(line.size(), COLS));
        } while (!line.empty());
    };
    for (char c : bytes) {
        if (c == '\n') {
            finish();
        } else if (c == '\t') {
            // Fills to the next stop: after 3 bytes 5 blanks are added, after 8 a full 8. The
            // count runs over the whole source line, before it is cut at COLS.
            line.append(8 - line.size() % 8, ' ');
        } else {
            line.push_back(c);
        }
    }
    // Only a last line without a newline is still pending here, so a file ending in a newline
    // gains no extra empty line.
    if (!line.empty()) finish();
    return lines;
}

void draw(Console& con, const std::vector<std::string>& lines, int top, std::string_view name,
          const TextWindow& w) {
    con.color(7, 0);
    const int rows = w.bottom - w.top + 1;
    const bool whole = w.top == 1 && rows == TEXT_ROWS && w.left == 1 && w.width == COLS;
    if (whole) con.cls();
    for (int r = 0; r < rows; ++r) {
        std::string line =
            top + r < int(lines.size()) ? lines[size_t(top + r)].substr(0, size_t(w.width)) : "";
        if (!whole) line.resize(size_t(w.width), ' ');
        con.locate(w.top + r, w.left);
        con.print(line);
    }
    const int last = std::min(top + rows, int(lines.size()));
    std::string hint = " " + std::string(name) + "  " + std::to_string(lines.empty() ? 0 : top + 1) + "-" +
                       std::to_string(last) + " / " + std::to_string(lines.size()) +
                       "   PgUp PgDn \x18 \x19  Esc/Enter: выход"_cp;
    hint.resize(COLS - 1, ' ');
    con.color(0, 7);
    con.locate(ROWS, 1, false);
    con.print(hint);
}

// The key loop of the viewer over the lines; the screen is restored afterwards.
void view_lines(Console& con, const std::vector<std::string>& lines, std::string_view name,
                const TextWindow& w) {
    const ScreenImage saved = con.save_screen();
    const int rows = w.bottom - w.top + 1;
    const int last_top = std::max(0, int(lines.size()) - rows);
    int top = 0;
    for (;;) {
        draw(con, lines, top, name, w);
        const Key k = con.wait_key();
        if (k == "\x1b" || k == "\r") break;
        if (k == KEY_DOWN)
            top += 1;
        else if (k == KEY_UP)
            top -= 1;
        else if (k == KEY_PGDN)
            top += rows;
        else if (k == KEY_PGUP)
            top -= rows;
        else if (k == KEY_HOME || k == KEY_CTRL_HOME)
            top = 0;
        else if (k == KEY_END || k == KEY_CTRL_END)
            top = last_top;
        top = std::clamp(top, 0, last_top);
    }
    con.restore_screen(saved);
}

void missing_notice(Console& con, std::string_view name, const std::string& error) {
    con.color(7, 0);
    con.cls();
    con.locate(11, 10, false);
    con.print("Файл "_cp + std::string(name) + " не найден или не читается."_cp);
    con.locate(12, 10);
    con.print(error.substr(0, COLS - 10));
    con.locate(14, 10);
    con.print("Нажмите любую клавишу."_cp);
    con.wait_key();
}

}  // namespace

void show_text_file(Console& con, DataDir& dir, std::string_view name) {
    std::string bytes, error;
    if (!dir.read_file(name, bytes, error)) {
        const ScreenImage saved = con.save_screen();
        missing_notice(con, name, error);
        con.restore_screen(saved);
        return;
    }
    // The default window covers all rows above the hints at full width, the width screen_lines has
    // cut the text to.
    view_lines(con, screen_lines(std::move(bytes)), name, TextWindow{});
}

void show_text_lines(Console& con, const std::vector<std::string>& lines, std::string_view name,
                     const TextWindow& window) {
    view_lines(con, lines, name, window);
}

}  // namespace orbi
