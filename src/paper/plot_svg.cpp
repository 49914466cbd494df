#include "paper/plot_svg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/cp866.h"
#include "platform/files.h"

namespace orbi {

namespace {

constexpr double PU_MM = 0.025;  // one plotter unit in millimetres
constexpr double STROKE = 14;    // pen width in plotter units (0.35 mm)
constexpr int MAX_PROBLEMS = 20;
// What one picture may hold, far above any sheet the program writes (a
// tripel sheet has a few thousand elements): a file beyond it is drawn up to
// there, so that a runaway file cannot take all the memory.
constexpr size_t MAX_ELEMENTS = 200000;  // paths, circles, dots, labels
constexpr size_t MAX_POINTS = 1000000;   // points of the pen paths and characters
constexpr size_t MAX_LABEL_CHARS = 1000000;
constexpr char ETX = 3;

// The pens of the carousel as they are usually filled: 1 black, 2 red, 3 blue,
// 4 green, then the further colours of a six- or eight-pen plotter.
const char* const PEN_COLOUR[9] = {"none",    "#000000", "#d01010", "#1030d0", "#108020",
                                   "#a02080", "#c09000", "#008080", "#707070"};

struct Point {
    double x = 0, y = 0;
};

// One instruction's parameter text, read number by number.
class Params {
public:
    explicit Params(std::string_view text) : text_(text) {}
    bool empty() const { return text_.find_first_not_of(" ,\t\r\n") == std::string_view::npos; }
    // False at the end of the parameters; `bad` is set when a parameter is not a number.
    bool next(double& value, bool& bad) {
        while (pos_ < text_.size() && (text_[pos_] == ',' || std::isspace(uint8_t(text_[pos_])))) ++pos_;
        if (pos_ >= text_.size()) return false;
        size_t start = pos_;
        if (text_[pos_] == '+' || text_[pos_] == '-') ++pos_;
        size_t digits = 0;
        while (pos_ < text_.size() && (std::isdigit(uint8_t(text_[pos_])) || text_[pos_] == '.')) {
            ++pos_;
            ++digits;
        }
        if (digits == 0) {
            bad = true;
            pos_ = text_.size();
            return false;
        }
        // As strtod reads the token: a "+" is passed over and the longest
        // number at its start is taken (one out of range by strtod itself).
        std::string_view token = text_.substr(start, pos_ - start);
        if (token[0] == '+') token.remove_prefix(1);
        const std::errc ec = std::from_chars(token.data(), token.data() + token.size(), value).ec;
        if (ec == std::errc::result_out_of_range) value = std::strtod(std::string(token).c_str(), nullptr);
        if (ec == std::errc::invalid_argument || !std::isfinite(value) || std::fabs(value) > 1e9) {
            bad = true;
            pos_ = text_.size();
            return false;
        }
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Two decimals as printf's "%.2f" rounds them, trailing zeros dropped,
// appended to `out`.
void append_num(std::string& out, double v) {
    char buf[32];
    std::string_view s(
        buf, size_t(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr - buf));
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
    out += s == "-0" ? std::string_view("0") : s;
}

std::string num(double v) {
    std::string s;
    append_num(s, v);
    return s;
}

// A point of a path after its command letter: "Mx y", "Lx y".
void append_point(std::string& out, char command, double x, double y) {
    out += command;
    append_num(out, x);
    out += ' ';
    append_num(out, y);
}

void xml_escape(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        default:
            break;
    }
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The drawing state of the plotter and what it has drawn so far, in plotter units.
class Plotter {
public:
    PlotPicture picture;

    void run(std::string_view plot) {
        size_t i = 0;
        while (i < plot.size() && picture.problems.size() < size_t(MAX_PROBLEMS) && !full_) {
            at_ = i;
            uint8_t c = uint8_t(plot[i]);
            if (!std::isalpha(c)) {
                // separators, line ends and the end-of-transmission mark between instructions
                if (!(std::isspace(c) || c == ';' || c == ',' || c == 4)) ++picture.skipped;
                ++i;
                continue;
            }
            if (i + 1 >= plot.size() || !std::isalpha(uint8_t(plot[i + 1]))) {
                problem(i, "incomplete instruction");
                ++i;
                continue;
            }
            std::string name{char(std::toupper(c)), char(std::toupper(uint8_t(plot[i + 1])))};
            size_t start = i + 2;
            if (name == "LB") {
                size_t end = plot.find(terminator_, start);
                if (end == std::string_view::npos) {
                    problem(i, "label without its end mark");
                    label(plot.substr(start));
                    break;
                }
                label(plot.substr(start, end - start));
                i = end + 1;
                continue;
            }
            if (name == "DT") {
                if (start < plot.size() && plot[start] != ';') {
                    terminator_ = plot[start];
                    i = start + 1;
                } else {
                    terminator_ = ETX;
                    i = start;
                }
                continue;
            }
            // The parameters run to the ";" or to the next instruction's letters.
            size_t end = start;
            while (end < plot.size() && plot[end] != ';' && !std::isalpha(uint8_t(plot[end]))) ++end;
            if (end == plot.size()) problem(i, "the file ends inside an instruction");
            instruction(name, plot.substr(start, end - start), i);
            i = end;
        }
        flush();
    }

    std::string svg() const;

private:
    // --- state -----------------------------------------------------------
    Point p1_{250, 596}, p2_{10250, 7796};
    bool scaled_ = false;
    double sx1_ = 0, sx2_ = 1, sy1_ = 0, sy2_ = 1;
    Point pos_;
    bool pen_down_ = false, absolute_ = true;
    int pen_ = 0;
    bool dashed_ = false;
    double dash_percent_ = 4;
    bool size_relative_ = true;
    double size_w_ = 0.75, size_h_ = 1.5;  // percent of P2 - P1, or centimetres when absolute
    Point dir_{1, 0};
    int cset_ = 0;
    char terminator_ = ETX;
    bool clip_open_ = false;  // a group clipped to the window of IW is open
    int clips_ = 0;

    // --- output ----------------------------------------------------------
    size_t at_ = 0;      // offset of the instruction being read
    bool full_ = false;  // the picture holds all it may
    size_t points_ = 0, label_chars_ = 0;
    // Room for one more element with `points` points (and `chars` label
    // characters); when there is none the reading ends with a problem line.
    bool room(size_t points, size_t chars = 0) {
        if (full_) return false;
        if (elements_.size() < MAX_ELEMENTS && points_ + points <= MAX_POINTS &&
            label_chars_ + chars <= MAX_LABEL_CHARS) {
            points_ += points;
            label_chars_ += chars;
            return true;
        }
        full_ = true;
        if (picture.problems.size() >= size_t(MAX_PROBLEMS)) picture.problems.pop_back();
        picture.problems.push_back(
            "byte " + std::to_string(at_) + ": the plot draws more than a picture may hold (" +
            std::to_string(MAX_ELEMENTS) + " elements, " + std::to_string(MAX_POINTS) + " points, " +
            std::to_string(MAX_LABEL_CHARS) + " label characters); the rest is left out");
        return false;
    }
    std::string path_;  // the pen path being drawn
    std::string path_style_;
    std::vector<std::string> elements_;
    std::vector<Point> extent_;              // points drawn, for the picture's bounds
    std::map<long, long> label_directions_;  // baseline angle (degrees) -> characters
    double last_direction_ = 0;              // of the last DI, degrees

    void problem(size_t offset, const std::string& what) {
        if (picture.problems.size() < size_t(MAX_PROBLEMS))
            picture.problems.push_back("byte " + std::to_string(offset) + ": " + what);
    }

    void reset() {
        p1_ = {250, 596};
        p2_ = {10250, 7796};
        scaled_ = false;
        pen_down_ = false;
        absolute_ = true;
        defaults();
    }
    void defaults() {
        dashed_ = false;
        size_relative_ = true;
        size_w_ = 0.75;
        size_h_ = 1.5;
        dir_ = {1, 0};
        cset_ = 0;
        terminator_ = ETX;
        scaled_ = false;
    }

    Point to_plotter(double x, double y) const {
        if (!scaled_) return {x, y};
        return {p1_.x + (x - sx1_) * (p2_.x - p1_.x) / (sx2_ - sx1_),
                p1_.y + (y - sy1_) * (p2_.y - p1_.y) / (sy2_ - sy1_)};
    }
    double user_to_plotter_x(double r) const {
        return scaled_ ? r * std::fabs((p2_.x - p1_.x) / (sx2_ - sx1_)) : r;
    }
    double user_to_plotter_y(double r) const {
        return scaled_ ? r * std::fabs((p2_.y - p1_.y) / (sy2_ - sy1_)) : r;
    }

    // Character body width and height in plotter units, and the baseline and up directions.
    double char_w() const { return size_relative_ ? size_w_ / 100 * (p2_.x - p1_.x) : size_w_ * 400; }
    double char_h() const { return size_relative_ ? size_h_ / 100 * (p2_.y - p1_.y) : size_h_ * 400; }
    Point base() const {
        double len = std::hypot(dir_.x, dir_.y);
        return len > 0 ? Point{dir_.x / len, dir_.y / len} : Point{1, 0};
    }
    Point up() const {
        Point b = base();
        return {-b.y, b.x};
    }
    // A negative size (given so, or from scaling points in reverse order)
    // mirrors the characters: the cells then run the other way along the
    // baseline or stand the other way up.
    Point along(Point from, double cells, double lines) const {
        Point b = base(), u = up();
        double w = char_w() * 1.5 * cells, h = char_h() * 2 * lines;
        return {from.x + b.x * w + u.x * h, from.y + b.y * w + u.y * h};
    }

    std::string style() const {
        std::string s = "stroke=\"" + std::string(PEN_COLOUR[pen_ >= 0 && pen_ <= 8 ? pen_ : 1]) + "\"";
        if (dashed_) {
            double diagonal = std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
            double d = std::max(1.0, diagonal * dash_percent_ / 100 / 2);
            s += " stroke-dasharray=\"" + num(d) + " " + num(d) + "\"";
        }
        return s;
    }

    void flush() {
        if (!path_.empty()) {
            elements_.push_back("<path d=\"" + path_ + "\" fill=\"none\" " + path_style_ + "/>");
            ++picture.strokes;
        }
        path_.clear();
    }
    void stroke_to(Point to) {
        if (pen_ == 0) {
            pos_ = to;
            return;
        }
        if (!room(1)) return;
        std::string st = style();
        if (path_.empty() || st != path_style_) {
            flush();
            path_style_ = st;
            path_.clear();
            append_point(path_, 'M', pos_.x, pos_.y);
            extent_.push_back(pos_);
        }
        append_point(path_, 'L', to.x, to.y);
        extent_.push_back(to);
        pos_ = to;
    }
    void move_to(Point to) {
        if (pen_down_) {
            stroke_to(to);
        } else {
            pos_ = to;
            if (!path_.empty()) flush();
        }
    }
    void dot_here() {
        // A pen lowered on the spot leaves a dot.
        if (pen_ == 0) return;
        flush();
        if (!room(1)) return;
        elements_.push_back("<circle cx=\"" + num(pos_.x) + "\" cy=\"" + num(pos_.y) + "\" r=\"" +
                            num(STROKE / 2) + "\" fill=\"" + PEN_COLOUR[pen_ <= 8 ? pen_ : 1] + "\"/>");
        extent_.push_back(pos_);
    }

    void moves(Params& p, size_t at, bool relative) {
        double x, y;
        bool bad = false;
        while (p.next(x, bad)) {
            if (!p.next(y, bad)) {
                if (!bad) problem(at, "coordinate without its pair");
                break;
            }
            Point to;
            if (relative) {
                Point o = to_plotter(0, 0), d = to_plotter(x, y);
                to = {pos_.x + d.x - o.x, pos_.y + d.y - o.y};
            } else {
                to = to_plotter(x, y);
            }
            if (pen_down_) lowered_on_spot_ = false;
            move_to(to);
        }
        if (bad) problem(at, "unreadable number");
    }
    // Set while the pen has been lowered and not moved: lifting it then leaves a dot.
    bool lowered_on_spot_ = false;

    void instruction(const std::string& name, std::string_view args, size_t at) {
        Params p(args);
        double v[4]{};
        bool bad = false;
        auto read = [&](int n) {
            int k = 0;
            while (k < n && p.next(v[k], bad)) ++k;
            if (bad) problem(at, "unreadable number in " + name);
            return k;
        };
        if (name == "IN") {
            flush();
            reset();
            pen_ = 0;
        } else if (name == "DF") {
            flush();
            defaults();
            picture.sheet_ended = true;
        } else if (name == "IP") {
            int k = read(4);
            if (k == 4) {
                p1_ = {v[0], v[1]};
                p2_ = {v[2], v[3]};
            } else if (k == 0) {
                p1_ = {250, 596};
                p2_ = {10250, 7796};
            } else {
                problem(at, "IP needs four numbers");
            }
        } else if (name == "SC") {
            int k = read(4);
            if (k == 4 && v[0] != v[1] && v[2] != v[3]) {
                scaled_ = true;
                sx1_ = v[0], sx2_ = v[1], sy1_ = v[2], sy2_ = v[3];
            } else if (k == 0) {
                scaled_ = false;
            } else {
                problem(at, "SC needs four numbers with a range");
            }
        } else if (name == "IW") {
            int k = read(4);
            flush();
            if (clip_open_) elements_.push_back("</g>");
            clip_open_ = k == 4;
            if (clip_open_) {
                std::string id = "w" + std::to_string(++clips_);
                elements_.push_back(
                    "<clipPath id=\"" + id + "\"><rect x=\"" + num(std::min(v[0], v[2])) + "\" y=\"" +
                    num(std::min(v[1], v[3])) + "\" width=\"" + num(std::fabs(v[2] - v[0])) + "\" height=\"" +
                    num(std::fabs(v[3] - v[1])) + "\"/></clipPath><g clip-path=\"url(#" + id + ")\">");
            }
        } else if (name == "RO" || name == "PS" || name == "CS" || name == "CA" || name == "SS" ||
                   name == "SA") {
            int k = read(1);
            if (name == "CS" && k == 1) cset_ = int(v[0]);
            if (name == "CS" && k == 0) cset_ = 0;
            // The turn of the sheet and the paper size change nothing in the picture,
            // which is turned by its labels; the alternate set is never selected.
        } else if (name == "SP") {
            int k = read(1);
            flush();
            pen_ = k == 1 ? std::clamp(int(v[0]), 0, 8) : 0;
        } else if (name == "PU" || name == "PD") {
            bool down = name == "PD";
            if (!down && pen_down_ && lowered_on_spot_) dot_here();
            if (down && !pen_down_) lowered_on_spot_ = true;
            pen_down_ = down;
            if (!down) {
                lowered_on_spot_ = false;
                flush();
            }
            moves(p, at, !absolute_);
        } else if (name == "PA" || name == "PR") {
            absolute_ = name == "PA";
            moves(p, at, !absolute_);
        } else if (name == "LT") {
            int k = read(2);
            flush();
            dashed_ = k >= 1;
            if (k == 2) dash_percent_ = v[1];
        } else if (name == "CI") {
            int k = read(2);
            if (k >= 1)
                circle(v[0]);
            else
                problem(at, "CI needs a radius");
        } else if (name == "SR" || name == "SI") {
            int k = read(2);
            size_relative_ = name == "SR";
            if (k == 2) {
                size_w_ = v[0], size_h_ = v[1];
            } else {
                size_w_ = size_relative_ ? 0.75 : 0.19;
                size_h_ = size_relative_ ? 1.5 : 0.27;
            }
        } else if (name == "DI") {
            int k = read(2);
            dir_ = k == 2 && (v[0] != 0 || v[1] != 0) ? Point{v[0], v[1]} : Point{1, 0};
            last_direction_ = std::atan2(dir_.y, dir_.x) * 180 / M_PI;
        } else if (name == "CP") {
            int k = read(2);
            flush();
            pos_ = k == 2 ? along(pos_, v[0], v[1]) : along(label_start_, 0, -1);
            if (k != 2) label_start_ = pos_;
        } else if (name == "UC") {
            user_character(p, at);
        } else {
            ++picture.skipped;
        }
    }

    void circle(double r) {
        if (pen_ == 0) return;
        flush();
        if (!room(2)) return;
        double rx = user_to_plotter_x(std::fabs(r)), ry = user_to_plotter_y(std::fabs(r));
        elements_.push_back("<ellipse cx=\"" + num(pos_.x) + "\" cy=\"" + num(pos_.y) + "\" rx=\"" + num(rx) +
                            "\" ry=\"" + num(ry) + "\" fill=\"none\" " + style() + "/>");
        extent_.push_back({pos_.x - rx, pos_.y - ry});
        extent_.push_back({pos_.x + rx, pos_.y + ry});
        ++picture.circles;
    }

    // A user-defined character: moves in a grid of four units to the character
    // width and eight to its height, from the current position; 99 lowers the
    // pen and -99 lifts it for the moves that follow.
    void user_character(Params& p, size_t at) {
        flush();
        Point start = pos_;
        Point b = base(), u = up();
        double gx = char_w() / 4, gy = char_h() / 8;
        bool down = false, bad = false;
        double a, c;
        Point at_pen = pos_;
        bool lifted = true;
        std::string d;
        while (p.next(a, bad)) {
            if (a >= 99) {
                down = true;
                continue;
            }
            if (a <= -99) {
                down = false;
                continue;
            }
            if (!p.next(c, bad)) {
                if (!bad) problem(at, "UC move without its pair");
                break;
            }
            Point to{at_pen.x + b.x * a * gx + u.x * c * gy, at_pen.y + b.y * a * gx + u.y * c * gy};
            if (down && pen_ != 0) {
                if (!room(2)) break;
                if (lifted) append_point(d, 'M', at_pen.x, at_pen.y);
                append_point(d, 'L', to.x, to.y);
                extent_.push_back(at_pen);
                extent_.push_back(to);
                lifted = false;
            } else {
                lifted = true;
            }
            at_pen = to;
        }
        if (bad) problem(at, "unreadable number in UC");
        if (!d.empty()) {
            std::string st = style();
            size_t dash = st.find(" stroke-dasharray");
            if (dash != std::string::npos) st.erase(dash);
            elements_.push_back("<path d=\"" + d + "\" fill=\"none\" " + st + "/>");
            ++picture.strokes;
        }
        pos_ = along(start, 1, 0);
    }

    Point label_start_;

    // The character of a label byte in the character set chosen with CS: the
    // German national variant puts the umlauts in place of the brackets; set 2
    // draws "{" as the two dots over the letter before it.
    char32_t character(uint8_t byte) const {
        if (byte >= 0x80) return cp866_to_unicode(byte);
        if (cset_ != 0 && cset_ != 2) {
            switch (byte) {
                case '[':
                    return U'Ä';
                case '\\':
                    return U'Ö';
                case ']':
                    return U'Ü';
                case '{':
                    return U'ä';
                case '|':
                    return U'ö';
                case '}':
                    return U'ü';
                case '~':
                    return U'ß';
                default:
                    break;
            }
        }
        return byte;
    }

    void label(std::string_view text) {
        flush();
        label_start_ = pos_;
        std::string run;
        Point run_start = pos_;
        int run_chars = 0;
        auto end_run = [&]() {
            if (run_chars > 0) text_element(run_start, run, run_chars);
            run.clear();
            run_chars = 0;
        };
        for (char ch : text) {
            uint8_t byte = uint8_t(ch);
            if (byte == '\r') {
                end_run();
                pos_ = label_start_;
            } else if (byte == '\n') {
                end_run();
                pos_ = along(pos_, 0, -1);
                label_start_ = along(label_start_, 0, -1);
            } else if (byte == 8) {
                end_run();
                pos_ = along(pos_, -1, 0);
            } else if (byte < 32) {
                ++picture.skipped;
            } else if (cset_ == 2 && byte == '{') {
                end_run();
                if (reopen_umlaut_run(run, run_start, run_chars)) continue;
                text_element(along(pos_, -1, 0), "\xc2\xa8", 1);
            } else {
                if (run_chars == 0) run_start = pos_;
                xml_escape(run, character(byte));
                ++run_chars;
                pos_ = along(pos_, 1, 0);
            }
        }
        end_run();
    }

    // The last text drawn: where its element is and what it holds, so that
    // set 2's two dots after a step back can make its last letter an umlaut.
    struct LastRun {
        size_t element = 0;
        Point start, end;
        std::string utf8;
        int chars = 0;
        long angle = 0;
        bool valid = false;
    };
    LastRun last_run_;

    // Set 2 draws "{" as the two dots over the letter before it: "Ha", a step
    // back, "{user". When the letter before is the last one of the text just
    // drawn, and the pen stands within half a cell of that text's end, the text
    // is drawn again with the umlaut in its place and goes on from its end, so
    // that "user" closes up to it; the run to continue comes back in `run`.
    bool reopen_umlaut_run(std::string& run, Point& run_start, int& run_chars) {
        if (!last_run_.valid || last_run_.utf8.empty() || last_run_.element + 1 != elements_.size())
            return false;
        const char* umlaut = nullptr;
        switch (last_run_.utf8.back()) {
            case 'a':
                umlaut = "\xc3\xa4";
                break;
            case 'o':
                umlaut = "\xc3\xb6";
                break;
            case 'u':
                umlaut = "\xc3\xbc";
                break;
            case 'A':
                umlaut = "\xc3\x84";
                break;
            case 'O':
                umlaut = "\xc3\x96";
                break;
            case 'U':
                umlaut = "\xc3\x9c";
                break;
            default:
                return false;
        }
        const double cell = std::fabs(char_w()) * 1.5;
        if (std::hypot(pos_.x - last_run_.end.x, pos_.y - last_run_.end.y) > cell / 2) return false;
        // The earlier element gives way to the whole text.
        elements_.pop_back();
        --picture.labels;
        label_directions_[last_run_.angle] -= last_run_.chars;
        last_run_.valid = false;
        run = last_run_.utf8;
        run.back() = umlaut[0];
        run += umlaut[1];
        run_start = last_run_.start;
        run_chars = last_run_.chars;
        pos_ = last_run_.end;
        return true;
    }

    void text_element(Point at, const std::string& utf8, int chars) {
        last_run_.valid = false;
        if (pen_ == 0) return;
        double w = std::fabs(char_w()), h = std::fabs(char_h());
        if (h <= 0 || w <= 0) return;
        if (!room(4, size_t(chars))) return;
        // The cell's baseline and up directions with the signs of the size.
        Point b = base(), u = up();
        if (char_w() < 0) b = {-b.x, -b.y};
        if (char_h() < 0) u = {-u.x, -u.y};
        double angle = std::atan2(b.y, b.x) * 180 / M_PI;
        // The text is written in the plotter's frame, where y runs upwards; its
        // letters stand on the baseline, their capitals char_h high.
        double font = h / 0.73;
        double length = chars * w * 1.5;
        elements_.push_back("<text xml:space=\"preserve\" transform=\"matrix(" + num(b.x) + " " + num(b.y) +
                            " " + num(-u.x) + " " + num(-u.y) + " " + num(at.x) + " " + num(at.y) +
                            ")\" font-size=\"" + num(font) + "\" textLength=\"" + num(length) +
                            "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
                            PEN_COLOUR[pen_ <= 8 ? pen_ : 1] + "\">" + utf8 + "</text>");
        Point far{at.x + b.x * length, at.y + b.y * length};
        extent_.push_back(at);
        extent_.push_back(far);
        extent_.push_back({at.x + u.x * h, at.y + u.y * h});
        extent_.push_back({far.x + u.x * h, far.y + u.y * h});
        label_directions_[std::lround(angle)] += chars;
        ++picture.labels;
        last_run_ = {elements_.size() - 1, at, along(at, chars, 0), utf8, chars, std::lround(angle), true};
    }
};

std::string Plotter::svg() const {
    // Turn the sheet so that the labels most characters stand in read from left
    // to right; the plotter's y axis runs upwards, the picture's downwards.
    // A sheet without labels (a template) is turned by the direction its
    // text page was given.
    long angle = std::lround(last_direction_), most = -1;
    for (const auto& [a, n] : label_directions_)
        if (n > most) most = n, angle = a;
    double t = double(angle) * M_PI / 180, c = std::cos(t), s = std::sin(t);
    auto view = [&](Point p) { return Point{p.x * c + p.y * s, -(-p.x * s + p.y * c)}; };
    double x0 = 0, y0 = 0, x1 = 100, y1 = 100;
    if (!extent_.empty()) {
        Point f = view(extent_.front());
        x0 = x1 = f.x, y0 = y1 = f.y;
        for (const Point& p : extent_) {
            Point v = view(p);
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
    }
    double margin = std::max(x1 - x0, y1 - y0) * 0.03 + STROKE;
    x0 -= margin, y0 -= margin, x1 += margin, y1 += margin;
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num((x1 - x0) * PU_MM) + "mm\" height=\"" +
           num((y1 - y0) * PU_MM) + "mm\" viewBox=\"" + num(x0) + " " + num(y0) + " " + num(x1 - x0) + " " +
           num(y1 - y0) + "\">\n";
    out += "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + num(x1 - x0) + "\" height=\"" +
           num(y1 - y0) + "\" fill=\"#ffffff\"/>\n";
    out += "<g transform=\"matrix(" + num(c) + " " + num(s) + " " + num(s) + " " + num(-c) + " 0 0)\"" +
           " stroke-width=\"" + num(STROKE) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"" +
           " font-family=\"DejaVu Sans Mono, monospace\">\n";
    for (const std::string& e : elements_) out += e + "\n";
    if (clip_open_) out += "</g>\n";
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace

PlotPicture plot_to_svg(std::string_view plot) {
    Plotter plotter;
    plotter.run(plot);
    plotter.picture.svg = plotter.svg();
    return plotter.picture;
}

}  // namespace orbi
