#pragma once
// Common ground of the field editor and form tests: a scripted keyboard, a
// screen sink that counts beeps, and a session over a fresh chart state with
// the reference colours 15, 1, 0, 7, 10, 31 in configuration entries 30-35.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "entry/form_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "state/chart_state.h"
#include "state/session.h"

namespace orbi::entry_test {

class KeyScript : public KeySource {
public:
    Key poll(int) override {
        if (keys.empty()) throw KeysExhausted{};
        Key k = keys.front();
        keys.pop_front();
        return k;
    }
    bool headless() const override { return true; }
    std::deque<Key> keys;
};

class BeepCounter : public ScreenSink {
public:
    void show(const Console&) override {}
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Reference colours: normal 15 on 1, fields 0 on 7, emphasis 10, cursor mark 31 (15 blinking).
constexpr int NORMAL_FG = 15, NORMAL_BG = 1, FIELD_FG = 0, FIELD_BG = 7, EMPHASIS_FG = 10;

class EntryTest : public ::testing::Test {
protected:
    EntryTest() : root_(make_root()), dir(root_), con(keys, &sink), s{st, con, dir} {
        const char* colours[] = {"15", "1", "0", "7", "10", "31"};
        for (int i = 0; i < 6; ++i) st.config[size_t(30 + i)] = colours[i];
        st.data_set = 0;
    }
    ~EntryTest() override { std::filesystem::remove_all(root_); }

    // Keys given as UTF-8 text, each character one key (CP866 byte); Enter is "\r".
    void type(std::string_view utf8) {
        for (char c : to_cp866(utf8)) keys.keys.push_back(Key(1, c));
    }
    void key(const Key& k) { keys.keys.push_back(k); }

    // Runs a dialog until it returns or the script runs out; true when it returned.
    template <class F>
    bool run(F&& dialog) {
        try {
            dialog();
            return true;
        } catch (const KeysExhausted&) {
            return false;
        }
    }

    std::string& text(int field, int set = 0) { return st.data_text[set][field]; }
    // Screen text as UTF-8, nothing trimmed.
    std::string at(int row, int col, int length) const { return con.text_at(row, col, length); }
    // A row from column 2 to 79 (inside the frame), trailing blanks removed.
    std::string inside(int row) const {
        std::string t = to_cp866(con.text_at(row, 2, 78));
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return to_utf8(t);
    }
    void expect_colours(int row, int col, int fg, int bg) const {
        EXPECT_EQ(con.cell(row, col).fg, fg) << "row " << row << " col " << col;
        EXPECT_EQ(con.cell(row, col).bg, bg) << "row " << row << " col " << col;
    }

    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(root_ / name, std::ios::binary);
        out << bytes;
    }

    static std::filesystem::path make_root() {
        static int serial = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("orbi_entry_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }

    std::filesystem::path root_;
    DataDir dir;
    KeyScript keys;
    BeepCounter sink;
    Console con;
    ChartState st;
    Session s;
    FormState form;
};

}  // namespace orbi::entry_test
