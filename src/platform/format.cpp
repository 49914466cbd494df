// Numbers as the screen and the printer write them, and texts read as numbers.
//
// Every number is first turned into its decimal digits (16 significant digits
// for 64-bit values, 7 for 32-bit ones), and all rounding to a template's
// decimals is done on those digits, half away from zero. So 10.30595, held as
// 10.3059499999..., prints as 10.3060 through "##.####", as the user reads it.
#include "platform/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orbi {
namespace {

constexpr int DOUBLE_DIGITS = 16;
constexpr int SINGLE_DIGITS = 7;

// |value| as significant digits (no trailing zeros, at least "0") and the
// decimal exponent of the first digit: |value| = d.ddd x 10^exponent.
struct Digits {
    // At most 17 digits, held without the heap (a number is written often).
    struct Text {
        char buf[24];
        size_t n = 0;
        size_t size() const { return n; }
        char back() const { return buf[n - 1]; }
        void pop_back() { --n; }
        void push_back(char c) { buf[n++] = c; }
        char operator[](size_t i) const { return buf[i]; }
        std::string substr(size_t pos, size_t len = std::string_view::npos) const {
            return std::string(std::string_view(buf, n).substr(pos, len));
        }
        bool operator==(std::string_view text) const { return std::string_view(buf, n) == text; }
    };
    Text digits;
    int exponent = 0;
    bool zero() const { return digits == "0"; }
};

Digits decimal_digits(double value, int significant) {
    // "d.ddde+XX", as printf's "%.*e" writes it.
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1)
            .ptr;
    Digits d;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.digits.size() < sizeof d.digits.buf) d.digits.push_back(*p);
    if (p < end) {
        const char* q = p + 1;
        if (q < end && *q == '+') ++q;
        std::from_chars(q, end, d.exponent);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits == "0") d.exponent = 0;
    return d;
}

std::string non_finite_text(double value) {
    if (std::isnan(value)) return " NaN";
    return value < 0 ? "-Inf" : " Inf";
}

// The shortest print form of |value| with the given number of significant
// digits: fixed notation from .0001 up to the largest whole number of that
// many digits, exponent notation ("1.5E+07", "1E-05") outside.
std::string magnitude_text(double value, int significant) {
    Digits d = decimal_digits(value, significant);
    if (d.zero()) return "0";
    const int n = int(d.digits.size());
    const int e = d.exponent;
    if (e >= significant || e < -4) {
        std::string out = d.digits.substr(0, 1);
        if (n > 1) out += "." + d.digits.substr(1);
        // "E", the sign and at least two digits.
        out += e < 0 ? "E-" : "E+";
        if (std::abs(e) < 10) out += '0';
        char exp[8];
        out.append(exp, std::to_chars(exp, exp + sizeof exp, std::abs(e)).ptr);
        return out;
    }
    if (e < 0) return "." + std::string(size_t(-e - 1), '0') + d.digits.substr(0);
    if (n <= e + 1) return d.digits.substr(0) + std::string(size_t(e + 1 - n), '0');
    return d.digits.substr(0, size_t(e + 1)) + "." + d.digits.substr(size_t(e + 1));
}

std::string print_form(double value, int significant) {
    if (!std::isfinite(value)) return non_finite_text(value);
    std::string mag = magnitude_text(value, significant);
    bool negative = value < 0 && mag != "0";
    return (negative ? "-" : " ") + mag;
}

// |value| in fixed notation rounded half away from zero to `decimals`
// decimals: the whole part without leading zeros ("" below 1) and exactly
// `decimals` fraction digits.
struct Fixed {
    std::string whole;
    std::string fraction;
    bool zero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

Fixed fixed_digits(double value, int decimals) {
    Digits d = decimal_digits(value, DOUBLE_DIGITS);
    // Digit i of d.digits has the place value 10^(exponent - i). Lay them out
    // as a whole part and a fraction of decimals + 1 digits, then round.
    std::string whole, fraction;
    const int e = d.exponent;
    if (!d.zero()) {
        for (int place = std::max(e, 0); place >= 0; --place) {
            int i = e - place;
            whole.push_back(i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] : '0');
        }
    }
    for (int place = -1; place >= -(decimals + 1); --place) {
        int i = e - place;
        fraction.push_back(!d.zero() && i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] : '0');
    }
    bool round_up = fraction.back() >= '5';
    fraction.pop_back();
    if (round_up) {
        std::string all = whole + fraction;
        int i = int(all.size()) - 1;
        while (i >= 0 && all[size_t(i)] == '9') all[size_t(i--)] = '0';
        if (i >= 0)
            ++all[size_t(i)];
        else
            all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "" : whole.substr(first);
    return {whole, fraction};
}

// One number field of a template: an optional leading "+", digit positions,
// and a decimal point with the digit positions after it.
struct Field {
    bool plus = false;
    int whole_positions = 0;
    bool point = false;
    int decimals = 0;
};

std::string format_field(const Field& f, double value) {
    if (!std::isfinite(value)) return "%" + non_finite_text(value);
    Fixed fx = fixed_digits(value, f.decimals);
    const bool negative = value < 0 && !fx.zero();
    const std::string sign = f.plus ? (negative ? "-" : "+") : (negative ? "-" : "");
    // Without "+" the minus sign takes one digit position.
    const int free = f.whole_positions - (!f.plus && negative ? 1 : 0);
    std::string whole = fx.whole;
    if (whole.empty() && (free >= 1 || !f.point)) whole = "0";
    std::string tail = f.point ? "." + fx.fraction : "";
    if (int(whole.size()) > free) {
        if (whole.empty()) whole = "0";
        return "%" + sign + whole + tail;
    }
    std::string body = sign + whole;
    const size_t width = size_t(f.whole_positions + (f.plus ? 1 : 0));
    return std::string(width - body.size(), ' ') + body + tail;
}

// A decimal number as strtod reads it: an optional sign, digits with at most
// one point, an optional exponent; 0 for one beyond the 64-bit range.
double decimal_value(std::string_view num) {
    std::string_view digits = num;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    double v = 0;
    // Out of range: strtod's own answer, a value too small to hold as the
    // nearest it can, too large as infinity.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), v).ec == std::errc::result_out_of_range)
        v = std::strtod(std::string(num).c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

bool is_hash(std::string_view t, size_t i) { return i < t.size() && t[i] == '#'; }

// Reads the field that starts at t[i], if one does; advances i past it.
bool parse_field(std::string_view t, size_t& i, Field& f) {
    size_t j = i;
    f = Field{};
    if (t[j] == '+' && (is_hash(t, j + 1) || (j + 2 < t.size() && t[j + 1] == '.' && is_hash(t, j + 2)))) {
        f.plus = true;
        ++j;
    }
    if (!(is_hash(t, j) || (t[j] == '.' && is_hash(t, j + 1)))) return false;
    while (is_hash(t, j)) {
        ++f.whole_positions;
        ++j;
    }
    if (j < t.size() && t[j] == '.') {
        f.point = true;
        ++j;
        while (is_hash(t, j)) {
            ++f.decimals;
            ++j;
        }
    }
    i = j;
    return true;
}

}  // namespace

std::string to_text(double value) { return print_form(value, DOUBLE_DIGITS); }
std::string to_text_single(float value) { return print_form(double(value), SINGLE_DIGITS); }
std::string number_text(double value) { return to_text(value) + " "; }
std::string number_text_single(float value) { return to_text_single(value) + " "; }

std::string two_digits(double value) {
    std::string t = to_text(value + 100);
    return t.substr(t.size() - 2);
}

std::string format_using(std::string_view tmpl, std::span<const double> values) {
    std::string out;
    size_t next = 0;
    bool any_field = false;
    for (;;) {
        for (size_t i = 0; i < tmpl.size();) {
            char c = tmpl[i];
            Field f;
            if (c == '_') {
                out.push_back(i + 1 < tmpl.size() ? tmpl[i + 1] : '_');
                i += 2;
            } else if (parse_field(tmpl, i, f)) {
                any_field = true;
                if (next >= values.size()) return out;
                out += format_field(f, values[next++]);
            } else {
                out.push_back(c);
                ++i;
            }
        }
        // The template starts again for the values left over.
        if (!any_field || next >= values.size()) return out;
    }
}

std::string format_using(std::string_view tmpl, double value) {
    return format_using(tmpl, std::span<const double>(&value, 1));
}

std::string format_fitting(std::string_view tmpl, double value) {
    std::string t(tmpl);
    const size_t first = t.find('#');
    std::string out = format_using(t, value);
    // A 64-bit value has at most 309 whole digits; a non-finite one never fits.
    for (int extra = 0; first != std::string::npos && std::isfinite(value) && extra < 310 &&
                        out.find('%') != std::string::npos;
         ++extra) {
        t.insert(first, 1, '#');
        out = format_using(t, value);
    }
    return out;
}

double to_number(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ') t.push_back(c);
    size_t i = 0;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num.push_back(t[i++]);
    size_t digits = 0;
    while (i < t.size() && std::isdigit(uint8_t(t[i]))) num.push_back(t[i++]), ++digits;
    if (i < t.size() && t[i] == '.') {
        num.push_back(t[i++]);
        while (i < t.size() && std::isdigit(uint8_t(t[i]))) num.push_back(t[i++]), ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it ("1E5", "2.5D-3").
    if (i < t.size() && std::strchr("EeDd", t[i]) != nullptr) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp.push_back(t[j++]);
        if (j < t.size() && std::isdigit(uint8_t(t[j]))) {
            while (j < t.size() && std::isdigit(uint8_t(t[j]))) exp.push_back(t[j++]);
            num += exp;
        }
    }
    return decimal_value(num);
}

std::string complete_text(std::string_view typed, std::string_view fallback) {
    std::string out(typed);
    if (typed.size() < fallback.size()) out += fallback.substr(typed.size());
    return out;
}

std::string rounded_text(float value) {
    // Rounding to four decimals in 32-bit floats, step by step.
    const float scaled = value * 10000.0f + 0.5f;
    const float whole = std::floor(scaled);
    const float y = whole / 10000.0f;
    std::string t = to_text_single(y);
    if (y >= 0) t.erase(0, 1);
    return t;
}

std::string text_head(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string text_mid(std::string_view text, size_t from, size_t n) {
    return from >= 1 && from - 1 < text.size() ? std::string(text.substr(from - 1, n)) : std::string();
}

std::string text_tail(std::string_view text, size_t n) {
    return std::string(text.size() > n ? text.substr(text.size() - n) : text);
}

std::string text_without_middle(std::string_view text, size_t n) {
    constexpr size_t MARK = 3;
    if (text.size() <= n) return std::string(text);
    if (n <= MARK) return std::string(text.substr(0, n));
    const size_t head = (n - MARK) / 2, tail = n - MARK - head;
    return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - tail));
}

}  // namespace orbi
