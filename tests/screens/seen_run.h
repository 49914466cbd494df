#pragma once
// A whole program run in process with a screen sink that keeps what the user
// was shown: every row of every screen drawn while the program waited, and
// the words in which a Cyrillic letter stands among Latin ones.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/headless.h"
#include "run_fixture.h"
#include "shell/program.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace orbi::test {

class SeenScreens : public ScreenSink {
public:
    void show(const Console& con) override {
        for (int row = 1; row <= ROWS; ++row) {
            rows.push_back(con.row_text(row));
            check_words(con.row_bytes(row));
        }
        cursor_visible.push_back(con.cursor_visible());
    }
    void beep() override { ++beeps; }

    // True when some screen showed `utf8` somewhere.
    bool saw(const std::string& utf8) const {
        for (const std::string& r : rows)
            if (r.find(utf8) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> rows;
    std::vector<bool> cursor_visible;
    std::set<std::string> mixed_words;  // UTF-8
    int beeps = 0;

private:
    // A word of two Latin letters or more that also holds a Cyrillic one: a
    // German word whose CP437 letter the screen shows as Cyrillic.
    void check_words(const std::string& bytes) {
        std::string word;
        int latin = 0, cyrillic = 0;
        auto end_word = [&] {
            if (latin >= 2 && cyrillic > 0) mixed_words.insert(to_utf8(word));
            word.clear();
            latin = cyrillic = 0;
        };
        for (char c : bytes) {
            const auto b = uint8_t(c);
            const bool is_latin = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
            if (is_latin || is_cyrillic_letter(b)) {
                word.push_back(c);
                (is_latin ? latin : cyrillic)++;
            } else {
                end_word();
            }
        }
        end_word();
    }
};

// A whole run whose screens are kept as the user saw them.
struct SeenRun : ProgramRun {
    SeenScreens seen;
    SeenRun() { sink = &seen; }
};

}  // namespace orbi::test
