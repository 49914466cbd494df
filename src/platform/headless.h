#pragma once
// The headless front end: keys from a key script, screens printed as text.
//
// Use in a headless run:
//     ScriptKeys keys(read_key_script(name));      // name of a file, or "-" for stdin
//     Console con(keys);                           // no screen sink
//     keys.attach(con, std::cout);                 // <snap> prints con to std::cout
//     try { run(...); } catch (const KeysExhausted&) { return 3; }  // last screen printed
//     keys.snap();                                 // the final screen after a normal end
//
// Script syntax: every UTF-8 character is its key (Cyrillic letters as their
// CP866 bytes, ü ä ö Ä Ö Ü ß as their CP437 bytes); line ends are ignored;
// <Enter> <Tab> <Esc> <BS> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>
// <C-Home> <C-End> are those keys, <lt> is "<", and <snap> prints the screen
// at the moment the program next asks for a key.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace orbi {

// A key script that cannot be used: unreadable file, unknown <name>, a
// character without a byte. The message says what and where.
struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// No key script comes near this; a larger one (a device, a runaway file) is refused.
constexpr size_t MAX_KEY_SCRIPT_BYTES = size_t(16) << 20;

// The text of a key script: the file `name`, or standard input for "-".
// Throws KeyScriptError naming the file when it cannot be read, is a folder,
// or is larger than MAX_KEY_SCRIPT_BYTES.
std::string read_key_script(std::string_view name);

// Writes "--- screen N ---" and the 25 rows of the console, each as UTF-8
// with its trailing blanks removed.
void print_screen(const Console& con, std::ostream& out, int number);

class ScriptKeys : public KeySource {
public:
    // Checks the whole script at once (throws KeyScriptError on a fault); the
    // keys are read from its text as they are asked for.
    explicit ScriptKeys(std::string_view script);

    // The console and stream the <snap> items print; until attached a snap prints nothing.
    void attach(const Console& con, std::ostream& out);
    // Replaces what a snap prints (a graphics page prints its own text grid
    // and picture line); the hook gets the stream and the screen number.
    using SnapHook = std::function<void(std::ostream& out, int number)>;
    void set_snap_hook(SnapHook hook) { hook_ = std::move(hook); }

    // Prints the current screen as the next numbered screen.
    void snap();
    int screens_printed() const { return screens_; }

    // The next key at once; when the script is used up it prints the
    // current screen once more and throws KeysExhausted.
    Key poll(int wait_ms) override;
    bool used_up() const { return used_up_; }
    bool headless() const override { return true; }
    size_t keys_left() const;

private:
    std::string script_;
    size_t pos_ = 0;  // where the next item begins
    int line_ = 1;
    size_t keys_total_ = 0, keys_taken_ = 0;
    const Console* con_ = nullptr;
    std::ostream* out_ = nullptr;
    SnapHook hook_;
    int screens_ = 0;
    bool used_up_ = false;
};

// The keys of a script, snaps left out (for tests and checks).
std::vector<Key> parse_key_script(std::string_view script);

}  // namespace orbi
