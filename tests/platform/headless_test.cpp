// The key script of a headless run and its printed screens.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cp866.h"

namespace orbi {
namespace {

TEST(KeyScript, CharactersAndNamedKeys) {
    const struct {
        const char* script;
        std::vector<Key> want;
    } cases[] = {
        {"ab", {"a", "b"}},
        {"a\nb\r\n", {"a", "b"}},
        {"<Enter><Tab><Esc><BS>", {"\r", "\t", "\x1b", "\b"}},
        {"<Up><Down><Left><Right>", {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
        {"<Home><End><PgUp><PgDn>", {KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN}},
        {"<C-Home><C-End>", {KEY_CTRL_HOME, KEY_CTRL_END}},
        {"<lt>x>", {"<", "x", ">"}},
        {"<enter>", {"\r"}},
        {"жЖ", {"\xa6", "\x86"}},
        {"üäöÄÖÜß", {"\x81", "\x84", "\x94", "\x8e", "\x99", "\x9a", "\xe1"}},
        {"a<snap>b", {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(parse_key_script(c.script), c.want);
    }
}

TEST(KeyScript, FaultsAreReportedWithTheLine) {
    for (const char* bad : {"ab\n<Foo>", "<Enter", "x<", "\xe2\x82\xac"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse_key_script(bad), KeyScriptError);
    }
    try {
        parse_key_script("a\nb\n<Entr>");
    } catch (const KeyScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(read_key_script("/nonexistent/keys.txt"), KeyScriptError);
}

TEST(KeyScript, SnapPrintsTheScreenWhenTheNextKeyIsAsked) {
    ScriptKeys keys("x<snap><snap>");
    Console con(keys);
    std::ostringstream out;
    keys.attach(con, out);
    con.locate(2, 3);
    con.print("Фамилия:   "_cp);
    EXPECT_EQ(con.wait_key(), "x");
    EXPECT_EQ(out.str(), "");
    con.locate(25, 1);
    con.print("end");
    EXPECT_THROW(con.wait_key(), KeysExhausted);  // printing the final screen as it runs out
    EXPECT_THROW(con.wait_key(), KeysExhausted);  // and only once
    std::string screen = "\n\n  Фамилия:\n" + std::string(22, '\n') + "end\n";
    EXPECT_EQ(out.str(), "--- screen 1 ---" + screen + "--- screen 2 ---" + screen + "--- screen 3 ---" + screen);
    EXPECT_EQ(keys.screens_printed(), 3);
}

TEST(KeyScript, SnapHookReplacesTheScreen) {
    ScriptKeys keys("<snap>a");
    Console con(keys);
    std::ostringstream out;
    keys.attach(con, out);
    keys.set_snap_hook([](std::ostream& o, int n) { o << "page " << n << "\n"; });
    EXPECT_EQ(con.inkey(), "a");
    EXPECT_EQ(out.str(), "page 1\n");
}

}  // namespace
}  // namespace orbi
