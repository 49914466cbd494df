#pragma once
// A session for a dialog under test: a fresh data directory, a key queue, a
// console that counts beeps, and a chart state with the name tables and the
// reference configuration. TestSession can be built anywhere (one per case of
// a table); SessionTest is the same as a test fixture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "entry/form_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "state/chart_state.h"
#include "state/session.h"
#include "support/keys.h"
#include "support/reference.h"
#include "support/temp_dir.h"

namespace orbi::test {

struct TestSession {
    TestSession() { load_reference_state(st); }
    explicit TestSession(std::string_view script) : TestSession() { keys.push_script(script); }

    // Keys given as UTF-8 text, each character one key (CP866 byte); Enter is "\r".
    void type(std::string_view utf8) { keys.push_bytes(to_cp866(utf8)); }
    void type(std::initializer_list<Key> ks) { keys.push(ks); }
    // Every byte of a CP866 text as one key, then Enter when asked.
    void type_text(const std::string& cp866, bool enter = true) {
        keys.push_bytes(cp866);
        if (enter) keys.push("\r");
    }
    void key(const Key& k) { keys.push(k); }

    // The texts of data set `set`.
    std::string& text(int field, int set = 0) { return st.data_text[set][field]; }
    // Screen text as UTF-8, nothing trimmed.
    std::string at(int row, int col, int length) const { return con.text_at(row, col, length); }
    // A whole row as UTF-8, trailing blanks removed.
    std::string row(int r) const { return con.row_text(r); }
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

    TempDir root;
    DataDir dir{root.path()};
    KeyQueue keys;
    BeepCounter sink;
    Console con{keys, &sink};
    ChartState st;
    Session s{st, con, dir};
    FormState form;  // the working state of the entry form, for its dialogs
};

class SessionTest : public ::testing::Test, public TestSession {};

}  // namespace orbi::test
