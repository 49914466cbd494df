#include "platform/quoted_text.h"

#include <cstdint>
#include <cstdio>

namespace orbi {

namespace {

void append_escape(std::string& out, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", value & 0xFF);
    out += text;
}

// The length of the valid UTF-8 character at the start of t (0 when there is none).
size_t utf8_length(std::string_view t) {
    const auto b0 = uint8_t(t[0]);
    size_t n = 0;
    char32_t u = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2, u = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        n = 3, u = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        n = 4, u = b0 & 0x07;
    else
        return 0;
    if (t.size() < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = uint8_t(t[k]);
        if ((b & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
    if ((n == 3 && u < 0x800) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)) || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return n;
}

// The text with every character that would act on a terminal as an escape;
// `quoting`: a backslash and a double quote escaped as well.
std::string escaped(std::string_view t, bool quoting) {
    std::string out;
    out.reserve(t.size());
    size_t p = 0;
    while (p < t.size()) {
        const auto b = uint8_t(t[p]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                append_escape(out, b);
            else if (quoting && (b == '\\' || b == '"'))
                out += '\\', out += char(b);
            else
                out += char(b);
            ++p;
            continue;
        }
        const size_t n = utf8_length(t.substr(p));
        if (n == 0) {
            append_escape(out, b);
            ++p;
        } else if (n == 2 && b == 0xC2 && uint8_t(t[p + 1]) < 0xA0) {
            append_escape(out, uint8_t(t[p + 1]));  // U+0080-U+009F, a C1 control
            p += 2;
        } else {
            out.append(t.substr(p, n));
            p += n;
        }
    }
    return out;
}

}  // namespace

std::string quoted_data(std::string_view t) { return "\"" + escaped(t, true) + "\""; }

std::string escaped_text(std::string_view t) { return escaped(t, false); }

}  // namespace orbi
