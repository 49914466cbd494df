/*
 * Builds JSON text by appending to one string as values arrive, with no tree in between. A stack
 * holds one flag for each open object or array, telling whether it has an element yet, and a
 * separate flag marks that a key was just written; together they decide what separator the next
 * item needs. A negative indent gives the one-line form, in which keys and numbers place their
 * comma themselves. The caller writes a member's key before its value and matches every begin with
 * its end.
 */
#include "platform/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace orbi {

namespace {

// True when the bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = uint8_t(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // Narrowing the second byte is enough to shut out the bad forms: after 0xE0 it starts at
        // 0xA0, so the overlong E0 80 80 fails, and after 0xED it ends at 0x9F, so the surrogate
        // ED A0 80 fails.
        uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + size_t(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = uint8_t(s[i + size_t(k)]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += size_t(more) + 1;
    }
    return true;
}

// The bytes that stand for themselves in a JSON text: ASCII without the
// control characters, the quote and the backslash.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[size_t(b)] = b != '"' && b != '\\';
    return plain;
}();

bool plain_ascii(std::string_view s) {
    bool plain = true;
    for (const char c : s) plain &= PLAIN_BYTES[uint8_t(c)];
    return plain;
}

}  // namespace

void JsonWriter::element() {
    if (filled_.empty()) return;
    if (filled_.back()) out_ += ',';
    if (indent_ >= 0) out_ += '\n';
    filled_.back() = true;
    // The stack's size is the depth: two open containers at an indent of 2 give 4 blanks.
    if (indent_ >= 0) out_.append(filled_.size() * size_t(indent_), ' ');
}

// A value after its key needs no separator, so only the flag is cleared. Were it left set, the
// next item would lose its comma.
void JsonWriter::before_value() {
    if (after_key_)
        after_key_ = false;
    else
        element();
}

void JsonWriter::open(char bracket) {
    before_value();
    out_ += bracket;
    filled_.push_back(false);
}

// Needs an open container. Its flag is popped first, so that the bracket lines up with the
// parent's depth; an empty container closes at once, as {} or [].
void JsonWriter::close(char bracket) {
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled && indent_ >= 0) {
        out_ += '\n';
        out_.append(filled_.size() * size_t(indent_), ' ');
    }
    out_ += bracket;
}

void JsonWriter::begin_object() { open('{'); }
void JsonWriter::begin_array() { open('['); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::end_array() { close(']'); }

// The one-line counterpart of before_value: it updates the same flags but puts the comma at `p`
// and returns its length, 0 or 1, so that the caller can size its write beforehand.
size_t JsonWriter::comma(char* p) {
    if (after_key_) {
        after_key_ = false;
        return 0;
    }
    if (filled_.empty()) return 0;
    const bool more = filled_.back();
    filled_.back() = true;
    if (more) *p = ',';
    return more ? 1 : 0;
}

void JsonWriter::key(std::string_view name) {
    // The usual key of the one-line form written in place at the end of the
    // text: comma, quoted name, colon.
    if (indent_ < 0 && plain_ascii(name)) {
        char separator[1];
        const size_t c = comma(separator);
        const size_t at = out_.size();
        // The 3 is two quotes and the colon: a second member named ab takes 1 + 2 + 3 = 6 bytes.
        out_.resize(at + c + name.size() + 3);
        char* p = out_.data() + at;
        if (c) *p++ = ',';
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '"';
        *p = ':';
        after_key_ = true;
        return;
    }
    element();
    quoted(name);
    if (indent_ < 0)
        out_ += ':';
    else
        out_.append(": ", 2);
    after_key_ = true;
}

void JsonWriter::number(double value) {
    char separator[1];
    size_t n = 0;
    if (indent_ < 0)
        n = comma(separator);
    else
        before_value();
    // Written in place at the end of the text: room for the longest form
    // (sign, 17 digits, point, exponent), then cut to what was written.
    constexpr size_t ROOM = 32;
    // Taken only after before_value, which may itself lengthen the text.
    const size_t at = out_.size();
    out_.resize(at + n + ROOM);
    char* p = out_.data() + at;
    if (n) *p++ = ',';
    // JSON has no form for NaN or the infinities, so they become null.
    if (!std::isfinite(value)) {
        std::memcpy(p, "null", 4);
        out_.resize(at + n + 4);
        return;
    }
    // nlohmann's own shortest form, so that every digit is the one dump() writes.
    const char* end = nlohmann::detail::to_chars(p, p + ROOM, value);
    out_.resize(size_t(end - out_.data()));
}

void JsonWriter::integer(long long value) {
    // The longest value, -9223372036854775808, has 20 characters, 21 with the comma, so it fits.
    std::array<char, 24> buffer;
    size_t n = 0;
    if (indent_ < 0)
        n = comma(buffer.data());
    else
        before_value();
    const char* end = std::to_chars(buffer.data() + n, buffer.data() + buffer.size(), value).ptr;
    out_.append(buffer.data(), size_t(end - buffer.data()));
}

void JsonWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void JsonWriter::null() {
    before_value();
    out_ += "null";
}

void JsonWriter::text(std::string_view value) {
    before_value();
    quoted(value);
}

void JsonWriter::quoted(std::string_view s) {
    if (plain_ascii(s)) {
        out_ += '"';
        out_ += s;
        out_ += '"';
        return;
    }
    if (!valid_utf8(s)) {
        // The replace handler puts U+FFFD for ill-formed bytes, where the default one would throw.
        // dump() adds the quotes itself.
        out_ += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out_ += '"';
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = uint8_t(s[i]);
        // Bytes from 0x80 up stay in the run, since the text is known to be valid UTF-8 here.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out_.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\r':
                out_ += "\\r";
                break;
            default: {
                static constexpr char HEX[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
                out_.append(escape, sizeof escape);
            }
        }
    }
    // The bytes after the last escape, or the whole text if nothing was escaped.
    out_.append(s.data() + run, s.size() - run);
    out_ += '"';
}

}  // namespace orbi
