#pragma once
// The program's own window: the 80 x 25 screen drawn in the VGA 8 x 16
// console font with the 16 colours, blinking and the cursor, scaled by a whole
// factor, and the graphics pages in the same window at their resolution and
// the picture tube's shape.
//
// Use:
//     std::string error;
//     auto window = Window::open(error);     // nullptr and a message without a display
//     Program program(*window, window.get(), dir);
//     try { program.run(err); } catch (const WindowClosed& c) { ... }
//
// Keys come from the window (its key events and text input, mapped through the
// one key table of platform/keys.h), or, in a scripted run, from the script;
// then each <snap> also saves the window's contents as windowNNN.png.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace orbi {

class ScriptKeys;

// The user closed the window and agreed; `save` when the entered data are to
// be written first.
struct WindowClosed {
    bool save = false;
};

// What the window shows, at its own resolution: 640 x 400 for the text screen,
// the page's size for a graphics page. Pixels are 0xRRGGBB.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    // A graphics page, whose pixels fill the picture tube's 4:3 whatever their count.
    bool tube = false;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The program's key for a key of the window's keyboard (an SDL key code and
// its modifier state); none for keys the program does not know, and for the
// characters, which come as text.
std::optional<Key> window_pad_key(int sdl_keycode, bool ctrl);

// The text screen of a console as the window draws it; `blink_on` is the
// phase of blinking characters, `cursor_on` of the cursor.
Frame text_frame(const ScreenImage& screen, bool blink_on, bool cursor_on);

// A frame averaged down to width x height (average_down), as the window
// shows a frame in less room than its own pixels.
Frame averaged_frame(const Frame& frame, int width, int height);

// The rows of the question the window asks when it is closed; where the
// data-entry form is not completed it says so, and that "j" saves the last
// complete data instead.
std::vector<std::string> close_question_lines(bool form_unfinished);

// A frame as PNG bytes; a graphics page's with the physical-pixel chunk of
// the headless pictures (encode_png), so viewers show it in the tube's shape.
std::string frame_png(const Frame& frame);

// Where a graphics page of page_w x page_h pixels stands in a window of
// w x h pixels, centred: the picture tube's 4:3, its width a whole multiple
// of the page's from twice up where that fits, otherwise the 4:3 as large as
// fits. Where 4:3 would drop pixel columns or rows but the window holds the
// page, every pixel is kept and the shape gives way; only a window smaller
// than the page itself shrinks it.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};
Box page_box(int w, int h, int page_w, int page_h);

// The whole factor the window opens at on a desktop of w x h usable pixels:
// the largest multiple of 640 x 400 that fits with room for the window's
// frame, and never less than 2 (1280 x 800) where the desktop holds that.
int opening_scale(int w, int h);

class Window : public KeySource, public ScreenSink {
public:
    // Opens the window on the display. nullptr, with a message, when there is
    // no display (or the window cannot be made).
    static std::unique_ptr<Window> open(std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- keys -------------------------------------------------------------
    Key poll(int wait_ms) override;
    void flush() override;

    // --- screen -----------------------------------------------------------
    void show(const Console& console) override;
    void show_page(const Console& console, const GraphicsPage& page) override;
    void end_page() override;
    void beep() override;

    // In a scripted run: each <snap> prints the screen as a headless run does
    // and, with a pictures folder, saves the window as windowNNN.png there.
    void attach_script(ScriptKeys& keys, const Console& con, std::filesystem::path pictures);
    // Whether the data-entry form is open and not completed, asked when the
    // window is closed.
    void set_form_unfinished(std::function<bool()> unfinished) { form_unfinished_ = std::move(unfinished); }

    // What the window shows now, at its own resolution.
    Frame frame() const;
    // The window's size in pixels.
    std::pair<int, int> size() const;

private:
    Window() = default;
    // The whole window drawn anew from the screen or the page.
    void present();
    // After a turn of the blinking or the cursor's phase: only the cells it
    // changes, drawn and sent to the display.
    void present_changes();
    // The frame's pixels [x0, x1) x [y0, y1) of shown_ into the canvas where
    // the window shows them; the window's rectangle they cover.
    SDL_Rect paint(int x0, int y0, int x1, int y1);
    void handle_events(int wait_ms);
    void ask_to_close();
    bool blink_phase() const;
    bool cursor_phase() const;
    // Milliseconds until the blinking or the cursor next changes what the
    // window shows; -1 while nothing on it blinks.
    int next_change_ms() const;
    // Whether the phase has turned since the last picture in a way it shows.
    bool phase_changed() const;
    bool any_blinking() const;

    SDL_Window* window_ = nullptr;
    // The window's pixels as last drawn, and the frame they show at its own
    // resolution, standing in shown_box_.
    SDL_Surface* canvas_ = nullptr;
    Frame shown_;
    Box shown_box_;
    ScreenImage screen_{};
    bool on_page_ = false;
    Frame page_frame_;
    std::deque<Key> queue_;
    uint32_t start_ms_ = 0;
    bool last_blink_ = true, last_cursor_ = true;
    int snaps_ = 0;
    bool asking_ = false;             // the close question is up
    bool asking_unfinished_ = false;  // and says the form is not completed
    std::function<bool()> form_unfinished_;
};

}  // namespace orbi
