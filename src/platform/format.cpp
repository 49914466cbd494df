// Provisional number formatting; the full template rules replace it.
#include "platform/format.h"

#include <cstdio>
#include <cstdlib>

namespace orbi {

std::string to_text(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16g", value);
    std::string s = buf;
    if (value >= 0) s = " " + s;
    return s;
}
std::string to_text_single(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", double(value));
    std::string s = buf;
    if (value >= 0) s = " " + s;
    return s;
}
std::string number_text(double value) { return to_text(value) + " "; }
std::string number_text_single(float value) { return to_text_single(value) + " "; }
std::string two_digits(double value) {
    std::string t = to_text(value + 100);
    return t.substr(t.size() - 2);
}
std::string format_using(std::string_view tmpl, std::span<const double>) { return std::string(tmpl); }
std::string format_using(std::string_view tmpl, double value) {
    return format_using(tmpl, std::span<const double>(&value, 1));
}
double to_number(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ') t.push_back(c);
    return std::atof(t.c_str());
}
std::string complete_text(std::string_view typed, std::string_view fallback) {
    std::string out(typed);
    if (typed.size() < fallback.size()) out += fallback.substr(typed.size());
    return out;
}
std::string rounded_text(float value) { return to_text_single(value); }

}  // namespace orbi
