// The key script of a headless run and the printed screens.
#include "platform/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/quoted_text.h"

namespace orbi {
namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// "" stands for <snap>.
const NamedKey NAMED_KEYS[] = {
    {"enter", pad_key(PadKey::ENTER)},
    {"tab", pad_key(PadKey::TAB)},
    {"esc", pad_key(PadKey::ESC)},
    {"bs", pad_key(PadKey::BACKSPACE)},
    {"up", pad_key(PadKey::UP)},
    {"down", pad_key(PadKey::DOWN)},
    {"left", pad_key(PadKey::LEFT)},
    {"right", pad_key(PadKey::RIGHT)},
    {"home", pad_key(PadKey::HOME)},
    {"end", pad_key(PadKey::END)},
    {"pgup", pad_key(PadKey::PAGE_UP)},
    {"pgdn", pad_key(PadKey::PAGE_DOWN)},
    {"c-home", pad_key(PadKey::CTRL_HOME)},
    {"c-end", pad_key(PadKey::CTRL_END)},
    {"lt", "<"},
    {"snap", ""},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

// The next item of a script from `pos` (line ends passed over), into `key`;
// an empty key is a <snap>. False at the end of the script. Throws
// KeyScriptError at a fault; `line` counts the lines passed.
bool next_item(std::string_view script, size_t& pos, int& line, Key& key) {
    while (pos < script.size()) {
        char c = script[pos];
        if (c == '\n' || c == '\r') {
            line += c == '\n';
            ++pos;
            continue;
        }
        if (c == '<') {
            size_t close = script.find('>', pos + 1);
            std::string name = close == std::string_view::npos || close - pos > 16
                                   ? std::string()
                                   : lower(script.substr(pos + 1, close - pos - 1));
            auto it = std::find_if(std::begin(NAMED_KEYS), std::end(NAMED_KEYS),
                                   [&](const NamedKey& k) { return name == k.name; });
            if (close == std::string_view::npos || it == std::end(NAMED_KEYS)) {
                // Twelve bytes of the script, cut where a character ends.
                size_t length = std::min<size_t>(12, script.size() - pos);
                while (length < script.size() - pos && (uint8_t(script[pos + length]) & 0xC0) == 0x80)
                    --length;
                std::string shown(script.substr(pos, length));
                throw KeyScriptError("key script line " + std::to_string(line) + ": unknown key name at \"" +
                                     escaped_text(shown) + "\" (write <lt> for a \"<\")");
            }
            key = it->key;
            pos = close + 1;
            return true;
        }
        size_t start = pos;
        char32_t code = next_code_point(script, pos);
        int byte = code == 0xFFFD ? -1 : unicode_to_cp866(code);
        if (byte < 0) {
            throw KeyScriptError("key script line " + std::to_string(line) + ": no key for \"" +
                                 escaped_text(script.substr(start, pos - start)) + "\"");
        }
        key = Key(1, char(byte));
        return true;
    }
    return false;
}

}  // namespace

std::string read_key_script(std::string_view name) {
    const std::string shown = name == "-" ? std::string("(standard input)") : escaped_text(name);
    int fd = 0;
    if (name != "-") {
        fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw KeyScriptError("cannot read key script " + shown + ": " + std::strerror(errno));
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            throw KeyScriptError("cannot read key script " + shown + ": it is a folder");
        }
    }
    // Read piece by piece up to the cap, so that a device or a runaway file
    // ends in a message, not in all the memory.
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            if (fd != 0) ::close(fd);
            throw KeyScriptError("cannot read key script " + shown + ": " + std::strerror(err));
        }
        if (n == 0) break;
        if (text.size() + size_t(n) > MAX_KEY_SCRIPT_BYTES) {
            if (fd != 0) ::close(fd);
            throw KeyScriptError("key script " + shown + " is larger than " +
                                 std::to_string(MAX_KEY_SCRIPT_BYTES >> 20) +
                                 " MB; no key script is that long");
        }
        text.append(buf, size_t(n));
    }
    if (fd != 0) ::close(fd);
    return text;
}

void print_screen(const Console& con, std::ostream& out, int number) {
    out << "--- screen " << number << " ---\n";
    for (int row = 1; row <= ROWS; ++row) out << con.row_text(row) << '\n';
    out.flush();
}

std::vector<Key> parse_key_script(std::string_view script) {
    std::vector<Key> keys;
    size_t pos = 0;
    int line = 1;
    Key key;
    while (next_item(script, pos, line, key))
        if (!key.empty()) keys.push_back(std::move(key));
    return keys;
}

ScriptKeys::ScriptKeys(std::string_view script) : script_(script) {
    // Every fault is found before the run; the keys are then taken one by one
    // as the program asks, so that a long script needs no more than its text.
    size_t pos = 0;
    int line = 1;
    Key key;
    while (next_item(script_, pos, line, key))
        if (!key.empty()) ++keys_total_;
}

void ScriptKeys::attach(const Console& con, std::ostream& out) {
    con_ = &con;
    out_ = &out;
}

void ScriptKeys::snap() {
    ++screens_;
    if (hook_ && out_) {
        hook_(*out_, screens_);
    } else if (con_ && out_) {
        print_screen(*con_, *out_, screens_);
    }
}

Key ScriptKeys::poll(int) {
    Key key;
    for (;;) {
        if (!next_item(script_, pos_, line_, key)) {
            // The last screen is printed here, while the page the program waits
            // on is still up: once the run unwinds that page is gone.
            if (!used_up_) snap();
            used_up_ = true;
            throw KeysExhausted{};
        }
        if (!key.empty()) break;
        snap();
    }
    ++keys_taken_;
    return key;
}

size_t ScriptKeys::keys_left() const { return keys_total_ - keys_taken_; }

}  // namespace orbi
