// The host terminal as keyboard and screen, through termios and escape sequences.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/cp866.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "platform/graphics/picture.h"
#include "platform/keys.h"

namespace orbi {

// --- key decoding ---------------------------------------------------------

namespace {

constexpr char ESC = '\x1b';

int number_at(std::string_view s, size_t& pos) {
    int n = 0;
    bool any = false;
    // No key has a number this long: it is capped, never overflows.
    constexpr int CAP = 99999;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        n = std::min(n * 10 + (s[pos++] - '0'), CAP);
        any = true;
    }
    return any ? n : -1;
}

// A CSI sequence: its parameters (digits and ';') and its final byte.
std::optional<Key> csi_key(std::string_view params, char final) {
    size_t pos = 0;
    int first = number_at(params, pos);
    int modifier = 1;
    if (pos < params.size() && params[pos] == ';') {
        ++pos;
        modifier = number_at(params, pos);
    }
    const bool ctrl = modifier > 1 && ((modifier - 1) & 4) != 0;
    switch (final) {
        case 'A':
            return pad_key(PadKey::UP);
        case 'B':
            return pad_key(PadKey::DOWN);
        case 'C':
            return pad_key(PadKey::RIGHT);
        case 'D':
            return pad_key(PadKey::LEFT);
        case 'H':
            return ctrl ? pad_key(PadKey::CTRL_HOME) : pad_key(PadKey::HOME);
        case 'F':
            return ctrl ? pad_key(PadKey::CTRL_END) : pad_key(PadKey::END);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return function_key(final - 'P' + 1);
        case '^':  // rxvt: the key with Ctrl
            if (first == 7 || first == 1) return pad_key(PadKey::CTRL_HOME);
            if (first == 8 || first == 4) return pad_key(PadKey::CTRL_END);
            if (first == 5) return pad_key(PadKey::PAGE_UP);
            if (first == 6) return pad_key(PadKey::PAGE_DOWN);
            return std::nullopt;
        case '~':
            switch (first) {
                case 1:
                case 7:
                    return ctrl ? pad_key(PadKey::CTRL_HOME) : pad_key(PadKey::HOME);
                case 4:
                case 8:
                    return ctrl ? pad_key(PadKey::CTRL_END) : pad_key(PadKey::END);
                case 5:
                    return pad_key(PadKey::PAGE_UP);
                case 6:
                    return pad_key(PadKey::PAGE_DOWN);
                case 2:
                    return pad_key(PadKey::INSERT);
                case 3:
                    return pad_key(PadKey::DELETE);
                case 11:
                case 12:
                case 13:
                case 14:
                case 15:
                    return function_key(first - 10);
                case 17:
                case 18:
                case 19:
                case 20:
                case 21:
                    return function_key(first - 11);
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

// An SS3 sequence (ESC O and one byte): the cursor and function keys as a CSI
// sequence without parameters names them, and the keypad's Enter.
std::optional<Key> ss3_key(char c) {
    if (c == 'M') return pad_key(PadKey::ENTER);
    return csi_key({}, c);
}

int utf8_length(uint8_t lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : -1;
    if (lead >= 0xC0) return 2;
    return -1;
}

}  // namespace

std::vector<Key> KeyDecoder::feed(std::string_view bytes) {
    held_.append(bytes);
    std::vector<Key> keys;
    size_t pos = 0;
    auto emit = [&](std::optional<Key> k, size_t used) {
        if (k) keys.push_back(*k);
        pos += used;
    };
    while (pos < held_.size()) {
        const std::string_view rest(held_.data() + pos, held_.size() - pos);
        const auto b = uint8_t(rest[0]);
        if (b == uint8_t(ESC)) {
            if (rest.size() < 2) break;  // a lone ESC waits for its timeout
            if (rest[1] == '[') {
                if (rest.size() >= 3 && rest[2] == '[') {  // Linux console F1-F5
                    if (rest.size() < 4) break;
                    char c = rest[3];
                    emit(c >= 'A' && c <= 'E' ? std::optional(function_key(c - 'A' + 1)) : std::nullopt, 4);
                    continue;
                }
                size_t end = 2;
                while (end < rest.size() && uint8_t(rest[end]) >= 0x20 && uint8_t(rest[end]) < 0x40) ++end;
                if (end >= rest.size()) {
                    if (rest.size() < 32) break;  // the rest of the sequence is on its way
                    emit(Key(1, ESC), 1);         // no sequence after all
                    continue;
                }
                const char final = rest[end];
                const bool is_final = uint8_t(final) >= 0x40 && uint8_t(final) < 0x7F;
                emit(is_final ? csi_key(rest.substr(2, end - 2), final) : std::nullopt, end + 1);
                continue;
            }
            if (rest[1] == 'O') {
                if (rest.size() < 3) break;
                emit(ss3_key(rest[2]), 3);
                continue;
            }
            emit(Key(1, ESC), 1);  // Esc, then the next byte on its own
            continue;
        }
        if (b == '\r' || b == '\n') {
            emit(pad_key(PadKey::ENTER), rest.size() >= 2 && b == '\r' && rest[1] == '\n' ? 2 : 1);
            continue;
        }
        if (b == 127 || b == 8) {
            emit(pad_key(PadKey::BACKSPACE), 1);
            continue;
        }
        if (b < 0x80) {
            emit(b == 0 ? std::nullopt : std::optional(Key(1, char(b))), 1);
            continue;
        }
        const int length = utf8_length(b);
        if (length < 0) {
            emit(std::nullopt, 1);
            continue;
        }
        if (rest.size() < size_t(length)) break;
        size_t p = 0;
        std::optional<Key> key = typed_key(next_code_point(rest, p));
        emit(key, p);
    }
    held_.erase(0, pos);
    return keys;
}

std::vector<Key> KeyDecoder::timeout() {
    std::vector<Key> keys;
    while (!held_.empty()) {
        if (held_[0] == ESC) {
            keys.push_back(Key(1, ESC));
            held_.erase(0, 1);
            for (Key& k : feed("")) keys.push_back(std::move(k));
            // A sequence still unfinished after its pause is no key.
            if (!held_.empty() && held_[0] == ESC && held_.size() > 1) held_.clear();
        } else {
            held_.clear();  // an unfinished UTF-8 character
        }
    }
    return keys;
}

std::vector<Key> decode_keys(std::string_view bytes) {
    KeyDecoder d;
    std::vector<Key> keys = d.feed(bytes);
    for (Key& k : d.timeout()) keys.push_back(std::move(k));
    return keys;
}

// --- the terminal ------------------------------------------------------------

const std::string_view TERMINAL_RESTORE = "\x1b[0m\x1b[?1049l\x1b[?7h\x1b[?25h";

namespace {

constexpr std::string_view TERMINAL_ENTER = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// How long an ESC waits for the rest of a sequence.
constexpr auto ESC_TIMEOUT = std::chrono::milliseconds(50);

// The state the signal handlers need, in plain globals they can read safely.
struct Saved {
    int in_fd = -1, out_fd = -1;
    termios original{};
    termios raw{};
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    int wake[2] = {-1, -1};  // the handlers write a byte here to wake poll()
};
Saved g_saved;

constexpr int FATAL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void raw_write(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

// Async-signal-safe: tcsetattr and write only.
void give_back_terminal() {
    if (!g_saved.active) return;
    g_saved.active = 0;
    ::tcsetattr(g_saved.in_fd, TCSANOW, &g_saved.original);
    raw_write(g_saved.out_fd, TERMINAL_RESTORE);
}

// The same on a signal, which must end the program even when the terminal has
// stopped reading: the modes first, then the restoring bytes written without
// waiting (what does not fit now is dropped); fcntl, tcsetattr and write only.
void give_back_terminal_now() {
    if (!g_saved.active) return;
    g_saved.active = 0;
    ::tcsetattr(g_saved.in_fd, TCSANOW, &g_saved.original);
    const int fd = g_saved.out_fd;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    size_t done = 0;
    for (int tries = 0; tries < 8 && done < TERMINAL_RESTORE.size(); ++tries) {
        ssize_t n = ::write(fd, TERMINAL_RESTORE.data() + done, TERMINAL_RESTORE.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    // The terminal is shared with the shell: its file flags go back as they were.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags);
}

void take_terminal() {
    ::tcsetattr(g_saved.in_fd, TCSANOW, &g_saved.raw);
    raw_write(g_saved.out_fd, TERMINAL_ENTER);
    g_saved.active = 1;
}

void wake_up() {
    if (g_saved.wake[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(g_saved.wake[1], &c, 1);
    }
}

void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    give_back_terminal_now();
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered when the handler returns: the program ends as the signal says
    errno = saved_errno;
}

void on_winch(int) {
    const int saved_errno = errno;
    g_saved.resized = 1;
    wake_up();
    errno = saved_errno;
}

void on_stop(int) {
    const int saved_errno = errno;
    give_back_terminal_now();
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    errno = saved_errno;
}

void on_continue(int);

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ::sigaction(sig, &sa, nullptr);
}

void on_continue(int) {
    const int saved_errno = errno;
    if (!g_saved.active && g_saved.in_fd >= 0) {
        take_terminal();
        install(SIGTSTP, on_stop);
        g_saved.continued = 1;
        wake_up();
    }
    errno = saved_errno;
}

void restore_at_exit() { give_back_terminal(); }

// DOS colour numbers to the ANSI order.
constexpr int ANSI_OF[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The text screen has eight backgrounds (the ninth bit blinks); a page's
// text grid shown as text has the page's background, any of the sixteen.
std::string sgr(const Cell& c, bool bright_backgrounds) {
    const int fg = c.fg & 15, bg = c.bg & (bright_backgrounds ? 15 : 7);
    std::string s = "\x1b[0;";
    s += std::to_string(fg < 8 ? 30 + ANSI_OF[fg] : 90 + ANSI_OF[fg - 8]);
    s += ";" + std::to_string(bg < 8 ? 40 + ANSI_OF[bg] : 100 + ANSI_OF[bg - 8]);
    if (c.blink) s += ";5";
    return s + "m";
}

void append_utf8(std::string& out, uint8_t byte) {
    out += to_utf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

std::string move_to(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The background parameters of the colour a page shows for pixel value 0, as
// its exact red, green and blue: every terminal that shows pictures takes them,
// and the picture's edge meets the terminal's background without a seam.
std::string background_sgr(const GraphicsPage& page) {
    const uint32_t c = page.rgb(0);
    return "48;2;" + std::to_string(c >> 16) + ";" + std::to_string((c >> 8) & 255) + ";" +
           std::to_string(c & 255);
}

// The one of the sixteen colours nearest to 0xRRGGBB.
int nearest_colour(uint32_t rgb) {
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 16; ++i) {
        const uint32_t p = palette_rgb(i);
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long diff = long((rgb >> shift) & 255) - long((p >> shift) & 255);
            d += diff * diff;
        }
        if (best_d < 0 || d < best_d) best = i, best_d = d;
    }
    return best;
}

// A page's text grid in the colours the page shows it in: each character in
// its ink on the page's background. Ink the background would hide (it is
// hidden on the page too) becomes black or white, whichever reads on it.
ScreenImage page_text_screen(const Console& con, const GraphicsPage& page) {
    ScreenImage screen = con.save_screen();
    const int background = nearest_colour(page.rgb(0));
    const uint32_t b = palette_rgb(background);
    const int light = int((b >> 16) & 255) * 3 + int((b >> 8) & 255) * 6 + int(b & 255);
    const int readable = light > 255 * 5 ? 0 : 15;
    for (Cell& c : screen.cells) {
        int ink = nearest_colour(page.rgb(page.text_value(c.fg)));
        if (ink == background) ink = readable;
        c.fg = uint8_t(ink);
        c.bg = uint8_t(background);
    }
    return screen;
}

}  // namespace

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
    if (g_saved.active) throw std::runtime_error("the terminal is already in use");
    termios original{};
    if (!::isatty(in_fd) || ::tcgetattr(in_fd, &original) != 0)
        throw std::runtime_error(
            "standard input is not a terminal (use --keys SCRIPT for a run without one)");
    termios raw = original;
    // Bytes as they come, no echo, no line editing; Ctrl-C and Ctrl-Z keep their signals.
    raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;

    g_saved.in_fd = in_fd;
    g_saved.out_fd = out_fd;
    g_saved.original = original;
    g_saved.raw = raw;
    g_saved.resized = 0;
    g_saved.continued = 0;
    if (g_saved.wake[0] < 0) {
        if (::pipe(g_saved.wake) != 0) throw std::runtime_error("cannot set up the terminal");
        for (int fd : g_saved.wake) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    static bool at_exit_registered = false;
    if (!at_exit_registered) {
        std::atexit(restore_at_exit);
        at_exit_registered = true;
    }
    for (int sig : FATAL_SIGNALS) install(sig, on_fatal_signal);
    install(SIGWINCH, on_winch);
    install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    take_terminal();
    active_ = true;
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
    if (!active_) return;
    active_ = false;
    give_back_terminal();
    for (int sig : FATAL_SIGNALS) ::signal(sig, SIG_DFL);
    ::signal(SIGWINCH, SIG_DFL);
    ::signal(SIGTSTP, SIG_DFL);
    ::signal(SIGCONT, SIG_DFL);
    g_saved.in_fd = g_saved.out_fd = -1;
}

std::pair<int, int> Terminal::size() const {
    winsize ws{};
    if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return {COLS, ROWS};
    return {ws.ws_col, ws.ws_row};
}

bool Terminal::too_small() const {
    auto [cols, rows] = size();
    return cols < COLS || rows < ROWS;
}

void Terminal::write_out(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;  // the terminal is gone; nothing to show it on
        done += size_t(n);
    }
}

void Terminal::draw_notice() {
    auto [cols, rows] = size();
    const std::string now = std::to_string(cols) + " x " + std::to_string(rows);
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H";
    out += "Окно терминала мало: нужно 80 x 25, сейчас " + now + "\r\n";
    out += "Terminal too small: 80 x 25 needed, now " + now;
    write_out(out);
    shown_valid_ = false;
}

void Terminal::redraw_all() {
    shown_valid_ = false;
    page_id_ = 0;
    window_pixels_ = {-1, -1};  // the window may have changed its size
    if (last_ && last_->page())
        show_page(*last_, *last_->page());
    else if (last_)
        show(*last_);
}

std::string Terminal::ask_terminal(std::string_view query, bool (*complete)(std::string_view),
                                   int timeout_ms) {
    write_out(query);
    std::string answer;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!complete(answer)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        pollfd p{in_fd_, POLLIN, 0};
        int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buffer[256];
        ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, size_t(n));
    }
    // What is not part of an answer was typed: it stays for the program.
    std::string keys;
    for (size_t i = 0; i < answer.size();) {
        const size_t n = answer_length(answer, i);
        if (n > 0)
            i += n;
        else
            keys += answer[i++];
    }
    for (Key& k : decoder_.feed(keys)) queue_.push_back(std::move(k));
    return answer;
}

int Terminal::picture_protocol() {
    if (protocol_ >= 0) return protocol_;
    bool forced = false;
    PictureProtocol p = forced_protocol(std::getenv("ORBIMETER_GRAPHICS"), forced);
    // Sixel pictures are asked for their largest size even where forced.
    in_tmux_ = inside_tmux(std::getenv("TMUX"));
    if (!forced || p == PictureProtocol::SIXEL) {
        const std::string answer = ask_terminal(picture_query(in_tmux_), answer_complete, 300);
        if (!forced) p = protocol_from_answer(answer);
        picture_limit_ = picture_limit_from_answer(answer);
        cell_pixels_ = cell_size_from_answer(answer);
        sixel_colours_ = sixel_colours_from_answer(answer);
    }
    protocol_ = int(p);
    return protocol_;
}

std::pair<int, int> Terminal::pixel_size() {
    if (window_pixels_.first < 0) window_pixels_ = ask_pixel_size();
    return window_pixels_;
}

std::pair<int, int> Terminal::ask_pixel_size() {
    winsize ws{};
    if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0)
        return {ws.ws_xpixel, ws.ws_ypixel};
    // Not every terminal fills in the pixels: ask it ("CSI 4 ; height ; width t").
    std::string a = ask_terminal(
        "\x1b[14t",
        [](std::string_view s) {
            size_t at = s.find("\x1b[4;");
            return at != std::string_view::npos && s.find('t', at) != std::string_view::npos;
        },
        200);
    size_t at = a.find("\x1b[4;");
    if (at == std::string::npos) return {0, 0};
    int h = std::atoi(a.c_str() + at + 4);
    size_t semi = a.find(';', at + 4);
    int w = semi == std::string::npos ? 0 : std::atoi(a.c_str() + semi + 1);
    return {w, h};
}

void Terminal::show_page(const Console& con, const GraphicsPage& page) {
    last_ = &con;
    if (!active_) return;
    // The page is always kept as a PNG file too, so it can be looked at later.
    std::string error;
    keep_page_file(page, error);
    if (too_small()) {
        draw_notice();
        page_id_ = 0;
        page_picture_ = false;  // the notice is wiped before the picture comes back
        return;
    }
    if (picture_protocol() != int(PictureProtocol::NONE) && show_picture(page, error)) return;
    // No picture: the page's text grid in the page's colours, and the note
    // where the file is, each time the page has changed.
    draw_screen(page_text_screen(con, page), true);
    if (page_id_ == page.id() && page_version_ == page.version() && !page_picture_) return;
    page_picture_ = false;
    write_out(text_page_note(con, page, error) + move_to(con.cursor_row(), con.cursor_col()));
    page_id_ = page.id();
    page_version_ = page.version();
}

std::string Terminal::text_page_note(const Console& con, const GraphicsPage& page, const std::string& error) {
    // Below the page's 25 rows where the window has room; else on row 25,
    // after the page's own text there when enough of the row is left.
    if (size().second > ROWS) return page_note(page, error, ROWS + 1);
    const std::string last_row = con.row_bytes(ROWS);
    const size_t used = last_row.find_last_not_of(std::string(" \0", 2));
    const int col = used == std::string::npos ? 1 : int(used) + 3;
    return page_note(page, error, ROWS, COLS - col + 1 >= MIN_NOTE_ROOM ? col : 1);
}

std::string Terminal::page_note(const GraphicsPage& page, const std::string& error, int row, int col) {
    // Below the screen the whole width of the window; on row 25 itself from
    // `col` to the row's end, or over its start only, the rest being the page's.
    const size_t room = row > ROWS ? size_t(std::max(COLS, size().first))
                        : col > 1  ? size_t(COLS - col + 1)
                                   : 56;
    std::string line;
    if (page.file_name.empty()) {
        line = to_cp866("Графика: " + error);
        if (line.size() > room) line = line.substr(0, room - 3) + "...";
    } else {
        // A path too long keeps its end: the file's name and the folder it is in.
        const std::string head = to_cp866("Графика в файле ");
        std::string tail = page.file_has_vector ? to_cp866(std::string(" и ") + PAGE_VECTOR_FILE) : "";
        std::string path = to_cp866(page.file_name);
        const size_t least = std::strlen(PAGE_FILE) + 1;  // "/PAGE.PNG"
        if (head.size() + path.size() + tail.size() > room) {
            if (head.size() + 3 + least + tail.size() > room) tail.clear();
            const size_t fixed = head.size() + 3 + tail.size();
            const size_t keep = std::min(path.size(), room > fixed ? room - fixed : 0);
            path = "..." + path.substr(path.size() - keep);
        }
        line = (head + path + tail).substr(0, room);
    }
    std::string out = "\x1b[0;97;44m" + move_to(row, col);
    for (char c : line) append_utf8(out, uint8_t(c));
    page_note_ = true;
    return out + "\x1b[0m";
}

std::pair<int, int> Terminal::cell_pixels() {
    if (cell_pixels_.first > 0 && cell_pixels_.second > 0) return cell_pixels_;
    // The window's pixels also count the terminal's borders around the text
    // area: whole cells of them are the text area, the rest is border.
    auto [cols, rows] = size();
    auto [px_w, px_h] = pixel_size();
    if (px_w <= 0 || px_h <= 0) return {8, 16};
    return {std::max(1, px_w / std::max(1, cols)), std::max(1, px_h / std::max(1, rows))};
}

bool Terminal::show_picture(const GraphicsPage& page, const std::string& error) {
    const int protocol = protocol_;
    auto [cols, rows] = size();
    const auto [cell_w, cell_h] = cell_pixels();
    const std::pair<int, int> window{cols * cell_w, rows * cell_h};
    if (page_picture_ && page_id_ == page.id() && page_version_ == page.version() && page_window_ == window)
        return true;
    // The picture stays within the text area, and leaves its last two rows
    // free: a terminal puts the cursor on the row below the picture's last
    // band of six pixel rows, and that row must not be past the bottom, or
    // the screen scrolls the picture's top away. A sixel picture also stays
    // within the largest the terminal takes.
    int box_w = window.first, box_h = std::max(cell_h, (rows - 2) * cell_h);
    if (protocol == int(PictureProtocol::SIXEL)) {
        box_w = std::min(box_w, picture_limit_.first);
        box_h = std::min(box_h, picture_limit_.second);
    }
    auto [w, h] = shown_size(box_w, box_h);
    std::string picture;
    if (protocol == int(PictureProtocol::SIXEL)) {
        picture = page_sixel(page, w, h, sixel_colours_ > 0 ? sixel_colours_ : DEFAULT_SIXEL_COLOURS);
    } else {
        std::string why;  // a picture not made was said with the page file
        std::string png = encode_png(page, why);
        if (!png.empty())
            picture = kitty_out(std::string(KITTY_DELETE_ALL) +
                                encode_kitty(png, std::max(1, w / cell_w), std::max(1, h / cell_h)));
    }
    if (picture.empty()) return false;  // no picture could be made: the text grid instead
    // Around the picture the terminal shows the page's background, and on the
    // last row where the file is: a terminal that takes the picture in
    // silently (a forced protocol it does not know) still says something.
    std::string out = "\x1b[0;" + background_sgr(page) + "m\x1b[?25l";
    if (!page_picture_ || page_window_ != window) out += "\x1b[2J";
    out += "\x1b[1;1H" + picture;
    out += page_note(page, error, rows);
    write_out(out);
    page_picture_ = true;
    page_id_ = page.id();
    page_version_ = page.version();
    page_window_ = window;
    shown_valid_ = false;
    return true;
}

std::string Terminal::kitty_out(std::string_view sequence) const {
    // tmux would take a kitty sequence's APC for the pane's title.
    return in_tmux_ ? tmux_passthrough(sequence) : std::string(sequence);
}

void Terminal::end_page() {
    if (active_ && (page_picture_ || page_note_)) {
        std::string out = "\x1b[0m\x1b[2J";
        if (protocol_ == int(PictureProtocol::KITTY)) out += kitty_out(KITTY_DELETE_ALL);
        write_out(out);
    }
    page_picture_ = false;
    page_note_ = false;
    page_id_ = 0;
    shown_valid_ = false;
}

void Terminal::show(const Console& con) {
    last_ = &con;
    if (!active_) return;
    draw_screen(con.save_screen(), false);
}

void Terminal::draw_screen(const ScreenImage& screen, bool page_colours) {
    if (too_small()) {
        draw_notice();
        return;
    }
    std::string out;
    if (!shown_valid_) out += "\x1b[0m\x1b[2J";
    std::optional<Cell> pen;  // the colours the terminal writes with now
    int at_row = -1, at_col = -1;
    for (int row = 1; row <= ROWS; ++row) {
        for (int col = 1; col <= COLS; ++col) {
            const Cell& c = screen.cells[size_t((row - 1) * COLS + (col - 1))];
            Cell& was = shown_.cells[size_t((row - 1) * COLS + (col - 1))];
            if (shown_valid_ && c == was) continue;
            if (row != at_row || col != at_col) out += move_to(row, col);
            Cell colours = c;
            colours.ch = 0;
            if (!pen || !(*pen == colours)) {
                out += sgr(c, page_colours);
                pen = colours;
            }
            append_utf8(out, c.ch);
            was = c;
            at_row = row;
            at_col = col + 1;
        }
    }
    const bool visible = screen.cursor_visible;
    if (!shown_valid_ || screen.row != shown_.row || screen.col != shown_.col || at_row > 0)
        out += move_to(screen.row, screen.col);
    if (!shown_valid_ || visible != shown_.cursor_visible) out += visible ? "\x1b[?25h" : "\x1b[?25l";
    shown_.row = screen.row;
    shown_.col = screen.col;
    shown_.cursor_visible = visible;
    shown_valid_ = true;
    write_out(out);
}

void Terminal::beep() { write_out("\a"); }

void Terminal::handle_signals() {
    if (g_saved.continued) {
        g_saved.continued = 0;
        redraw_all();
    }
    if (g_saved.resized) {
        g_saved.resized = 0;
        redraw_all();
    }
    char drain[64];
    while (::read(g_saved.wake[0], drain, sizeof drain) > 0) {
    }
}

std::optional<Key> Terminal::take_key() {
    if (queue_.empty()) return std::nullopt;
    Key k = std::move(queue_.front());
    queue_.pop_front();
    return k;
}

namespace {

// The wait poll() is given, in whole milliseconds, rounded up: a wait cut
// down to the millisecond below ends early and is polled again and again,
// with a timeout of 0 for the last part of it.
int poll_timeout_ms(std::chrono::steady_clock::duration left) {
    if (left <= left.zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

Key Terminal::poll(int wait_ms) {
    if (auto k = take_key()) return *k;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
    for (;;) {
        handle_signals();
        const bool small = too_small();
        auto now = clock::now();
        if (decoder_.pending() && now - held_since_ >= ESC_TIMEOUT) {
            for (Key& k : decoder_.timeout()) queue_.push_back(std::move(k));
            if (auto k = take_key()) return *k;
        }
        auto until = deadline;
        if (decoder_.pending()) until = std::min(until, held_since_ + ESC_TIMEOUT);
        const int timeout_ms = poll_timeout_ms(until - now);

        pollfd fds[2] = {{g_saved.wake[0], POLLIN, 0}, {in_fd_, POLLIN, 0}};
        int n = ::poll(fds, 2, timeout_ms);
        if (n < 0 && errno != EINTR) return "";
        if (n > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            ssize_t got = ::read(in_fd_, buf, sizeof buf);
            if (got > 0 && small) {
                // While the notice stands the screen cannot be seen: keys typed
                // then would act unseen and are dropped (Ctrl-C still ends the run).
                decoder_.reset();
            } else if (got > 0) {
                const bool was_pending = decoder_.pending();
                for (Key& k : decoder_.feed(std::string_view(buf, size_t(got))))
                    queue_.push_back(std::move(k));
                if (decoder_.pending() && !was_pending) held_since_ = clock::now();
                if (auto k = take_key()) return *k;
            } else if ((fds[1].revents & (POLLHUP | POLLERR)) ||
                       (got < 0 && errno != EINTR && errno != EAGAIN)) {
                // The terminal hung up: no key will ever come.
                throw std::runtime_error("the terminal was closed");
            }
        }
        if (clock::now() >= deadline && !decoder_.pending()) return "";
        if (clock::now() >= deadline && wait_ms <= 0) return "";
    }
}

void Terminal::flush() {
    queue_.clear();
    decoder_.reset();
    ::tcflush(in_fd_, TCIFLUSH);
}

bool error_output_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace orbi
