// The key script of a headless run and the printed screens.
#include "platform/headless.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/cp866.h"
#include "platform/keys.h"

namespace orbi {
namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// "" stands for <snap>.
const NamedKey NAMED_KEYS[] = {
    {"enter", pad_key(PadKey::ENTER)},   {"tab", pad_key(PadKey::TAB)},
    {"esc", pad_key(PadKey::ESC)},       {"bs", pad_key(PadKey::BACKSPACE)},
    {"up", pad_key(PadKey::UP)},         {"down", pad_key(PadKey::DOWN)},
    {"left", pad_key(PadKey::LEFT)},     {"right", pad_key(PadKey::RIGHT)},
    {"home", pad_key(PadKey::HOME)},     {"end", pad_key(PadKey::END)},
    {"pgup", pad_key(PadKey::PAGE_UP)},  {"pgdn", pad_key(PadKey::PAGE_DOWN)},
    {"c-home", pad_key(PadKey::CTRL_HOME)}, {"c-end", pad_key(PadKey::CTRL_END)},
    {"lt", "<"},                         {"snap", ""},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

// The items of a script; an empty key is a <snap>.
std::vector<Key> parse_items(std::string_view script) {
    std::vector<Key> items;
    int line = 1;
    size_t pos = 0;
    while (pos < script.size()) {
        char c = script[pos];
        if (c == '\n' || c == '\r') {
            line += c == '\n';
            ++pos;
            continue;
        }
        if (c == '<') {
            size_t close = script.find('>', pos + 1);
            std::string name = close == std::string_view::npos
                                   ? std::string()
                                   : lower(script.substr(pos + 1, close - pos - 1));
            auto it = std::find_if(std::begin(NAMED_KEYS), std::end(NAMED_KEYS),
                                   [&](const NamedKey& k) { return name == k.name; });
            if (close == std::string_view::npos || it == std::end(NAMED_KEYS)) {
                // Twelve bytes of the script, cut where a character ends.
                size_t length = std::min<size_t>(12, script.size() - pos);
                while (length < script.size() - pos && (uint8_t(script[pos + length]) & 0xC0) == 0x80) --length;
                std::string shown(script.substr(pos, length));
                throw KeyScriptError("key script line " + std::to_string(line) + ": unknown key name at \"" +
                                     shown + "\" (write <lt> for a \"<\")");
            }
            items.push_back(it->key);
            pos = close + 1;
            continue;
        }
        size_t start = pos;
        char32_t code = next_code_point(script, pos);
        int byte = code == 0xFFFD ? -1 : unicode_to_cp866(code);
        if (byte < 0) {
            throw KeyScriptError("key script line " + std::to_string(line) + ": no key for \"" +
                                 std::string(script.substr(start, pos - start)) + "\"");
        }
        items.push_back(Key(1, char(byte)));
    }
    return items;
}

}  // namespace

std::string read_key_script(std::string_view name) {
    std::ostringstream text;
    if (name == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in{std::string(name), std::ios::binary};
    if (!in) throw KeyScriptError("cannot read key script " + std::string(name));
    text << in.rdbuf();
    if (in.bad()) throw KeyScriptError("cannot read key script " + std::string(name));
    return text.str();
}

void print_screen(const Console& con, std::ostream& out, int number) {
    out << "--- screen " << number << " ---\n";
    for (int row = 1; row <= ROWS; ++row) out << con.row_text(row) << '\n';
    out.flush();
}

std::vector<Key> parse_key_script(std::string_view script) {
    std::vector<Key> keys;
    for (Key& k : parse_items(script))
        if (!k.empty()) keys.push_back(std::move(k));
    return keys;
}

ScriptKeys::ScriptKeys(std::string_view script) {
    for (Key& k : parse_items(script)) items_.push_back(Item{std::move(k)});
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
    while (next_ < items_.size() && items_[next_].key.empty()) {
        ++next_;
        snap();
    }
    if (next_ >= items_.size()) {
        // The last screen is printed here, while the page the program waits
        // on is still up: once the run unwinds that page is gone.
        if (!used_up_) snap();
        used_up_ = true;
        throw KeysExhausted{};
    }
    return items_[next_++].key;
}

size_t ScriptKeys::keys_left() const {
    return size_t(std::count_if(items_.begin() + long(next_), items_.end(),
                                [](const Item& i) { return !i.key.empty(); }));
}

}  // namespace orbi
