#pragma once
// The 80 x 25 text screen and the keyboard, as every dialog sees them.
//
// The console is a cell buffer first: dialogs write CP866 bytes into it with
// the print rules of the text screen, and read keys from a key source. A screen
// sink (the terminal, or nothing in a headless run) is shown the buffer each
// time the program waits for a key.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orbi {

constexpr int ROWS = 25;
constexpr int COLS = 80;

struct Cell {
    uint8_t ch = ' ';
    uint8_t fg = 7;  // 0-15
    uint8_t bg = 0;  // 0-7
    bool blink = false;
    bool operator==(const Cell&) const = default;
};

// A key as the program expects it: one byte, or NUL plus the scan-code
// character for an extended key ("\0H" up, "\0P" down, "\0K" left, "\0M" right,
// "\0G" Home, "\0O" End, "\0I" PgUp, "\0Q" PgDn, "\0w" Ctrl-Home, "\0u" Ctrl-End).
// Enter is "\r", Tab "\t", Esc "\x1b", Backspace "\b". Empty: no key.
// The names are inline: one copy in the program, not one built at start in
// every file that includes this one.
using Key = std::string;

inline const Key KEY_UP("\0H", 2), KEY_DOWN("\0P", 2), KEY_LEFT("\0K", 2), KEY_RIGHT("\0M", 2),
    KEY_HOME("\0G", 2), KEY_END("\0O", 2), KEY_PGUP("\0I", 2), KEY_PGDN("\0Q", 2), KEY_CTRL_HOME("\0w", 2),
    KEY_CTRL_END("\0u", 2);

// Thrown when a headless run has used up its keys while the program waits for one.
struct KeysExhausted {};

class Console;
class GraphicsPage;  // platform/graphics/page.h

class KeySource {
public:
    virtual ~KeySource() = default;
    // The next key, or "" when none arrives within wait_ms milliseconds.
    // A headless source throws KeysExhausted when its script is used up.
    virtual Key poll(int wait_ms) = 0;
    // Discards keys typed ahead (a script's keys are never typed ahead).
    virtual void flush() {}
    // True for a key script: waits take no time.
    virtual bool headless() const { return false; }
};

class ScreenSink {
public:
    virtual ~ScreenSink() = default;
    // Brings the visible screen up to date with the buffer.
    virtual void show(const Console& console) = 0;
    // Brings the visible screen up to date while a graphics page is up (its
    // text grid is the console's buffer). A sink without pictures shows the grid.
    virtual void show_page(const Console& console, const GraphicsPage&) { show(console); }
    // The graphics page has come down; the next show draws the text screen whole.
    virtual void end_page() {}
    virtual void beep() {}
};

struct ScreenImage {
    std::array<Cell, ROWS * COLS> cells{};
    int row = 1, col = 1;
    bool cursor_visible = true;
    int fg = 7, bg = 0;
};

class Console {
public:
    explicit Console(KeySource& keys, ScreenSink* sink = nullptr);

    // --- screen ---------------------------------------------------------
    // Rows and columns count from 1.
    void locate(int row, int col);
    void locate(int row, int col, bool cursor_visible);
    void show_cursor(bool visible);
    // Foreground 0-15, or 16-31 for the colour 16 lower, blinking; background 0-7.
    void color(int fg);
    void color(int fg, int bg);
    void background(int bg);
    // Clears to the current background, cursor to row 1, column 1.
    void cls();
    // Writes at the cursor with no line end (a print ending in ";").
    void print(std::string_view cp866);
    // Line end: column 1 of the next row; on row 24 rows 1-24 scroll up.
    void newline();
    // print(text) then newline().
    void print_line(std::string_view cp866 = {});
    // Moves to column n (to the next line first when already past it).
    void tab(int col);
    // Writes n blanks.
    void spc(int n);
    // A number as the screen prints it: leading blank or "-", shortest form, trailing blank.
    void print_number(double value);
    void print_number_single(float value);
    // Values through a number template, one after another.
    void print_using(std::string_view tmpl, std::initializer_list<double> values);

    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    int foreground() const { return fg_; }  // as set, 16 added when blinking
    int background_color() const { return bg_; }

    const Cell& cell(int row, int col) const { return cells_[size_t((row - 1) * COLS + (col - 1))]; }
    // The 80 bytes of a row.
    std::string row_bytes(int row) const;
    // A row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // The text of `length` cells from (row, col) as UTF-8, nothing removed.
    std::string text_at(int row, int col, int length) const;

    ScreenImage save_screen() const;
    void restore_screen(const ScreenImage& image);
    void beep();

    // --- keyboard -------------------------------------------------------
    // The next key or "" at once.
    Key inkey();
    // Waits for a key.
    Key wait_key();
    // Waits for n keys and returns them (no echo).
    std::string input_chars(int n);
    // Writes the prompt (followed by "? " for a question), then reads a line
    // edited with Backspace and ended by Enter, echoed at the cursor; the
    // cursor ends at column 1 of the next row. Returns the typed bytes.
    std::string input_line(std::string_view prompt = {}, bool question = false);
    // The same for an answer box: at most max_length characters (a further key
    // beeps), and the cursor stays as it was (hidden where the dialog hid it).
    std::string input_box(int max_length);
    void flush_keys();
    // A timed pause; takes no time in a headless run.
    void pause(double seconds);
    bool headless() const { return keys_.headless(); }

    // Shows the buffer on the sink now (the program is about to wait).
    void present();

    // --- graphics page --------------------------------------------------
    // While a page is attached every cell written, scrolled or cleared is also
    // drawn on the page's text grid, and present() shows the page
    // (platform/graphics/page_show.h attaches and detaches it).
    void attach_page(GraphicsPage* page);
    GraphicsPage* page() const { return page_; }
    ScreenSink* sink() const { return sink_; }

private:
    std::string read_line(size_t max_length, bool show_cursor);
    void put_byte(uint8_t byte);
    void scroll_up();
    Cell& cell_at(int row, int col);
    void erase_back();
    void cell_to_page(int row, int col);

    KeySource& keys_;
    ScreenSink* sink_;
    std::array<Cell, ROWS * COLS> cells_{};
    int row_ = 1, col_ = 1;
    bool pending_wrap_ = false;
    bool cursor_visible_ = true;
    int fg_ = 7, bg_ = 0;
    bool idle_inkey_ = false;
    GraphicsPage* page_ = nullptr;
};

}  // namespace orbi
