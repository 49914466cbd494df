/*
 * Turns a drawing string into line segments plus the pen state they leave behind, and can draw
 * them on a page. A Reader walks the text once; the interpreter's loop takes a command letter from
 * it, then the numbers that command needs. Relative movements are scaled and turned by move_by,
 * which hands over to move_to, where absolute ones arrive directly. draw_string rounds the
 * segments to pixels and stores the end state in the caller's pen, so the next string carries on
 * from there. A command that cannot be read clears ok and interpretation goes on.
 */
#include "platform/graphics/drawing_string.h"

#include <cctype>
#include <cmath>

#include "platform/graphics/page.h"

namespace orbi {

namespace {

// Turning angles are in degrees of the page's own circle.
constexpr double PI = 3.14159265;

// Holds a view of the text and a reference to the variables, so both must outlive it. next_letter
// and take do not check for the end: call them only after at_end gave false or peek_is gave true.
class Reader {
public:
    Reader(std::string_view text, const DrawVariables& vars) : text_(text), vars_(vars) {}

    // The semicolon counts as a blank, which also disposes of the one left behind by a decimal
    // number, as in "TA=37.5;".
    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    }
    bool at_end() {
        skip_blanks();
        return pos_ >= text_.size();
    }
    char next_letter() { return char(std::toupper(uint8_t(text_[pos_++]))); }
    bool peek_is(char c) {
        skip_blanks();
        return pos_ < text_.size() && std::toupper(uint8_t(text_[pos_])) == c;
    }
    void take() { ++pos_; }
    // Takes the character c when it comes next.
    bool take_if(char c) {
        if (!peek_is(c)) return false;
        take();
        return true;
    }
    // True when the number to come carries a sign (an M with a sign is relative).
    bool signed_next() {
        skip_blanks();
        return pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-');
    }

    // A number: signed decimal digits, or "=" and a variable name ended by
    // ";" or a decimal number. False when there is none.
    bool number(double& value) {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == '=') {
            ++pos_;
            if (pos_ < text_.size() && std::isalpha(uint8_t(text_[pos_]))) {
                size_t start = pos_;
                while (pos_ < text_.size() && (std::isalnum(uint8_t(text_[pos_])) || text_[pos_] == '_'))
                    ++pos_;
                std::string_view name = text_.substr(start, pos_ - start);
                if (pos_ < text_.size() && text_[pos_] == ';') ++pos_;
                auto it = vars_.find(name);
                // An unknown name is already consumed here, so its letters are not taken for
                // commands afterwards.
                if (it == vars_.end()) return false;
                value = it->second;
                return true;
            }
            return digits(value, true);
        }
        // Without "=" a fraction is not read: "U2.5" draws 2 units, then "." and "5" are each
        // passed over as unknown commands.
        return digits(value, false);
    }

private:
    bool digits(double& value, bool fraction) {
        size_t start = pos_;
        double sign = 1;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            if (text_[pos_] == '-') sign = -1;
            ++pos_;
        }
        double v = 0;
        bool any = false;
        while (pos_ < text_.size() && std::isdigit(uint8_t(text_[pos_]))) {
            v = v * 10 + (text_[pos_++] - '0');
            any = true;
        }
        if (fraction && pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            double f = 0.1;
            while (pos_ < text_.size() && std::isdigit(uint8_t(text_[pos_]))) {
                v += f * (text_[pos_++] - '0');
                f /= 10;
                any = true;
            }
        }
        if (!any) {
            // Gives back a lone sign, so a failed read consumes no digits or sign; an "=" before
            // it stays consumed.
            pos_ = start;
            return false;
        }
        value = sign * v;
        return true;
    }

    std::string_view text_;
    const DrawVariables& vars_;
    size_t pos_ = 0;
};

}  // namespace

DrawResult interpret_drawing_string(std::string_view text, const DrawState& start,
                                    const DrawVariables& vars) {
    DrawResult r;
    // An alias, so each change to s is already in the result that is returned.
    DrawState& s = r.end;
    s = start;
    Reader in(text, vars);
    bool blank = false;

    auto move_to = [&](double x, double y) {
        // The flag is cleared by the movement itself, so in "BC2U5" it survives the colour change
        // and applies to U.
        if (!blank) r.segments.push_back({s.x, s.y, x, y, s.colour});
        s.x = x;
        s.y = y;
        blank = false;
    };
    // A displacement in units: scaled, then turned counter-clockwise on the page (y downward).
    auto move_by = [&](double dx, double dy) {
        double f = s.scale / 4;
        dx *= f;
        dy *= f;
        double a = s.angle * PI / 180;
        double c = std::cos(a), sn = std::sin(a);
        // With y downward the signs differ from the textbook rotation. U8 at 90 degrees has dx = 0
        // and dy = -8, giving x - 8 and an unchanged y: up has become left.
        move_to(s.x + dx * c + dy * sn, s.y - dx * sn + dy * c);
    };

    while (!in.at_end()) {
        char cmd = in.next_letter();
        double n = 0;
        switch (cmd) {
            case 'U':
            case 'D':
            case 'L':
            case 'R':
                if (!in.number(n)) {
                    r.ok = false;
                    break;
                }
                if (cmd == 'U') move_by(0, -n);
                if (cmd == 'D') move_by(0, n);
                if (cmd == 'L') move_by(-n, 0);
                if (cmd == 'R') move_by(n, 0);
                break;
            case 'M': {
                // Must be asked before number() consumes the sign. Only x decides: a signed y
                // after a plain x stays absolute, and so does an x given as "=", even if its value
                // is negative.
                bool relative = in.signed_next();
                double x = 0, y = 0;
                if (!in.number(x) || !in.take_if(',') || !in.number(y)) {
                    r.ok = false;
                    break;
                }
                if (relative)
                    move_by(x, y);
                else
                    move_to(x, y);
                break;
            }
            case 'B':
                blank = true;
                break;
            case 'C':
                if (in.number(n))
                    s.colour = int(n);
                else
                    r.ok = false;
                break;
            case 'S':
                // A scale of zero or less is refused and the previous one stays in force.
                if (in.number(n) && n > 0)
                    s.scale = n;
                else
                    r.ok = false;
                break;
            case 'T':
                if (in.peek_is('A')) {
                    in.take();
                    if (in.number(n)) {
                        // Replaces the angle instead of adding to it; the break leaves the switch
                        // before ok is cleared below.
                        s.angle = n;
                        break;
                    }
                }
                r.ok = false;
                break;
            default:
                r.ok = false;
                break;  // not a command: passed over
        }
    }
    return r;
}

DrawResult draw_string(GraphicsPage& page, std::string_view text, DrawState& pen, const DrawVariables& vars) {
    DrawResult r = interpret_drawing_string(text, pen, vars);
    for (const DrawSegment& g : r.segments) {
        // Adding 0.5 and flooring sends halves upward on both sides of zero: 2.5 becomes 3 and
        // -1.5 becomes -1.
        PixelPoint a{int(std::floor(g.x1 + 0.5)), int(std::floor(g.y1 + 0.5))};
        PixelPoint b{int(std::floor(g.x2 + 0.5)), int(std::floor(g.y2 + 0.5))};
        page.line_pixels(a, b, g.colour);
    }
    // The pen keeps its unrounded position, so rounding errors do not add up from string to
    // string.
    pen = r.end;
    return r;
}

}  // namespace orbi
