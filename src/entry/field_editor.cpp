// The field editor: one field of the current data set typed under an input
// mask that supplies separators, leading zeros and signs as the user types, and
// checked when it is accepted. Also the one-letter prompts "Выбор" and "ok?".
#include "entry/field_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/pager.h"
#include "state/colors.h"

namespace orbi {

namespace entry {

void draw_latitude_mark(Session& s, bool north) {
    s.con.locate(17, 31);
    if (north) {
        heading_colors(s);
        s.con.print("северная"_cp);
        normal_colors(s);
        s.con.print(" +/южная  "_cp);
    } else {
        normal_colors(s);
        s.con.print("северная +/"_cp);
        heading_colors(s);
        s.con.print("южная  "_cp);
    }
}

// The marks rewrite the hint's own words, "восточная -/западная", from the
// column after its "(", as the latitude marks do with theirs.
void draw_longitude_mark(Session& s, bool east) {
    s.con.locate(20, 30);
    if (east) {
        heading_colors(s);
        s.con.print("восточная"_cp);
        normal_colors(s);
        s.con.print(" -/западная"_cp);
    } else {
        normal_colors(s);
        s.con.print("восточная -/"_cp);
        heading_colors(s);
        s.con.print("западная"_cp);
    }
}

}  // namespace entry

using namespace entry;

void show_latitude_mark(Session& s) {
    const std::string& lat = s.st.data_text[s.st.data_set][F_LAT];
    draw_latitude_mark(s, !lat.empty() && lat[0] == '+');
}

void show_longitude_mark(Session& s) {
    const std::string& lon = s.st.data_text[s.st.data_set][F_LON];
    draw_longitude_mark(s, !lon.empty() && lon[0] == '-');
}

void show_neutral_marks(Session& s) {
    normal_colors(s);
    s.con.locate(17, 31);
    s.con.print("северная +/южная  "_cp);
    s.con.locate(20, 30);
    s.con.print("восточная -/западная"_cp);
}

namespace {

constexpr char ENTER = '\r', TAB = '\t', ESC = '\x1b', BACKSPACE = '\b';

// What the character rule of a field made of the key just appended.
enum class Rule { TAKEN, REFUSED, IGNORED };

struct KeyOutcome {
    Rule rule = Rule::TAKEN;
    bool mark = false;        // the hemisphere mark follows the sign now first
    bool show_table = false;  // the summer-time table was asked for
    bool clear_hint = false;  // the summer-time field holds "j" or "n"
};

bool is_digit(char k) { return k >= '0' && k <= '9'; }
bool digit_in(char k, char low, char high) { return k >= low && k <= high; }

// Drops the appended key: refused (with a beep) or ignored.
Rule drop(std::string& v, Rule why) {
    v.pop_back();
    return why;
}

// A sign typed after position 1 replaces the sign at position 1 and is not added.
void replace_sign(std::string& v, char sign) {
    v.pop_back();
    if (!v.empty()) v[0] = sign;
}

// Surname, first name and place: blank, "-", ".", the Latin letters and the
// Cyrillic letters of the code page (which hold the bytes the German letters
// get on a German keyboard); surname and place start with a capital.
Rule name_rule(std::string& v, int field) {
    const auto k = uint8_t(v.back());
    const bool latin = (k >= 65 && k <= 90) || (k >= 97 && k <= 122);
    if (!(k == 32 || k == 45 || k == 46 || latin || is_cyrillic_letter(k))) return drop(v, Rule::REFUSED);
    if (v.size() == 1 && (field == F_SURNAME || field == F_PLACE)) v[0] = char(upper_letter(k));
    return Rule::TAKEN;
}

// Date DD.MM.sYYYY: the points, the blank sign and the century 19 are supplied.
Rule date_rule(std::string& v) {
    const char k = v.back();
    const size_t p = v.size();
    const bool sign = k == '+' || k == '-' || k == ' ';
    if (!(is_digit(k) || k == '.' || sign)) return drop(v, Rule::REFUSED);
    if (sign && p <= 6) return drop(v, Rule::REFUSED);
    switch (p) {
        case 1:
            if (digit_in(k, '4', '9')) v = std::string("0") + k + ".";
            if (k == '.') v = "01.";
            return Rule::TAKEN;
        case 2:
            if (is_digit(k))
                v += ".";
            else
                v = std::string("0") + v[0] + ".";
            return Rule::TAKEN;
        case 3:
            v = text_head(v, 2) + ".";
            return Rule::TAKEN;
        case 4:
            if (digit_in(k, '2', '9')) v = text_head(v, 3) + "0" + k + ". 19";
            if (k == '.') v = text_head(v, 3) + "01. 19";
            return Rule::TAKEN;
        case 5:
            if (is_digit(k))
                v += ". 19";
            else
                v = text_head(v, 3) + "0" + v[3] + ". 19";
            return Rule::TAKEN;
        case 6:
            v = text_head(v, 5) + ". 19";
            return Rule::TAKEN;
        case 7:
            return sign ? Rule::TAKEN : drop(v, Rule::REFUSED);
        default:
            if (p > 11) return drop(v, Rule::REFUSED);
            if (sign) {
                v.pop_back();
                v[6] = k;
                return Rule::TAKEN;
            }
            if (k == '.') return drop(v, p <= 9 ? Rule::IGNORED : Rule::REFUSED);
            return Rule::TAKEN;
    }
}

// The hh:mm:ss part of the time and zone masks, starting after `o` characters
// (the zone's sign): the colons and leading zeros are supplied.
Rule clock_rule(std::string& v, size_t o) {
    const size_t p = v.size();
    const char k = v.back();
    switch (p - o) {
        case 1:
            if (digit_in(k, '3', '9')) v = text_head(v, o) + "0" + k + ":";
            if (k == ':') v = text_head(v, o) + "00:";
            return Rule::TAKEN;
        case 2:
            if (is_digit(k))
                v += ":";
            else
                v = text_head(v, o) + "0" + v[o] + ":";
            return Rule::TAKEN;
        case 3:
        case 6:
            v = text_head(v, p - 1) + ":" + (is_digit(k) ? std::string(1, k) : std::string());
            return Rule::TAKEN;
        case 4:
            if (digit_in(k, '6', '9')) v = text_head(v, o + 3) + "0" + k + ":";
            if (k == ':') v = text_head(v, o + 3) + "00:";
            return Rule::TAKEN;
        case 5:
            if (is_digit(k))
                v += ":";
            else
                v = text_head(v, o + 3) + "0" + v[o + 3] + ":";
            return Rule::TAKEN;
        case 7:
            if (digit_in(k, '6', '9')) v = text_head(v, o + 6) + "0" + k;
            if (k == ':') v = text_head(v, o + 6) + "0";
            return Rule::TAKEN;
        case 8:
            return k == ':' ? drop(v, Rule::IGNORED) : Rule::TAKEN;
        default:
            return drop(v, Rule::REFUSED);
    }
}

// Clock time hh:mm:ss: the colons and leading zeros are supplied.
Rule time_rule(std::string& v) {
    const size_t p = v.size();
    if (v.back() == '.') {
        if (p >= 7) return drop(v, Rule::IGNORED);
        v.back() = ':';
    }
    const char k = v.back();
    if (!(is_digit(k) || k == ':')) return drop(v, Rule::REFUSED);
    return clock_rule(v, 0);
}

// Zone ±hh:mm:ss: the sign (east, "-", unless typed), colons and leading zeros are supplied.
Rule zone_rule(std::string& v) {
    const size_t p = v.size();
    if (v.back() == '.') v.back() = ':';
    const char k = v.back();
    const bool sign = k == '+' || k == '-';
    if (!(is_digit(k) || k == ':' || sign)) return drop(v, Rule::REFUSED);
    if (sign && p >= 2) {
        replace_sign(v, k);
        if (p == 4 || p == 7) v += ":";
        return Rule::TAKEN;
    }
    if (p == 1) {
        if (k == ':') return drop(v, Rule::REFUSED);
        if (digit_in(k, '0', '2')) v = std::string("-") + k;
        if (digit_in(k, '3', '9')) v = std::string("-0") + k + ":";
        return Rule::TAKEN;
    }
    return clock_rule(v, 1);
}

// Latitude ±gg.mmss and longitude ±ggg.mmss: `degrees` digits before the
// point; a digit first gets the default sign (north "+", east "-").
Rule angle_rule(std::string& v, size_t degrees, char default_sign, KeyOutcome& out) {
    const size_t p = v.size();
    const char k = v.back();
    const bool sign = k == '+' || k == '-';
    if (!(is_digit(k) || k == '.' || sign)) return drop(v, Rule::REFUSED);
    out.mark = sign || p == 1;
    const size_t point = degrees + 2;  // position of the point
    if (sign && p >= 2) {
        replace_sign(v, k);
        if (p == point) v += ".";
        return Rule::TAKEN;
    }
    if (p == 1) {
        if (is_digit(k)) v = std::string(1, default_sign) + k;
        if (k == '.') v = std::string(1, default_sign) + std::string(degrees, '0') + ".";
        return Rule::TAKEN;
    }
    if (p < point) {
        // Degree digits; a point pads the degrees typed so far with leading zeros.
        if (k == '.') {
            v = text_head(v, 1) + std::string(point - p, '0') + text_mid(v, 2, p - 2) + ".";
            return Rule::TAKEN;
        }
        if (p == point - 1) v += ".";
        return Rule::TAKEN;
    }
    if (p == point) {
        // Reached only after Backspace: the point comes back, the key is lost.
        v = text_head(v, p - 1) + ".";
        return Rule::TAKEN;
    }
    if (p > point + 4) return drop(v, Rule::REFUSED);
    if (k == '.') return drop(v, Rule::IGNORED);
    // Minutes and seconds: the first digit of each at most 5, else a leading zero.
    const bool first_digit = (p - point) % 2 == 1;
    if (first_digit && digit_in(k, '6', '9')) v = text_head(v, p - 1) + "0" + k;
    return Rule::TAKEN;
}

Rule latitude_rule(std::string& v, KeyOutcome& out) {
    char& k = v.back();
    if (k == 'n' || k == 'N') k = '+';
    if (k == 's' || k == 'S') k = '-';
    return angle_rule(v, 2, '+', out);
}

Rule longitude_rule(std::string& v, KeyOutcome& out) {
    char& k = v.back();
    if (uint8_t(k) == 148 || uint8_t(k) == 153) k = '-';  // ö, Ö: östlich
    if (k == 'w' || k == 'W') k = '+';
    return angle_rule(v, 3, '-', out);
}

// Summer time: "j" or "n"; "s" asks for the summer-time table.
Rule summer_rule(std::string& v, KeyOutcome& out) {
    const char k = v.back();
    if (k == 'J' || k == 'Y' || k == 'y') v.back() = 'j';
    if (k == 'N') v.back() = 'n';
    if (v == "j" || v == "n") {
        out.clear_hint = true;
        return Rule::TAKEN;
    }
    v.clear();
    if (k == 's' || k == 'S') {
        out.show_table = true;
        return Rule::TAKEN;
    }
    return Rule::REFUSED;
}

KeyOutcome apply_rule(int field, std::string& v) {
    KeyOutcome out;
    switch (field) {
        case F_SURNAME:
        case F_FIRST_NAME:
        case F_PLACE:
            out.rule = name_rule(v, field);
            break;
        case F_DATE:
            out.rule = date_rule(v);
            break;
        case F_TIME:
            out.rule = time_rule(v);
            break;
        case F_SUMMER:
            out.rule = summer_rule(v, out);
            break;
        case F_ZONE:
            out.rule = zone_rule(v);
            break;
        case F_LAT:
            out.rule = latitude_rule(v, out);
            break;
        case F_LON:
            out.rule = longitude_rule(v, out);
            break;
        default:
            out.rule = uint8_t(v.back()) >= 32 ? Rule::TAKEN : drop(v, Rule::REFUSED);
            break;
    }
    return out;
}

// Appends the last (max_length - length) characters of the completion when
// fewer than `limit` are missing; false when the text is too short for that.
bool complete(std::string& v, int max_length, const std::string& completion, int limit) {
    const int missing = max_length - int(v.size());
    if (missing >= limit) return false;
    if (missing > 0) v += completion.substr(completion.size() - size_t(missing));
    return true;
}

// One field being edited: its place on the screen and its working text.
class FieldEditor {
public:
    FieldEditor(Session& s, int field, int max_length)
        : s_(s),
          text_(s.st.data_text[s.st.data_set][field]),
          field_(field),
          m_(max_length),
          r_(s.con.cursor_row()),
          c_(s.con.cursor_col()) {}

    void run() {
        heading_colors(s_);
        v_ = text_.find(std::string(2, '\0')) == std::string::npos ? text_ : std::string();
        started_ = false;
        for (;;) {
            begin();
            while (!edit_until_accepted()) {
            }
            if (check_accepted()) return;
            s_.con.beep();
        }
    }

private:
    // Blanks the field area and shows the summer-time key hint.
    void begin() {
        blank_field();
        heading_colors(s_);
        if (field_ == F_SUMMER) {
            s_.con.locate(25, 1, false);
            key_colors(s_);
            s_.con.print("s");
            normal_colors(s_);
            s_.con.print(" = Да - j, нет - n "_cp);
            heading_colors(s_);
        }
    }

    void blank_field() {
        normal_colors(s_);
        s_.con.locate(r_, c_);
        s_.con.spc(m_ + 1);
        heading_colors(s_);
    }

    void show_text() {
        heading_colors(s_);
        s_.con.locate(r_, c_);
        s_.con.print(v_);
        cursor_colors(s_);
        s_.con.print("_");
        heading_colors(s_);
        s_.con.locate(r_, c_ + int(v_.size()), false);
    }

    // Reads keys until the field is accepted; false when it should be read again.
    bool edit_until_accepted() {
        show_text();
        Key key = s_.con.input_chars(1);
        char k = key.size() == 1 ? key[0] : '\0';
        if (k == ',' || k == '/') k = '.';

        if (key.size() == 1 && (k == TAB || k == ENTER)) {
            if (field_ == F_NOTES) return true;
            if (field_ == F_SURNAME || field_ == F_FIRST_NAME || field_ == F_SUMMER || field_ == F_PLACE) {
                if (!v_.empty()) return true;
                // An empty name, place or summer-time field: the field rule refuses the key.
            } else if (field_ == F_TIME || field_ == F_ZONE) {
                if (complete(v_, m_, "00:00", 6)) return true;
                s_.con.beep();
                return false;
            } else {
                if (complete(v_, m_, "00000", 5)) return true;
                s_.con.beep();
                return false;
            }
        }
        if (k != BACKSPACE && started_ && int(v_.size()) >= m_) return true;  // the key is dropped
        if (key.size() == 1 && k == ESC) {
            started_ = false;
            blank_field();
            v_ = text_;
            return false;
        }
        if (key.size() == 1 && k == BACKSPACE && !v_.empty()) {
            started_ = true;
            normal_colors(s_);
            // Two cells, the last character and the "_", but never past the
            // field's own m + 1 cells into the hint beside it.
            const int from = c_ + int(v_.size());
            s_.con.locate(r_, from);
            s_.con.spc(std::min(2, c_ + m_ - from + 1));
            v_.pop_back();
            return false;
        }
        if (key.size() != 1) {
            // An extended key (arrows, Home, End) is in no field's list: it
            // beeps and leaves the text, also before the first typed key.
            s_.con.beep();
            return false;
        }
        if (!started_) {
            // The first typed key replaces the old text.
            started_ = true;
            v_.clear();
            blank_field();
        }
        v_.push_back(k);
        const KeyOutcome out = apply_rule(field_, v_);
        if (out.rule == Rule::REFUSED) s_.con.beep();
        if (out.rule != Rule::REFUSED) after_key(out);
        return false;
    }

    void after_key(const KeyOutcome& out) {
        if (out.clear_hint) clear_hint();
        if (out.show_table) show_summer_table();
        if (out.mark && !v_.empty()) {
            if (field_ == F_LAT) draw_latitude_mark(s_, v_[0] == '+');
            if (field_ == F_LON) draw_longitude_mark(s_, v_[0] == '-');
        }
    }

    void clear_hint() {
        s_.con.locate(25, 1, false);
        normal_colors(s_);
        s_.con.spc(30);
        heading_colors(s_);
    }

    // The summer-time table, shown over the whole screen; the form comes back as it was.
    void show_summer_table() {
        const ScreenImage saved = s_.con.save_screen();
        normal_colors(s_);
        s_.con.cls();
        show_text_file(s_.con, s_.dir, "SOMMER.TXT");
        s_.con.cls();
        s_.con.restore_screen(saved);
        heading_colors(s_);
    }

    // Stores the working text and checks it; false when it was refused (and shortened).
    bool check_accepted() {
        text_ = v_;
        heading_colors(s_);
        s_.con.locate(r_, c_);
        s_.con.print(v_);
        normal_colors(s_);
        s_.con.print(" ");
        s_.con.locate(r_, s_.con.cursor_col() - 1);
        const int ds = s_.st.data_set;
        switch (field_) {
            case F_DATE:
                return check_date(ds);
            case F_TIME:
                return check_time(ds);
            case F_SUMMER:
                clear_hint();
                return true;
            case F_ZONE:
                text_ = text_head(v_, 3) + "." + text_mid(v_, 5, 2) + text_tail(v_, 2);
                s_.st.set_zone[ds] = to_number(text_);
                return true;
            case F_LAT:
                s_.st.set_lat[ds] = to_number(v_);
                return true;
            case F_LON:
                s_.st.set_lon[ds] = to_number(v_);
                return true;
            default:
                return true;
        }
    }

    bool check_date(int ds) {
        // A year the form cannot hold (a sign and four digits) comes only from
        // a stored text: it is refused and typed again from its sign.
        if (!set_date_numbers(s_.st, ds, v_) || v_.size() < 7 ||
            std::string_view(" +-").find(v_[6]) == std::string_view::npos) {
            v_ = text_head(v_, 6);
            return false;
        }
        const double day = to_number(text_mid(v_, 1, 2));
        const double month = to_number(text_mid(v_, 4, 2));
        if (day < 1 || day > 31) {
            v_.clear();
            return false;
        }
        if (month < 1 || month > 12) {
            v_ = text_head(v_, 4);
            return false;
        }
        if (day > 29 && month == 2) {
            v_.clear();
            return false;
        }
        return true;
    }

    bool check_time(int ds) {
        if (to_number(text_mid(v_, 1, 2)) > 24) {
            v_ = text_head(v_, 1);
            return false;
        }
        if (to_number(text_mid(v_, 4, 2)) > 59) {
            v_ = text_head(v_, 3);
            return false;
        }
        if (to_number(text_tail(v_, 2)) > 59) {
            v_ = text_head(v_, 6);
            return false;
        }
        text_ = text_head(v_, 2) + "." + text_mid(v_, 4, 2) + text_tail(v_, 2);
        s_.st.set_time[ds] = to_number(text_);
        return true;
    }

    Session& s_;
    std::string& text_;  // the field text in data_text
    int field_, m_;
    int r_, c_;      // entry position
    std::string v_;  // working text
    bool started_ = false;
};

// Lower case for the Latin letters; everything else as it is.
char lower(char k) { return k >= 'A' && k <= 'Z' ? char(k + 32) : k; }

// The answer letter at (22, col) in key colours: the default and the "_"
// mark, one key, lower-cased and echoed, until it is one of `allowed`; Enter
// gives the default. Leaves key colours.
char letter_loop(Session& s, int col, char default_letter, std::string_view allowed) {
    key_colors(s);
    for (;;) {
        s.con.locate(22, col);
        s.con.print(std::string(1, default_letter));
        cursor_colors(s);
        s.con.print("_");
        key_colors(s);
        s.con.locate(22, col);
        const Key key = s.con.input_chars(1);
        if (key == "\r") {
            s.con.print(std::string(1, default_letter));
            return default_letter;
        }
        if (key.size() != 1 || uint8_t(key[0]) < 32) continue;
        const char k = lower(key[0]);
        s.con.print(std::string(1, k));
        if (allowed.find(k) != std::string_view::npos) return k;
    }
}

}  // namespace

bool set_date_numbers(ChartState& st, int ds, const std::string& date) {
    // Each number is checked before it is made a 16-bit integer.
    auto part = [&](int from, int length, double low, double high, bool& inside) {
        const double v = to_number(text_mid(date, from, length));
        inside = v >= low && v <= high;
        return int16_t(std::clamp(std::isfinite(v) ? v : 0.0, low, high));
    };
    bool day_ok = true, month_ok = true, year_ok = true;
    st.set_day[ds] = part(1, 2, -99, 99, day_ok);
    st.set_month[ds] = part(4, 2, -99, 99, month_ok);
    st.set_year[ds] = part(7, 5, -MAX_YEAR, MAX_YEAR, year_ok);
    return year_ok;
}

void edit_field(Session& s, FormState&, int field, int max_length) {
    if (field < F_SURNAME || field > F_NOTES) return;  // only fields 0-9 are ever edited
    FieldEditor editor(s, field, max_length);
    editor.run();
}

char ask_choice(Session& s, std::string_view prompt, std::string_view highlighted, std::string_view tail,
                char default_letter, std::string_view allowed) {
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.print(prompt);
    if (!highlighted.empty()) {
        key_colors(s);
        s.con.print(highlighted);
        normal_colors(s);
        s.con.print(tail);
    }
    while (s.con.cursor_col() <= 78 && s.con.cursor_row() == 22) s.con.print(" ");
    const int col = int(prompt.size() + highlighted.size() + tail.size()) + 6;
    return letter_loop(s, col, default_letter, allowed);
}

char ask_ok(Session& s) {
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.print("ok? (j/n)");
    s.con.spc(66);
    const char answer = letter_loop(s, 16, 'j', "jn");
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.spc(75);
    return answer;
}

}  // namespace orbi
