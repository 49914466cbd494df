// The data directory against what a user's machine holds in place of a plain
// file: devices, pipes, links, protected files, stray names, a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

namespace fs = std::filesystem;

// Sets the data directory and its fixed-length record files against entries made on the real file
// system, with a fresh temporary directory for each test of the fixture. A test places its file,
// link or pipe through root, calls the code through dir or a RecordFile built on a DataDir, and
// looks at the result through root or the file system again. root has to be declared before dir,
// whose initialiser takes its path. err is passed to successive calls, so a message has to be
// checked before the next call can replace it.
class UserFilesTest : public ::testing::Test {
protected:
    test::TempDir root;
    DataDir dir{root.path()};
    std::string err;
};

TEST_F(UserFilesTest, DevicesAndPipesAreRefusedAtOnce) {
    // Reading /dev/zero never comes to an end, and here it stands behind a link, so the check has
    // to look at what the link leads to, not at the link.
    fs::create_symlink("/dev/zero", root / "KONFIG.DAT");
    ASSERT_EQ(::mkfifo((root / "KONFIGP.DAT").c_str(), 0644), 0);  // no writer: opening it would block
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    for (const char* name : {"KONFIG.DAT", "KONFIGP.DAT"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dir.read_file(name, bytes, err));
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        RecordFile rec(dir, name, 142);
        EXPECT_FALSE(rec.open(err));
        EXPECT_FALSE(dir.append_file(name, "x", err));
    }
    // The bound covers both names and all three ways in: a refusal that first waited or read a
    // great deal would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(UserFilesTest, FilesBeyondTheCapAreRefused) {
    {
        // One byte past the cap, so a limit that is off by one shows. The inner block frees this
        // string before the file is read.
        std::string big(MAX_FILE_BYTES + 1, 'x');
        root.write("SOMMER.TXT", big);
    }
    std::string bytes;
    EXPECT_FALSE(dir.read_file("SOMMER.TXT", bytes, err));
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
    EXPECT_TRUE(bytes.empty());
}

TEST_F(UserFilesTest, SavesGoThroughALinkToTheFileItNames) {
    fs::create_directory(root / "real");
    root.write("real/KONFIG.DAT", "old\r\n");
    // A relative link target is resolved from the directory of the link, not from the working
    // directory of the process, so it means real/KONFIG.DAT below root.
    fs::create_symlink("real/KONFIG.DAT", root / "KONFIG.DAT");
    ASSERT_TRUE(dir.write_file("KONFIG.DAT", "new\r\n", err)) << err;
    // Renaming a new file over the link's own name would leave a plain file here and the old bytes
    // in the target; this check and the next one rule that out.
    EXPECT_TRUE(fs::is_symlink(root / "KONFIG.DAT"));
    EXPECT_EQ(root.read("real/KONFIG.DAT"), "new\r\n");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root / "real")) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary left beside the target
}

TEST_F(UserFilesTest, AFileWithoutWritePermissionIsNotWritten) {
    root.write("KONFIG.DAT", "old\r\n");
    // Replacing a file by renaming another over it needs write permission on the directory only,
    // so the file's own mode has to be respected separately.
    ASSERT_EQ(::chmod((root / "KONFIG.DAT").c_str(), 0444), 0);
    EXPECT_FALSE(dir.write_file("KONFIG.DAT", "new\r\n", err));
    EXPECT_NE(err.find("KONFIG.DAT"), std::string::npos) << err;
    EXPECT_EQ(root.read("KONFIG.DAT"), "old\r\n");
    EXPECT_FALSE(dir.append_file("KONFIG.DAT", "more", err));

    // A register is read, and every write to it fails.
    RecordFile rec(dir, "KONFIG.DAT", 5);
    ASSERT_TRUE(rec.open(err)) << err;
    EXPECT_TRUE(rec.read_only());
    EXPECT_EQ(rec.get(1), "old\r\n");
    EXPECT_FALSE(rec.put(2, "xxxxx", err));
    // The file is exactly one record of 5 bytes, so completing the last record may succeed with
    // nothing to write. The expectation holds if either call fails; put is reached only when
    // complete_last returned true.
    EXPECT_FALSE(rec.complete_last("     ", err) && rec.put(1, "xxxxx", err));
    EXPECT_EQ(root.read("KONFIG.DAT"), "old\r\n");
}

TEST_F(UserFilesTest, NamesThatLeaveTheDataDirectoryAreRefused) {
    root.write("KONFIG.DAT", "x");
    std::string bytes;
    // A backslash is an ordinary character in a Linux file name, yet it is refused along with the
    // separators, the parent directory and the empty name.
    for (const char* name : {"../KONFIG.DAT", "sub/KONFIG.DAT", "..", "", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataDir::valid_name(name));
        EXPECT_FALSE(dir.read_file(name, bytes, err));
        EXPECT_NE(err.find("refused file name"), std::string::npos) << err;
        EXPECT_FALSE(dir.write_file(name, "x", err));
        EXPECT_FALSE(dir.append_file(name, "x", err));
        EXPECT_FALSE(dir.exists(name));
        // The source name is valid and the file exists, so only the new name can be the cause of
        // the refusal.
        EXPECT_FALSE(dir.rename_file("KONFIG.DAT", name, err));
        RecordFile rec(dir, name, 10);
        EXPECT_FALSE(rec.open(err));
    }
    EXPECT_TRUE(DataDir::valid_name("NAVO3.HP"));
    EXPECT_EQ(root.read("KONFIG.DAT"), "x");
}

// A file-size limit refuses a write: the program goes on, the file keeps its
// bytes and no temporary file is left.
TEST_F(UserFilesTest, AFileSizeLimitIsAFailedWriteNotTheEnd) {
    root.write("PERSON.TXT", std::string(142, 'a'));
    // The limit and the signal setting belong to a whole process, so a child takes them and the
    // test process keeps its own.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A child inherits signal settings, and the fixture has already built a DataDir in this
        // process. The reset has to come before the child's own DataDir, or it would undo what
        // that one sets.
        std::signal(SIGXFSZ, SIG_DFL);  // as a fresh program starts
        DataDir child(root.path());     // takes SIGXFSZ itself
        rlimit limit{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string e;
        RecordFile rec(child, "PERSON.TXT", 142);
        // Record 2 would run from byte 142 to 284, across the limit of 200. The system can still
        // accept the first 58 bytes, so a failed put also has to leave none of them behind.
        bool ok = rec.open(e) && !rec.put(2, std::string(142, 'N'), e);
        ok = ok && !child.write_file("KONFIGP.DAT", std::string(300, '1'), e);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(root.read("PERSON.TXT"), std::string(142, 'a'));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root.path())) ++entries;
    EXPECT_EQ(entries, 1);  // no KONFIGP.DAT, no KONFIGP.DAT.tmpXXXXXX
}

TEST(KeyScriptMessage, CutsAtACharacterBoundary) {
    try {
        parse_key_script("<Фамилия-ключ>");
        FAIL();
    } catch (const KeyScriptError& e) {
        const std::string what = e.what();
        const size_t open = what.find("\"<");
        const size_t close = what.find('"', open + 1);
        // Both quotes are left out of the cut. The bracket takes one byte and each Cyrillic letter
        // two, so five letters give 1 + 5 * 2 = 11, and a cut after an even number of bytes would
        // split a letter.
        const std::string shown = what.substr(open + 1, close - open - 1);
        EXPECT_EQ(shown, "<Фамил") << what;  // 11 bytes: "и" would not fit whole
    }
}

}  // namespace
}  // namespace orbi
