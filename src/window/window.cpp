/*
 * Shows the text screen or a graphics page in an SDL window and turns window events into keys.
 * show and show_page store the picture; present builds a frame from it, fits it to the window and
 * copies it through a canvas to the window's surface, and present_changes redraws the cells that a
 * turn of the blinking alters. Both use paint, which relies on the frame, box and canvas that
 * present leaves behind. poll drives the rest: while no key is queued it redraws, sleeps and calls
 * handle_events. A request to close leads to ask_to_close, which returns or throws WindowClosed.
 */
#include "window/window.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/graphics/average.h"
#include "platform/graphics/font.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "platform/headless.h"

namespace orbi {

namespace {

constexpr int CELL_W = 8, CELL_H = 16;
constexpr int TEXT_W = COLS * CELL_W, TEXT_H = ROWS * CELL_H;  // 640 x 400

// The VGA blinks characters every 32 frames and the cursor every 16, at 70 frames a second.
constexpr uint32_t BLINK_HALF_MS = 16 * 1000 / 70;  // 228 ms on, 228 off
// Both divisions drop a fraction, yet 2 x 114 is exactly 228, so each turn of the blinking falls
// on a turn of the cursor. next_change_ms depends on this.
constexpr uint32_t CURSOR_HALF_MS = 8 * 1000 / 70;  // 114 ms on, 114 off

std::string lower_text(const char* utf8) {
    std::string t(utf8);
    // tolower accepts only the values of an unsigned char; the cast keeps bytes above 127 from
    // arriving as negative numbers.
    for (char& c : t) c = char(std::tolower(uint8_t(c)));
    return t;
}

}  // namespace

void draw_close_question(Frame& f, bool form_unfinished);

// Takes only keys that produce no text. For a letter or digit it returns nothing and the character
// comes from SDL_TEXTINPUT, so one press is not queued twice.
std::optional<Key> window_pad_key(int sdl_keycode, bool ctrl) {
    switch (sdl_keycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return pad_key(PadKey::ENTER);
        case SDLK_TAB:
            return pad_key(PadKey::TAB);
        case SDLK_ESCAPE:
            return pad_key(PadKey::ESC);
        case SDLK_BACKSPACE:
            return pad_key(PadKey::BACKSPACE);
        case SDLK_UP:
            return pad_key(PadKey::UP);
        case SDLK_DOWN:
            return pad_key(PadKey::DOWN);
        case SDLK_LEFT:
            return pad_key(PadKey::LEFT);
        case SDLK_RIGHT:
            return pad_key(PadKey::RIGHT);
        case SDLK_HOME:
            return pad_key(ctrl ? PadKey::CTRL_HOME : PadKey::HOME);
        case SDLK_END:
            return pad_key(ctrl ? PadKey::CTRL_END : PadKey::END);
        case SDLK_PAGEUP:
            return pad_key(PadKey::PAGE_UP);
        case SDLK_PAGEDOWN:
            return pad_key(PadKey::PAGE_DOWN);
        case SDLK_INSERT:
            return pad_key(PadKey::INSERT);
        case SDLK_DELETE:
            return pad_key(PadKey::DELETE);
        default:
            break;
    }
    // The codes of F1 to F10 follow one another without a gap: F3 lies 2 after F1 and gives 3.
    if (sdl_keycode >= SDLK_F1 && sdl_keycode <= SDLK_F10) return function_key(sdl_keycode - SDLK_F1 + 1);
    return std::nullopt;
}

namespace {

// One cell of the text screen into a frame of 640 x 400.
void draw_cell(Frame& f, const ScreenImage& screen, int r, int c, bool blink_on, bool cursor_on,
               const Font* font) {
    const Cell& cell = screen.cells[size_t(r * COLS + c)];
    uint32_t fg = palette_rgb(cell.fg & 15), bg = palette_rgb(cell.bg & 7);
    bool show_fg = !cell.blink || blink_on;
    // The cursor's row and column count from 1, r and c from 0.
    bool cursor = screen.cursor_visible && cursor_on && screen.row == r + 1 && screen.col == c + 1;
    const auto put = [&](int x, int y, bool ink) {
        // The cursor is the two lowest pixel rows of the cell, y 14 and 15, in the text colour. It
        // shows even while the character itself is blinked off.
        const bool under = cursor && y >= CELL_H - 2;
        // The index assumes a frame exactly TEXT_W wide: the cell at r 1, c 2 starts at 16 x 640 +
        // 16 = 10256.
        f.rgb[size_t(r * CELL_H + y) * TEXT_W + size_t(c * CELL_W + x)] =
            ((ink && show_fg) || under) ? fg : bg;
    };
    if (font) {
        draw_glyph(*font, cell.ch, CELL_W, CELL_H, put);
        return;
    }
    // Without a font every character but the blank is a block, so that the
    // screen's layout still reads.
    for (int y = 0; y < CELL_H; ++y)
        for (int x = 0; x < CELL_W; ++x) put(x, y, cell.ch != ' ' && y > 2 && y < 13 && x > 0 && x < 7);
}

// Where `frame` pixels are drawn over `shown` window pixels from `at`, the
// frame's pixel under the middle of window pixel x (as a graphics card
// samples a stretched picture without smoothing).
int frame_pixel(int x, int frame, int shown, int at) {
    // Doubling both sides keeps the half pixel in whole numbers. With 640 frame pixels on 960
    // window pixels from 0, x 1 gives 3 x 640 / 1920 = 1 and x 2 gives 3200 / 1920, cut to 1.
    return int((2 * int64_t(x - at) + 1) * frame / (2 * int64_t(shown)));
}

// The window's pixels [first, end) that show the frame's pixels [f0, f1).
std::pair<int, int> shown_span(int f0, int f1, int frame, int shown, int at) {
    // The inverse of frame_pixel: the first window pixel whose middle falls on frame pixel f or
    // later. For 640 on 960, f 1 gives 1 and f 2 gives 3, so frame pixel 1 owns window pixels 1
    // and 2. Neighbouring spans meet without gap or overlap, which lets single cells be repainted.
    // The two formulas must change together.
    const auto first = [&](int f) { return at + int((2 * int64_t(f) * shown + frame - 1) / frame / 2); };
    return {first(f0), first(f1)};
}

}  // namespace

Frame text_frame(const ScreenImage& screen, bool blink_on, bool cursor_on) {
    Frame f;
    f.width = TEXT_W;
    f.height = TEXT_H;
    f.rgb.assign(size_t(TEXT_W) * TEXT_H, 0);
    const Font* font = console_font(CELL_H);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) draw_cell(f, screen, r, c, blink_on, cursor_on, font);
    return f;
}

std::string frame_png(const Frame& frame) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    // Built before setjmp, so that a jump back does not skip its construction and the buffer is
    // still released normally.
    std::vector<uint8_t> row(size_t(frame.width) * 3);
    // libpng reports an error by jumping back to this point with a nonzero value. By then out may
    // hold part of a picture, so an empty string is returned instead of it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A 640 x 350 page gets 1920 to 1400 pixels per unit: 640 / 1920 is a third and 350 / 1400 a
    // quarter, so a viewer that honours this shows it 4 to 3.
    if (frame.tube)  // pixels per unit as 3 w to 4 h, as encode_png says them
        png_set_pHYs(png, info, png_uint_32(3 * frame.width), png_uint_32(4 * frame.height),
                     PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            uint32_t v = frame.at(x, y);
            row[size_t(x) * 3] = uint8_t(v >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Frame averaged_frame(const Frame& frame, int width, int height) {
    const RgbPicture smaller = average_down(RgbPicture{frame.width, frame.height, frame.rgb}, width, height);
    Frame f;
    f.width = smaller.width;
    f.height = smaller.height;
    f.rgb = smaller.rgb;
    f.tube = frame.tube;
    return f;
}

Box page_box(int w, int h, int page_w, int page_h) {
    auto [tube_w, tube_h] = shown_size(w, h);
    Box b;
    if (page_w <= 0 || page_h <= 0) return b;
    // With a tube 1400 wide and a page of 640 x 350, k is 2 and the box becomes 1280 x 960: the
    // width is a whole multiple, and the height follows from 4 to 3 but is at least the page's
    // own.
    const int k = tube_w / page_w;
    if (k >= 2 && tube_h >= page_h) {  // every pixel as wide as k pixels of the window
        b.w = k * page_w;
        b.h = std::max(page_h, b.w * 3 / 4);
    } else if (tube_w >= page_w && tube_h >= page_h) {  // less than twice: the tube as it fits
        b.w = tube_w;
        b.h = tube_h;
    } else if (w >= page_w && h >= page_h) {
        // The tube is too small for the page but the window is not, so the page keeps its own
        // width and gives up the 4 to 3 shape where the height runs out: 640 x 350 in a window 640
        // x 400 becomes 640 x 400, not 480 high.
        b.w = page_w;
        b.h = std::min(h, std::max(page_h, page_w * 3 / 4));
    } else {
        b.w = tube_w;
        b.h = tube_h;
    }
    b.x = (w - b.w) / 2;
    b.y = (h - b.h) / 2;
    return b;
}

int opening_scale(int w, int h) {
    // The factor leaves a margin of 16 by 48 pixels: 1920 x 1080 gives min(2, 2) = 2. On 1280 x
    // 800 the margin would force it down to 1, so the next line gives up the margin for a
    // double-sized screen. A desktop too small even for 1 still gets 1.
    int k = std::min((w - 16) / TEXT_W, (h - 48) / TEXT_H);
    if (k < 2 && w >= 2 * TEXT_W && h >= 2 * TEXT_H) k = 2;
    return std::max(1, k);
}

std::unique_ptr<Window> Window::open(std::string& error) {
    // The program handles Ctrl-C and the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own pixels, through the display's shared memory where it
    // has that: a redraw is then the cells that changed, and no GL context
    // (under a display without a graphics card: a rasterizer's thread per core)
    // wakes at every blink of the cursor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Checked before SDL is started, so this refusal has nothing to undo.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display the library falls back to drawing off the screen,
    // where nobody would see the window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
        SDL_Quit();
        error = "no display for a window";
        return nullptr;
    }
    // From here on an early return destroys the Window, whose destructor closes what exists and
    // calls SDL_Quit. Before this point SDL has to be shut down by hand.
    std::unique_ptr<Window> w(new Window());
    // The largest whole factor at which the screen fits the desktop.
    SDL_Rect usable{0, 0, TEXT_W, TEXT_H};
    // If the desktop's size cannot be found, 640 x 400 is assumed, which leads to scale 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, TEXT_W, TEXT_H};
    const int scale = opening_scale(usable.w, usable.h);
    w->window_ = SDL_CreateWindow("ORBIMETER", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, TEXT_W * scale,
                                  TEXT_H * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, TEXT_W / 2, TEXT_H / 2);
    // Asked for now, so that a window that cannot be drawn on is refused while the caller can
    // still go on without one.
    if (!SDL_GetWindowSurface(w->window_)) {
        error = std::string("the window cannot be drawn (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_StartTextInput();
    // Both phases count from this moment, so it must be set before the first present.
    w->start_ms_ = SDL_GetTicks();
    for (Cell& c : w->screen_.cells) c = Cell{};
    w->present();
    return w;
}

Window::~Window() {
    if (canvas_) SDL_FreeSurface(canvas_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Even half periods are on, odd ones off: 300 ms after the start the blinking characters are off
// (300 / 228 = 1) and the cursor is on (300 / 114 = 2).
bool Window::blink_phase() const { return ((SDL_GetTicks() - start_ms_) / BLINK_HALF_MS) % 2 == 0; }
bool Window::cursor_phase() const { return ((SDL_GetTicks() - start_ms_) / CURSOR_HALF_MS) % 2 == 0; }

Frame Window::frame() const {
    if (on_page_) return page_frame_;
    // Both phases are taken as on, so a saved picture does not depend on the moment it was made.
    return text_frame(screen_, true, true);
}

std::pair<int, int> Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

void Window::present() {
    // The phases drawn are remembered; phase_changed compares the clock with them to tell whether
    // the picture is out of date.
    last_blink_ = blink_phase();
    last_cursor_ = cursor_phase();
    // A copy, so the closing question and the averaging below leave the stored page untouched.
    shown_ = on_page_ ? page_frame_ : text_frame(screen_, last_blink_, last_cursor_);
    if (shown_.width <= 0 || shown_.height <= 0) return;
    if (asking_) draw_close_question(shown_, asking_unfinished_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (!canvas_ || canvas_->w != surface->w || canvas_->h != surface->h) {
        if (canvas_) SDL_FreeSurface(canvas_);
        // This format holds a pixel as 0x00RRGGBB in 32 bits, the layout of the frame's values, so
        // paint copies them unchanged. The blit at the end converts to whatever format the
        // window's surface has.
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!canvas_) return;
    }
    const int w = surface->w, h = surface->h;
    if (on_page_) {
        shown_box_ = page_box(w, h, shown_.width, shown_.height);
    } else {
        // Whole factors keep the letters even: a window of 1500 x 900 gets factor 2, a box of 1280
        // x 800 at 110, 50.
        int s = std::max(1, std::min(w / TEXT_W, h / TEXT_H));
        int dw = TEXT_W * s, dh = TEXT_H * s;
        if (w < TEXT_W || h < TEXT_H) {  // smaller than one to one: shrink, the shape kept
            // In a window of 500 x 400, k is 0.78125 and the box 500 x 312, with 44 pixels free
            // above.
            double k = std::min(double(w) / TEXT_W, double(h) / TEXT_H);
            dw = int(TEXT_W * k), dh = int(TEXT_H * k);
        }
        shown_box_ = Box{(w - dw) / 2, (h - dh) / 2, dw, dh};
    }
    // Smaller than its own pixels, the picture is averaged down here and put
    // one to one: taking every so many pixels would drop whole pixel rows and
    // columns, and the strokes of letters with them.
    const Box& b = shown_box_;
    if (b.w > 0 && b.h > 0 && (b.w < shown_.width || b.h < shown_.height))
        shown_ = averaged_frame(shown_, b.w, b.h);
    // Clears the border around the box, which paint does not touch.
    SDL_FillRect(canvas_, nullptr, 0);
    paint(0, 0, shown_.width, shown_.height);
    SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(window_);
}

// Copies the frame's pixels [x0, x1) by [y0, y1) to the canvas and returns the canvas rectangle
// written, clipped to the canvas, or one of width 0 when nothing falls inside. The caller still
// has to bring that rectangle to the window.
SDL_Rect Window::paint(int x0, int y0, int x1, int y1) {
    const Box& b = shown_box_;
    if (b.w <= 0 || b.h <= 0) return SDL_Rect{0, 0, 0, 0};
    auto [left, right] = shown_span(x0, x1, shown_.width, b.w, b.x);
    auto [top, bottom] = shown_span(y0, y1, shown_.height, b.h, b.y);
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, canvas_->w), bottom = std::min(bottom, canvas_->h);
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    // The source columns are the same for every row, so they are worked out once.
    std::vector<int> column(size_t(right - left));
    for (int x = left; x < right; ++x) column[size_t(x - left)] = frame_pixel(x, shown_.width, b.w, b.x);
    for (int y = top; y < bottom; ++y) {
        const uint32_t* from =
            &shown_.rgb[size_t(frame_pixel(y, shown_.height, b.h, b.y)) * size_t(shown_.width)];
        // The pitch is in bytes and may be more than four times the width, so the row is found by
        // bytes before the pointer becomes one to pixels.
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas_->pixels) +
                                               size_t(y) * size_t(canvas_->pitch));
        for (int x = left; x < right; ++x) to[x] = from[column[size_t(x - left)]];
    }
    return SDL_Rect{left, top, right - left, bottom - top};
}

void Window::present_changes() {
    const bool blink = blink_phase(), cursor = cursor_phase();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // Drawing single cells is right only on top of an unshrunk text picture in a window whose size
    // has not changed. In any other case everything is drawn afresh.
    if (on_page_ || asking_ || !surface || !canvas_ || surface->w != canvas_->w || surface->h != canvas_->h ||
        shown_.width != TEXT_W || shown_.height != TEXT_H) {
        present();
        return;
    }
    // Only the cells whose look the turn of a phase changes: the cursor's, and the blinking ones.
    const Font* font = console_font(CELL_H);
    std::vector<SDL_Rect> changed;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            const bool at_cursor = screen_.cursor_visible && screen_.row == r + 1 && screen_.col == c + 1;
            const bool blinks = screen_.cells[size_t(r * COLS + c)].blink;
            if (!(at_cursor && cursor != last_cursor_) && !(blinks && blink != last_blink_)) continue;
            draw_cell(shown_, screen_, r, c, blink, cursor, font);
            SDL_Rect rect = paint(c * CELL_W, r * CELL_H, (c + 1) * CELL_W, (r + 1) * CELL_H);
            if (rect.w <= 0) continue;
            // SDL_BlitSurface writes the clipped target back into its last argument, so it gets a
            // copy and rect stays as it is for the update list.
            SDL_Rect to = rect;
            SDL_BlitSurface(canvas_, &rect, surface, &to);
            changed.push_back(rect);
        }
    }
    // Stored only after the loop, which compares each cell against the old phases.
    last_blink_ = blink;
    last_cursor_ = cursor;
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), int(changed.size()));
}

void Window::show(const Console& console) {
    screen_ = console.save_screen();
    on_page_ = false;
    present();
}

void Window::show_page(const Console&, const GraphicsPage& page) {
    // The page is kept as files as the terminal keeps it.
    std::string error;
    keep_page_file(page, error);
    page_frame_.width = page.width();
    page_frame_.height = page.height();
    page_frame_.tube = true;
    page_frame_.rgb.resize(size_t(page.width()) * size_t(page.height()));
    uint32_t colour[16];
    for (int v = 0; v < 16; ++v) colour[v] = page.rgb(uint8_t(v));
    const std::vector<uint8_t>& px = page.pixels();
    // Bounded by both sizes, so a pixel array shorter than width x height is not read past its
    // end; the mask keeps each index within the 16 colours.
    for (size_t i = 0; i < page_frame_.rgb.size() && i < px.size(); ++i)
        page_frame_.rgb[i] = colour[px[i] & 15];
    on_page_ = true;
    present();
}

// Draws nothing: the page stays in view until the next redraw, which then shows the stored text
// screen.
void Window::end_page() { on_page_ = false; }

void Window::beep() {}

void Window::flush() {
    queue_.clear();
    // Pumping first brings input still held by the system into SDL's queue, where the next call
    // can drop it. Events outside the key and text range, such as closing or resizing, stay
    // queued.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
}

std::vector<std::string> close_question_lines(bool form_unfinished) {
    // Trailing blanks pad the lines to equal length; each is centred by its own length, so unequal
    // ones would give the red field a ragged edge.
    if (form_unfinished)
        return {" Ввод данных не закончен. Закончить работу?                 ",
                " j - сохранить в KONFIG.DAT последние полные данные и выйти ",
                " n - выйти без сохранения   Esc - продолжить работу         "};
    return {" Закончить работу?                                   ",
            " j - сохранить данные в KONFIG.DAT и выйти           ",
            " n - выйти без сохранения   Esc - продолжить работу  "};
}

// The question drawn over whatever the window shows, in the console font:
// white on red, three rows in the middle.
void draw_close_question(Frame& f, bool form_unfinished) {
    const std::vector<std::string> lines = close_question_lines(form_unfinished);
    const Font* font = console_font(CELL_H);
    const uint32_t fg = palette_rgb(15), bg = palette_rgb(4);
    for (int row = 0; row < int(lines.size()); ++row) {
        // CP866 has one byte per character, so the byte count is the number of cells. In a frame
        // 640 wide, 60 characters take 480 pixels and start at 80; in UTF-8 the Cyrillic letters
        // would count double.
        std::string text = to_cp866(lines[size_t(row)]);
        int width = int(text.size()) * CELL_W;
        int left = std::max(0, (f.width - width) / 2), top = f.height / 2 - 24 + row * CELL_H;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto put = [&](int x, int y, bool ink) {
                const int px = left + int(i) * CELL_W + x, py = top + y;
                // A frame narrower than the text starts at 0 and loses the right end here instead
                // of writing outside the picture.
                if (px < 0 || py < 0 || px >= f.width || py >= f.height) return;
                f.rgb[size_t(py) * size_t(f.width) + size_t(px)] = ink ? fg : bg;
            };
            if (font) {
                draw_glyph(*font, uint8_t(text[i]), CELL_W, CELL_H, put);
            } else {
                for (int y = 0; y < CELL_H; ++y)
                    for (int x = 0; x < CELL_W; ++x) put(x, y, false);
            }
        }
    }
}

void Window::ask_to_close() {
    // Nothing the user entered is lost without a word: the program ends only
    // on "j" (the data saved, as at the end of a run) or "n".
    asking_ = true;
    // Without a callback set, as in a scripted run, the form counts as finished.
    asking_unfinished_ = form_unfinished_ && form_unfinished_();
    present();
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 500)) continue;
        std::string answer;
        // j and n are read as typed text, in either case, so the keyboard layout decides; Esc
        // produces no text and is caught as a key press.
        if (e.type == SDL_TEXTINPUT) answer = lower_text(e.text.text);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) answer = "esc";
        if (e.type == SDL_WINDOWEVENT) present();
        if (answer == "j" || answer == "n" || answer == "esc") {
            asking_ = false;
            // Drops keys pressed after the answer, which would otherwise reach the dialog behind
            // the question once the program goes on.
            SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
            if (answer == "j") throw WindowClosed{true};
            if (answer == "n") throw WindowClosed{false};
            present();
            return;
        }
    }
}

void Window::handle_events(int wait_ms) {
    SDL_Event e;
    // Waits for the first event only; the loop then takes all that are already queued without
    // waiting again.
    if (!SDL_WaitEventTimeout(&e, std::max(-1, wait_ms))) return;  // -1: until an event
    do {
        switch (e.type) {
            case SDL_QUIT:
                ask_to_close();
                break;
            case SDL_KEYDOWN: {
                bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                if (ctrl && e.key.keysym.sym == SDLK_c) {
                    ask_to_close();
                    break;
                }
                if (auto k = window_pad_key(e.key.keysym.sym, ctrl)) queue_.push_back(*k);
                break;
            }
            case SDL_TEXTINPUT: {
                std::string_view text(e.text.text);
                size_t pos = 0;
                // One event may carry several characters; each code point is converted on its own,
                // and those that give no key are passed over.
                while (pos < text.size())
                    if (auto k = typed_key(next_code_point(text, pos))) queue_.push_back(*k);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    present();
                break;
            default:
                break;
        }
    } while (SDL_PollEvent(&e));
}

Key Window::poll(int wait_ms) {
    const uint32_t deadline = SDL_GetTicks() + uint32_t(std::max(0, wait_ms));
    for (;;) {
        if (!queue_.empty()) {
            Key k = queue_.front();
            queue_.pop_front();
            return k;
        }
        uint32_t now = SDL_GetTicks();
        if (phase_changed()) present_changes();
        // The signed difference stays right when the millisecond counter wraps: deadline 5 and now
        // 4294967290 are 11 apart. A negative wait_ms never times out.
        if (int32_t(deadline - now) <= 0 && wait_ms >= 0) {
            // One last look without waiting, so that poll(0) still finds input that has already
            // arrived.
            handle_events(0);
            if (!queue_.empty()) continue;
            return "";
        }
        // Asleep until an event, the next change of the picture or the deadline.
        const int change = next_change_ms();
        int wait = wait_ms < 0 ? -1 : int(deadline - now);
        // With 500 ms left and a cursor turn due in 42, it sleeps at most 42, then redraws and
        // goes on waiting.
        if (change >= 0 && (wait < 0 || change < wait)) wait = change;
        handle_events(wait);
    }
}

bool Window::any_blinking() const {
    for (const Cell& c : screen_.cells)
        if (c.blink) return true;
    return false;
}

bool Window::phase_changed() const {
    if (on_page_) return false;
    if (screen_.cursor_visible && cursor_phase() != last_cursor_) return true;
    // The clock is compared first, so the cells are searched only when the blink phase has turned.
    return blink_phase() != last_blink_ && any_blinking();
}

int Window::next_change_ms() const {
    if (on_page_) return -1;
    const uint32_t since = SDL_GetTicks() - start_ms_;
    // The cursor's phase turns with every turn of the blinking's as well.
    if (screen_.cursor_visible) return int(CURSOR_HALF_MS - since % CURSOR_HALF_MS);
    if (any_blinking()) return int(BLINK_HALF_MS - since % BLINK_HALF_MS);
    return -1;
}

void Window::attach_script(ScriptKeys& keys, const Console& con, std::filesystem::path pictures) {
    // The hook keeps this window and the console by reference, so both must outlive its last call;
    // the directory is copied.
    keys.set_snap_hook([this, &con, pictures](std::ostream& out, int number) {
        print_screen(con, out, number);
        if (on_page_) {  // where the page stands in the window, in the window's pixels
            auto [w, h] = size();
            const Box b = page_box(w, h, page_frame_.width, page_frame_.height);
            out << "window " << w << " x " << h << ", page " << b.w << " x " << b.h << " at " << b.x << ","
                << b.y << "\n";
        }
        if (pictures.empty()) return;
        char name[32];
        // Counts the pictures saved, not the script's snap number: the first is window001.png.
        std::snprintf(name, sizeof name, "window%03d.png", ++snaps_);
        DataDir dir(pictures);
        std::string error;
        // A picture that cannot be written leaves a line in the output, and the run goes on.
        if (!dir.write_output(name, frame_png(frame()), error))
            out << "window picture not written: " << error << "\n";
    });
}

}  // namespace orbi
