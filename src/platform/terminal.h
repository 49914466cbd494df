#pragma once
// The interactive front end: the host terminal as keyboard and screen.
//
// Use in an interactive run:
//     Terminal term;                 // raw mode and the alternate screen; throws
//                                    // std::runtime_error when stdin is no terminal
//     Console con(term, &term);      // keys from the terminal, drawn on it
//     run(...);                      // the terminal is restored when `term` goes,
//                                    // and on Ctrl-C, SIGTERM, SIGHUP and crashes
//
// The screen is drawn with direct escape sequences: only the cells that changed
// since the last drawing, in the 16 colours with blinking, CP866 bytes as their
// Unicode characters. While the terminal is smaller than 80 x 25 a notice
// stands in place of the screen and keys wait in the terminal's buffer.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace orbi {

// Turns the bytes a terminal sends into the keys the program expects:
// arrows, Home, End, PgUp, PgDn, Ctrl-Home, Ctrl-End, Insert, Delete and F1-F10
// into NUL plus the scan-code character; Enter ("\r" or "\n") into "\r";
// Backspace (127 or 8) into "\b"; UTF-8 letters into their CP866 bytes (ü ä ö
// Ä Ö Ü ß into their CP437 bytes). Unknown sequences and characters without a
// byte are dropped. An ESC that no sequence follows is held until timeout().
class KeyDecoder {
public:
    // The keys completed by these bytes; an unfinished sequence is kept.
    std::vector<Key> feed(std::string_view bytes);
    // No more bytes came: what is held becomes keys (a lone ESC is Esc).
    std::vector<Key> timeout();
    bool pending() const { return !held_.empty(); }
    void reset() { held_.clear(); }

private:
    std::string held_;
};

// The decoder over a whole byte string, as if a pause followed it.
std::vector<Key> decode_keys(std::string_view bytes);

// True when standard error goes to a terminal (the batch commands show their
// progress there only then).
bool error_output_is_terminal();

// The escape sequences that give the terminal back: normal colours, the
// normal screen, line wrap on, and the cursor shown (last).
extern const std::string_view TERMINAL_RESTORE;

class Terminal : public KeySource, public ScreenSink {
public:
    // Takes over the terminal on in_fd / out_fd. Only one Terminal at a time.
    explicit Terminal(int in_fd = 0, int out_fd = 1);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    Key poll(int wait_ms) override;
    void flush() override;
    void show(const Console& console) override;
    // A graphics page in place of the text screen: a sixel or kitty picture
    // scaled to the window where the terminal shows pictures (found by asking
    // it once, or forced by ORBIMETER_GRAPHICS), a sixel picture no larger
    // than the terminal takes (as it says, or 1000 x 1000), on the page's
    // background, with a note on the last row where its PNG file was written;
    // otherwise the page's text grid with that note (below the screen, or on
    // row 25 when the window has no row to spare).
    void show_page(const Console& console, const GraphicsPage& page) override;
    void end_page() override;
    void beep() override;

    // Gives the terminal back now (the destructor does it too; a second call does nothing).
    void restore();
    // Columns and rows of the terminal window.
    std::pair<int, int> size() const;

private:
    bool too_small() const;
    void handle_signals();
    void redraw_all();
    void draw_notice();
    void write_out(std::string_view bytes);
    // Draws the cells of `screen` that changed since the last drawing, and
    // its cursor; `page_colours`: its backgrounds are any of the sixteen.
    void draw_screen(const ScreenImage& screen, bool page_colours);
    std::optional<Key> take_key();
    // How the terminal shows pictures, asked once (picture.h PictureProtocol).
    int picture_protocol();
    // The terminal's answer to `query`, read until `complete` says it is whole
    // or `timeout_ms` pass; bytes typed meanwhile stay keys.
    std::string ask_terminal(std::string_view query, bool (*complete)(std::string_view), int timeout_ms);
    // Pixels of the terminal window (0, 0 when it does not say), asked once
    // after each change of its size.
    std::pair<int, int> pixel_size();
    std::pair<int, int> ask_pixel_size();
    // A character cell in pixels: as the terminal said, else the window's
    // pixels divided by its cells (8 x 16 where it gives no pixels).
    std::pair<int, int> cell_pixels();
    // A kitty sequence as it is written: inside tmux wrapped for its passthrough.
    std::string kitty_out(std::string_view sequence) const;
    // The page as a picture; false when none could be made.
    bool show_picture(const GraphicsPage& page, const std::string& error);
    // The note beside a page shown as its text grid: below the page, or on
    // its last row after the page's own text there.
    std::string text_page_note(const Console& con, const GraphicsPage& page, const std::string& error);
    static constexpr int MIN_NOTE_ROOM = 30;
    // The note where the page's files are (or why there are none), on `row`
    // from column `col`.
    std::string page_note(const GraphicsPage& page, const std::string& error, int row, int col = 1);

    int in_fd_, out_fd_;
    bool active_ = false;
    KeyDecoder decoder_;
    std::deque<Key> queue_;
    std::chrono::steady_clock::time_point held_since_{};
    // What the terminal shows now; invalid after a resize or a notice.
    ScreenImage shown_{};
    bool shown_valid_ = false;
    const Console* last_ = nullptr;
    // The graphics page on the screen now (id 0: none) and how it was shown.
    int protocol_ = -1;  // -1: not asked yet
    uint64_t page_id_ = 0, page_version_ = 0;
    std::pair<int, int> page_window_{};
    bool page_picture_ = false;
    bool page_note_ = false;                         // the note where the page file is stands on the screen
    std::pair<int, int> picture_limit_{1000, 1000};  // the largest sixel picture taken (as asked)
    std::pair<int, int> window_pixels_{-1, -1};      // -1: not known yet
    std::pair<int, int> cell_pixels_{0, 0};          // as the terminal said; 0: it did not
    bool in_tmux_ = false;
    int sixel_colours_ = 0;  // the colour registers of a sixel picture, as asked (0: not asked)
};

}  // namespace orbi
