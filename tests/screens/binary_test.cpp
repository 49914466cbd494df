// The executable as scripts drive it: exit status, printed screens, messages.
#include <gtest/gtest.h>

#include <vector>

#include "commands/command_line.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

using orbi::test::run_binary;
using orbi::test::TempDir;
using Result = orbi::test::CommandOutcome;

namespace {

// Starts the program as a process of its own, with its key script and data in a temporary
// directory, and judges it by exit status, by what it printed and by the files it left. A run that
// its keys bring to the end gives 0, a script that runs out gives 3, and file or usage errors give
// 1. Screens and line ends are counted by a search that moves on one byte after each match, so
// overlapping matches count too: "aa" is found twice in "aaa".
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(Binary, HeadlessRunToTheEnd) {
    TempDir dir;
    // The data gets a directory of its own, apart from the script that drives the run.
    std::filesystem::create_directory(dir.path() / "data");
    dir.write("script",
              "nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>\n"
              "-010000<Enter>+523105<Enter>-0132400<Enter>n<Enter>jn\n"
              "<snap>e<Enter>\nj");
    Result r = run_binary(
        dir, {"--keys", (dir.path() / "script").string(), "--dir", (dir.path() / "data").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "--- screen "), 2);  // the snap, then the screen at the end
    // The closing text follows the header directly, so it has to be the whole first row of the
    // second screen.
    EXPECT_NE(r.out.find("--- screen 2 ---\nКонец работы\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Работа с:"), std::string::npos);
    EXPECT_TRUE(dir.exists("data/KONFIGP.DAT"));
    std::string data = dir.read("data/KONFIG.DAT");
    EXPECT_EQ(count_of(data, "\r\n"), 33);
    // The first two entries with their line ends: 6 + 2 bytes for the surname and 4 + 2 for the
    // first name make 14.
    EXPECT_EQ(data.substr(0, 14), "Ivanov\r\nIvan\r\n");
}

TEST(Binary, KeysUsedUpIsStatusThree) {
    TempDir dir;
    // With no keys at all, the program stops at its first question and still prints the screen it
    // had reached.
    dir.write("script", "");
    Result r = run_binary(dir, {"--keys", (dir.path() / "script").string(), "--dir", dir.path().string()});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(count_of(r.out, "--- screen "), 1);
    EXPECT_NE(r.out.find("Ваш выбор:"), std::string::npos);  // the first data entry
    // A printed screen is its header and 25 rows.
    EXPECT_EQ(count_of(r.out, "\n"), 26);
}

TEST(Binary, FileAndUsageErrorsAreStatusOne) {
    TempDir dir;
    dir.write("KONFIG.DAT", "only one line\r\n");
    // These keys would leave the program in the normal way, so status 1 comes from the short data
    // file and not from the script.
    dir.write("script", "e<Enter>j");
    Result r = run_binary(dir, {"--keys", (dir.path() / "script").string(), "--dir", dir.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("KONFIG.DAT: line 2"), std::string::npos) << r.err;
    // A run that fails on its data must not save over it: the file keeps its bytes, and the second
    // file, which a normal run creates, does not appear.
    EXPECT_EQ(dir.read("KONFIG.DAT"), "only one line\r\n");
    EXPECT_FALSE(dir.exists("KONFIGP.DAT"));

    // The first element names its type so that the compiler can deduce the type of the list; the
    // bare braces after it are converted to the same type. The last case passes a directory that
    // exists, so its refusal cannot come from a missing path.
    for (std::vector<std::string> args : {std::vector<std::string>{"--no-such-option"},
                                          {"--dir", (dir.path() / "missing").string()},
                                          {"--keys", (dir.path() / "missing-script").string()},
                                          {"--pictures", dir.path().string()}}) {
        SCOPED_TRACE(args[0]);
        Result u = run_binary(dir, args);
        EXPECT_EQ(u.status, 1);
        EXPECT_FALSE(u.err.empty());
    }
}

TEST(Binary, HelpAndVersion) {
    TempDir dir;
    // The version alone and the version among other options: the same line.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--dir", ".", "--version"}}) {
        // The number of arguments, 1 or 3, tells the two cases apart in a failure message.
        SCOPED_TRACE(args.size());
        Result v = run_binary(dir, args);
        EXPECT_EQ(v.status, 0);
        EXPECT_EQ(v.out, "orbimeter 2.1\n");
        EXPECT_TRUE(v.err.empty()) << v.err;
    }
    Result h = run_binary(dir, {"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("--keys"), std::string::npos);
    EXPECT_NE(h.out.find("houses"), std::string::npos);
    // Each command's own help goes to standard output with status 0, as the main help does.
    for (std::string command : {"chart", "houses", "print2pdf", "plot2svg"}) {
        SCOPED_TRACE(command);
        Result c = run_binary(dir, {command, "--help"});
        EXPECT_EQ(c.status, 0);
        // The first letter is left out of the search, so the word matches with a capital or a
        // small one.
        EXPECT_NE(c.out.find("sage: orbimeter " + command), std::string::npos) << c.out;
        EXPECT_TRUE(c.err.empty()) << c.err;
    }
}
