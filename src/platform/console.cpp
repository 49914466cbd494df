#include "platform/console.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/graphics/page.h"

namespace orbi {

Console::Console(KeySource& keys, ScreenSink* sink) : keys_(keys), sink_(sink) { cls(); }

void Console::locate(int row, int col) {
    row_ = std::clamp(row, 1, ROWS);
    col_ = std::clamp(col, 1, COLS);
    pending_wrap_ = false;
}

void Console::locate(int row, int col, bool cursor_visible) {
    locate(row, col);
    cursor_visible_ = cursor_visible;
}

void Console::show_cursor(bool visible) { cursor_visible_ = visible; }

// Foregrounds 0-31 (16 and above blink), backgrounds 0-7; other values are
// taken modulo the range rather than written into the cells as nonsense.
void Console::color(int fg) { fg_ = ((fg % 32) + 32) % 32; }

void Console::color(int fg, int bg) {
    color(fg);
    background(bg);
}

void Console::background(int bg) { bg_ = ((bg % 8) + 8) % 8; }

void Console::cls() {
    Cell blank;
    blank.fg = uint8_t(fg_ & 15);
    blank.bg = uint8_t(bg_ & 7);
    cells_.fill(blank);
    locate(1, 1);
    // On a graphics page a clear wipes the whole page, pictures and text.
    if (page_) page_->clear();
}

void Console::scroll_up() {
    // Rows 1-24 form the scrolling area; row 25 stays.
    std::copy(cells_.begin() + COLS, cells_.begin() + (ROWS - 1) * COLS, cells_.begin());
    Cell blank;
    blank.fg = uint8_t(fg_ & 15);
    blank.bg = uint8_t(bg_ & 7);
    std::fill(cells_.begin() + (ROWS - 2) * COLS, cells_.begin() + (ROWS - 1) * COLS, blank);
    if (page_) page_->scroll_text();
}

void Console::newline() {
    pending_wrap_ = false;
    col_ = 1;
    if (row_ == ROWS - 1) {
        scroll_up();
    } else if (row_ < ROWS - 1) {
        ++row_;
    }
    // On row 25 a line end stays on row 25: that row never scrolls.
}

void Console::put_byte(uint8_t byte) {
    if (pending_wrap_) newline();
    Cell& c = cells_[size_t((row_ - 1) * COLS + (col_ - 1))];
    c.ch = byte;
    c.fg = uint8_t(fg_ & 15);
    c.bg = uint8_t(bg_ & 7);
    c.blink = fg_ > 15;
    cell_to_page(row_, col_);
    if (col_ == COLS) {
        pending_wrap_ = true;  // text past column 80 continues on the next row
    } else {
        ++col_;
    }
}

void Console::print(std::string_view cp866) {
    for (char ch : cp866) put_byte(uint8_t(ch));
}

void Console::print_line(std::string_view cp866) {
    print(cp866);
    newline();
}

void Console::tab(int col) {
    col = std::clamp(col, 1, COLS);
    if (pending_wrap_) newline();
    if (col_ > col) newline();
    while (col_ < col) put_byte(' ');
}

void Console::spc(int n) {
    for (int i = 0; i < n; ++i) put_byte(' ');
}

Cell& Console::cell_at(int row, int col) { return cells_[size_t((row - 1) * COLS + (col - 1))]; }

void Console::print_number(double value) { print(number_text(value)); }
void Console::print_number_single(float value) { print(number_text_single(value)); }

void Console::print_using(std::string_view tmpl, std::initializer_list<double> values) {
    print(format_using(tmpl, std::span<const double>(values.begin(), values.size())));
}

std::string Console::row_bytes(int row) const {
    std::string out(COLS, ' ');
    for (int c = 1; c <= COLS; ++c) out[size_t(c - 1)] = char(cell(row, c).ch);
    return out;
}

std::string Console::row_text(int row) const {
    std::string bytes = row_bytes(row);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    return to_utf8(bytes);
}

std::string Console::text_at(int row, int col, int length) const {
    std::string bytes;
    for (int c = col; c < col + length && c <= COLS; ++c) bytes.push_back(char(cell(row, c).ch));
    return to_utf8(bytes);
}

ScreenImage Console::save_screen() const {
    ScreenImage image;
    image.cells = cells_;
    image.row = row_;
    image.col = col_;
    image.cursor_visible = cursor_visible_;
    image.fg = fg_;
    image.bg = bg_;
    return image;
}

void Console::restore_screen(const ScreenImage& image) {
    // On a graphics page only the cells that change are drawn again, so the
    // drawing under the others stays.
    const std::array<Cell, ROWS* COLS> before = cells_;
    cells_ = image.cells;
    row_ = image.row;
    col_ = image.col;
    pending_wrap_ = false;
    cursor_visible_ = image.cursor_visible;
    fg_ = image.fg;
    bg_ = image.bg;
    if (page_) {
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLS; ++c)
                if (!(before[size_t((r - 1) * COLS + (c - 1))] == cell(r, c))) cell_to_page(r, c);
    }
}

void Console::beep() {
    if (sink_) sink_->beep();
}

void Console::present() {
    if (!sink_) return;
    if (page_)
        sink_->show_page(*this, *page_);
    else
        sink_->show(*this);
}

void Console::attach_page(GraphicsPage* page) {
    if (page_ && !page && sink_) sink_->end_page();
    page_ = page;
}

void Console::cell_to_page(int row, int col) {
    if (!page_) return;
    const Cell& c = cell(row, col);
    page_->draw_cell(row, col, c.ch, c.fg);
}

Key Console::inkey() {
    present();
    // Dialogs wait by calling inkey over and over; from the second empty
    // answer on, each call waits a little so that such a loop does not spin.
    Key k = keys_.poll(idle_inkey_ ? 10 : 0);
    idle_inkey_ = k.empty();
    return k;
}

Key Console::wait_key() {
    present();
    // Each wait sleeps until a key comes (the window wakes itself for its
    // blinking, a signal wakes the terminal): the slice only bounds it, long,
    // so that an idle window is not woken once a second for nothing.
    for (;;) {
        Key k = keys_.poll(60000);
        if (!k.empty()) return k;
    }
}

std::string Console::input_chars(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += wait_key();
    return out;
}

void Console::erase_back() {
    // The cell before the cursor, over a line break the echo made.
    if (pending_wrap_) {
        pending_wrap_ = false;
    } else if (col_ > 1) {
        --col_;
    } else if (row_ > 1) {
        --row_;
        col_ = COLS;
    } else {
        return;
    }
    Cell& c = cell_at(row_, col_);
    c.ch = ' ';
    c.blink = false;
    cell_to_page(row_, col_);
}

std::string Console::input_line(std::string_view prompt, bool question) {
    print(prompt);
    if (question) print("? ");
    return read_line(255, true);
}

std::string Console::input_box(int max_length) { return read_line(size_t(std::max(max_length, 0)), false); }

std::string Console::read_line(size_t max_length, bool show_cursor) {
    const bool was_visible = cursor_visible_;
    if (show_cursor) cursor_visible_ = true;
    std::string line;
    for (;;) {
        Key k = wait_key();
        if (k == "\r") break;
        if (k == "\b" || k == "\x1b") {
            // Backspace takes back one character, Esc the whole line.
            do {
                if (line.empty()) break;
                line.pop_back();
                erase_back();
            } while (k == "\x1b");
            continue;
        }
        if (k.size() != 1 || uint8_t(k[0]) < 32) continue;  // extended and control keys
        // Room for max_length characters, and never past the end of row 25.
        if (line.size() >= max_length || (row_ == ROWS && pending_wrap_)) {
            beep();
            continue;
        }
        line += k;
        put_byte(uint8_t(k[0]));
    }
    cursor_visible_ = was_visible;
    newline();
    return line;
}

void Console::flush_keys() { keys_.flush(); }

void Console::pause(double seconds) {
    if (keys_.headless() || seconds <= 0) return;
    present();
    // Keys typed meanwhile stay for later.
    std::this_thread::sleep_for(std::chrono::milliseconds(long(seconds * 1000)));
}

}  // namespace orbi
