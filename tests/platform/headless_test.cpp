// The key script of a headless run and its printed screens.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp866.h"
#include "support/temp_dir.h"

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

// Inputs that are no key script: a device without end, a folder, a file far
// beyond any script. Each ends at once in a message naming it.
TEST(KeyScript, DevicesFoldersAndHugeFilesAreRefused) {
    // A folder of its own: suites run side by side must not share the file.
    const test::TempDir folder;
    const std::string huge = (folder.path() / "huge-keys.txt").string();
    {
        std::ofstream out(huge, std::ios::binary);
        const std::string block(1 << 20, 'a');
        for (int mb = 0; mb < 17; ++mb) out << block;
    }
    const struct {
        std::string name, message;
    } cases[] = {
        {"/dev/zero", "larger than 16 MB"}, {folder.path().string(), "folder"}, {huge, "larger than 16 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_key_script(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const KeyScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

// A long script is taken key by key: the count of keys left follows the run.
TEST(KeyScript, KeysAreTakenFromTheTextAsAsked) {
    ScriptKeys keys(std::string(100000, 'a') + "<Enter><snap>b");
    EXPECT_EQ(keys.keys_left(), 100002u);
    for (int k = 0; k < 100000; ++k) ASSERT_EQ(keys.poll(0), "a");
    EXPECT_EQ(keys.poll(0), "\r");
    EXPECT_EQ(keys.poll(0), "b");  // the snap before it prints nothing while unattached
    EXPECT_EQ(keys.screens_printed(), 1);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_THROW(keys.poll(0), KeysExhausted);
    EXPECT_TRUE(keys.used_up());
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
    EXPECT_EQ(out.str(),
              "--- screen 1 ---" + screen + "--- screen 2 ---" + screen + "--- screen 3 ---" + screen);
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
