// The data directory's files: whole-file writes, records at their offsets,
// item reading, and the full-disk seam.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "support/temp_dir.h"

namespace orbi {
namespace {

namespace fs = std::filesystem;

// Checks the file layer of a data directory against a real directory on disk. Each test opens a
// DataDir on the fixture's temporary directory, or on a path below it that is never created, calls
// one group of operations, and then looks at the result through the TempDir helper or plain system
// calls, not only through the code under test. RecordFile is built on a DataDir and shares its
// simulated full disk, so whole-file and record writes are tested together there. Umask, file size
// limit and signal handler belong to the whole process and must be put back before the next test.
// The TextReader tests need no directory.
class FilesTest : public ::testing::Test {
protected:
    test::TempDir root;
};

TEST_F(FilesTest, WriteFileReplacesWholeAndLeavesNoTemporary) {
    DataDir dir(root.path());
    std::string err;
    ASSERT_TRUE(dir.write_file("KONFIG.DAT", "old\r\n", err)) << err;
    ASSERT_TRUE(dir.write_file("KONFIG.DAT", "new\r\n", err)) << err;
    EXPECT_EQ(root.read("KONFIG.DAT"), "new\r\n");
    // Both saves must leave a single entry: a temporary file left by either one would make the
    // count 2.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root.path())) ++entries;
    EXPECT_EQ(entries, 1);
    std::string back;
    ASSERT_TRUE(dir.read_file("KONFIG.DAT", back, err));
    EXPECT_EQ(back, "new\r\n");
}

// A new file is made as any program makes one, 0666 less the umask; a file
// replaced keeps its own mode, whatever the umask. Under every way of saving.
TEST_F(FilesTest, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    struct Case {
        mode_t umask;
        int old_mode;  // -1: no file yet
        mode_t want;
    };
    // A new file gets 0666 with the umask bits removed: under 022 that is 0644. The rows with an
    // old file use modes a new file would not get, for example 0640 under 077, where a new one
    // would be 0600.
    const Case cases[] = {{077, -1, 0600},   {022, -1, 0644},   {002, -1, 0664},
                          {077, 0640, 0640}, {022, 0600, 0600}, {0, 0604, 0604}};
    DataDir dir(root.path());
    // The umask can only be read by setting it, so this call changes it to 0 until the loop puts
    // the old value back.
    const mode_t old_umask = ::umask(0);
    int n = 0;
    for (const Case& c : cases) {
        for (const char* how : {"write_file", "write_output", "create_new"}) {
            if (c.old_mode >= 0 && std::string(how) == "create_new") continue;
            // The counter gives every run an unused name, so a row with old_mode -1 really starts
            // without a file.
            const std::string name = "FILE" + std::to_string(n++) + ".DAT";
            SCOPED_TRACE(std::string(how) + " umask " + std::to_string(c.umask) + " old " +
                         std::to_string(c.old_mode));
            if (c.old_mode >= 0) {
                root.write(name, "old");
                // chmod is not subject to the umask, so the old file has exactly the mode of the
                // row.
                ASSERT_EQ(::chmod((root / name).c_str(), mode_t(c.old_mode)), 0);
            }
            ::umask(c.umask);
            std::string err;
            bool taken = false;
            const bool ok = std::string(how) == "write_file"     ? dir.write_file(name, "new", err)
                            : std::string(how) == "write_output" ? dir.write_output(name, "new", err)
                                                                 : dir.create_new(name, "new", taken, err);
            ::umask(old_umask);
            // Checked only after the umask is restored: a failing ASSERT leaves the test at once
            // and would otherwise pass the changed umask on to later tests.
            ASSERT_TRUE(ok) << err;
            struct stat st {};
            ASSERT_EQ(::stat((root / name).c_str(), &st), 0);
            // The mask drops the file type bits of st_mode and keeps the permission bits.
            EXPECT_EQ(st.st_mode & 07777, c.want);
            EXPECT_EQ(root.read(name), "new");
        }
    }
}

// An output named by a pipe, or by a link to one (as /dev/stdout is), is
// written into: the pipe stays and its reader gets the bytes.
TEST_F(FilesTest, WriteOutputWritesIntoAPipeInsteadOfReplacingIt) {
    ASSERT_EQ(::mkfifo((root / "PIPE").c_str(), 0600), 0);
    fs::create_symlink(root / "PIPE", root / "LINK");
    DataDir dir(root.path());
    for (const char* name : {"PIPE", "LINK"}) {
        SCOPED_TRACE(name);
        // The reader is opened before the write, because a pipe without a reader makes the opening
        // for writing wait or fail. O_NONBLOCK lets this open return although there is no writer
        // yet. While the reader stays open, the bytes wait in the pipe until they are read below.
        const int reader = ::open((root / "PIPE").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        std::string err;
        EXPECT_TRUE(dir.write_output(name, "plot", err)) << err;
        char got[16] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 4);
        EXPECT_EQ(std::string(got), "plot");
        ::close(reader);
        // lstat does not follow links, so LINK is examined itself: a link replaced by a regular
        // file would show here.
        struct stat st {};
        ASSERT_EQ(::lstat((root / "PIPE").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(::lstat((root / "LINK").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

TEST_F(FilesTest, FullDiskFailsEveryWriteAndKeepsTheOldFile) {
    DataDir dir(root.path());
    std::string err;
    ASSERT_TRUE(dir.write_file("KONFIGP.DAT", "1\r\n", err));
    // The switch also reaches the RecordFile made from this DataDir below: it can still be opened,
    // but its put fails.
    dir.simulate_full_disk(true);
    EXPECT_FALSE(dir.write_file("KONFIGP.DAT", "2\r\n", err));
    EXPECT_NE(err.find("KONFIGP.DAT"), std::string::npos) << err;
    EXPECT_EQ(root.read("KONFIGP.DAT"), "1\r\n");
    // Emptied so that the name found next comes from this call and not from the message before.
    err.clear();
    EXPECT_FALSE(dir.append_file("LPT1.PRN", "x", err));
    EXPECT_NE(err.find("LPT1.PRN"), std::string::npos);

    RecordFile rec(dir, "ORT.TXT", 51);
    ASSERT_TRUE(rec.open(err));
    err.clear();
    EXPECT_FALSE(rec.put(1, "Berlin", err));
    EXPECT_NE(err.find("ORT.TXT"), std::string::npos);
    EXPECT_EQ(rec.byte_length(), 0);
}

TEST_F(FilesTest, ErrorsNameTheFile) {
    DataDir dir(root / "missing");
    std::string bytes, err;
    EXPECT_FALSE(dir.read_file("KONFIGP.DAT", bytes, err));
    EXPECT_NE(err.find("missing/KONFIGP.DAT"), std::string::npos) << err;
    err.clear();
    EXPECT_FALSE(dir.write_file("KONFIG.DAT", "x", err));
    EXPECT_NE(err.find("KONFIG.DAT"), std::string::npos) << err;
    RecordFile rec(dir, "PERSON.TXT", 142);
    err.clear();
    EXPECT_FALSE(rec.open(err));
    EXPECT_NE(err.find("PERSON.TXT"), std::string::npos) << err;
}

// A name from outside (a command's argument, a crafted directory) stands in
// the message with its control characters as escapes: reading, writing and
// refusing it print nothing that acts on the terminal.
TEST_F(FilesTest, ErrorsShowControlCharactersOfANameAsEscapes) {
    // The last two bytes, C2 9B, are the UTF-8 form of the control character U+009B. The message
    // must show it as the single escape \x9b, for the code point and not for each byte.
    const std::string crafted = "a\x1b]0;title\x07\x1b[2J\xc2\x9b";
    DataDir dir(root / crafted);
    std::string bytes, read_err, write_err, name_err;
    EXPECT_FALSE(dir.read_file("KONFIGP.DAT", bytes, read_err));
    EXPECT_FALSE(dir.write_output("x.svg", "x", write_err));
    EXPECT_FALSE(dir.check_name("../b\x1b[2J", name_err));
    for (const std::string& err : {read_err, write_err, name_err}) {
        EXPECT_NE(err.find("a\\x1b]0;title\\x07\\x1b[2J\\x9b"), std::string::npos) << err;
        for (size_t i = 0; i < err.size(); ++i) {
            // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
            // count as below 0x20.
            const auto b = static_cast<unsigned char>(err[i]);
            EXPECT_FALSE(b < 0x20 || b == 0x7f) << err;
            // C2 followed by a byte below A0 is a control character from U+0080 to U+009F in
            // UTF-8.
            EXPECT_FALSE(b == 0xc2 && i + 1 < err.size() && static_cast<unsigned char>(err[i + 1]) < 0xa0)
                << err;
        }
    }
    EXPECT_NE(name_err.find("\"../b\\x1b[2J\""), std::string::npos) << name_err;
}

TEST_F(FilesTest, AppendAddsRawBytes) {
    DataDir dir(root.path());
    std::string err;
    ASSERT_TRUE(dir.append_file("LPT1.PRN", "\x1b@", err));
    // The explicit length is needed because a string built from the literal alone would end at the
    // zero byte.
    ASSERT_TRUE(dir.append_file("LPT1.PRN", std::string("a\0b", 3), err));
    EXPECT_EQ(root.read("LPT1.PRN"), std::string("\x1b@a\0b", 5));
}

TEST_F(FilesTest, RecordsLieAtTheirOffsetsAndReadZerosPastTheEnd) {
    DataDir dir(root.path());
    std::string err;
    RecordFile rec(dir, "APLST.TXT", 9);
    ASSERT_TRUE(rec.open(err)) << err;
    EXPECT_EQ(rec.get(1), std::string(9, '\0'));
    ASSERT_TRUE(rec.put(3, "abc", err)) << err;
    // Record n starts at byte (n - 1) * 9, so writing record 3 into the empty file makes it 27
    // bytes long. Records 1 and 2 come into being as zeros, and "abc" is filled up with zeros.
    EXPECT_EQ(rec.byte_length(), 27);
    ASSERT_TRUE(rec.put(1, "0123456789ABC", err));  // cut to the record length
    EXPECT_EQ(rec.get(1), "012345678");
    EXPECT_EQ(rec.get(2), std::string(9, '\0'));
    EXPECT_EQ(rec.get(3), std::string("abc") + std::string(6, '\0'));
    EXPECT_EQ(rec.get(7), std::string(9, '\0'));
    // Records count from 1: reading record 0 gives zeros, writing it is an error.
    EXPECT_EQ(rec.get(0), std::string(9, '\0'));
    EXPECT_FALSE(rec.put(0, "x", err));
    rec.close();
    EXPECT_EQ(root.read("APLST.TXT"),
              std::string("012345678") + std::string(9, '\0') + "abc" + std::string(6, '\0'));
    // Several records in one write; the bytes of a record cut short are left out.
    ASSERT_TRUE(rec.open(err)) << err;
    // Twenty bytes are two whole records of 9 and a rest of 2. Records 2 and 3 are written; had
    // "dd" been written too, record 4 would not read as zeros below.
    ASSERT_TRUE(rec.put_records(2,
                                "bbbbbbbbbccccccccc"
                                "dd",
                                err))
        << err;
    EXPECT_EQ(rec.get_records(1, 4), std::string("012345678bbbbbbbbbccccccccc") + std::string(9, '\0'));
    EXPECT_FALSE(rec.put_records(0, "aaaaaaaaa", err));
}

// A disk that fills up in the middle of a record: the file size limit of the
// process lets the first bytes through and refuses the rest.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write that passes the limit
        // return an error the code under test can handle.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, so that no write can meet it once the old signal handler is back.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

TEST_F(FilesTest, RecordWriteThatStopsHalfWayIsTakenBack) {
    struct Case {
        const char* what;
        std::string before;  // the file as it stands
        long long record;    // the record written, 142 bytes
        rlim_t limit;        // bytes the disk takes in all
        int records = 1;     // more than one: written in one go
    };
    // Record 3 starts at 284, so a limit of 334 lets 50 bytes through. In the second row record 2
    // covers bytes 142 to 283 of a 200-byte file: the write overwrites the 58 "b" and adds 50
    // bytes before it stops at 250, so cutting the file back is not enough and the old bytes must
    // return too. In the third row records 2 and 3 fit whole below 426 and only record 4 is
    // refused, yet all of them must go.
    const Case cases[] = {
        {"appended record", std::string(284, 'a'), 3, 284 + 50},
        {"record over a partial last one", std::string(142, 'a') + std::string(58, 'b'), 2, 250},
        {"three records in one write", std::string(142, 'a') + std::string(58, 'b'), 2, 142 * 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir(root.path());
        std::string err;
        ASSERT_TRUE(dir.write_file("PERSON.TXT", c.before, err)) << err;
        RecordFile rec(dir, "PERSON.TXT", 142);
        ASSERT_TRUE(rec.open(err)) << err;
        {
            // The limit holds for every file the process writes, so this block contains nothing
            // but the record write.
            FileSizeLimit disk(c.limit);
            if (c.records == 1)
                EXPECT_FALSE(rec.put(c.record, std::string(142, 'N'), err));
            else
                EXPECT_FALSE(rec.put_records(c.record, std::string(142 * size_t(c.records), 'N'), err));
        }
        EXPECT_NE(err.find("PERSON.TXT"), std::string::npos) << err;
        rec.close();
        EXPECT_EQ(root.read("PERSON.TXT"), c.before);
    }
}

// 258 is 0x0102 and is stored as 02 01; -2 is 0xFFFE and is stored as FE FF. Reading -2 and -32768
// back shows that the sign survives.
TEST_F(FilesTest, Int16IsLowByteFirst) {
    std::string record(9, '\0');
    put_int16(record, 0, 258);
    put_int16(record, 2, -2);
    EXPECT_EQ(record.substr(0, 4), "\x02\x01\xfe\xff");
    EXPECT_EQ(get_int16(record, 0), 258);
    EXPECT_EQ(get_int16(record, 2), -2);
    put_int16(record, 4, -32768);
    EXPECT_EQ(get_int16(record, 4), -32768);
}

TEST_F(FilesTest, ListRenameRemove) {
    DataDir dir(root.path());
    std::string err;
    for (const char* n : {"NAVO.HP", "navo1.hp", "KONFIG.DAT", "NAVO2.HP"}) dir.write_file(n, "x", err);
    // The ending matches in either case, while the names are sorted by byte value: "." comes
    // before "2", and capitals before small letters.
    EXPECT_EQ(dir.list(".HP"), (std::vector<std::string>{"NAVO.HP", "NAVO2.HP", "navo1.hp"}));
    ASSERT_TRUE(dir.rename_file("NAVO.HP", "NAVO3.HP", err));
    EXPECT_FALSE(dir.exists("NAVO.HP"));
    EXPECT_TRUE(dir.exists("NAVO3.HP"));
    EXPECT_FALSE(dir.rename_file("NAVO.HP", "X.HP", err));
    EXPECT_NE(err.find("NAVO.HP"), std::string::npos);
    EXPECT_TRUE(dir.remove_file("NAVO3.HP"));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(dir.remove_file("NAVO3.HP"));
    EXPECT_FALSE(dir.exists("NAVO3.HP"));
}

TEST(TextReader, ItemsEndAtCommaOrLineEnd) {
    TextReader r("  12, abc\r\n\r\nlast,\nx\n");
    EXPECT_EQ(r.read_item(), "12");
    EXPECT_EQ(r.read_item(), "abc");
    EXPECT_EQ(r.read_item(), "");  // an empty line is an empty item
    EXPECT_EQ(r.read_item(), "last");
    // The comma after "last" opens one more item, which the line end closes empty.
    EXPECT_EQ(r.read_item(), "");
    EXPECT_EQ(r.read_item(), "x");
    EXPECT_TRUE(r.at_end());
}

TEST(TextReader, LinesEndInCrLfOrLf) {
    TextReader r("one\r\ntwo, 2\nthree\x1a");
    EXPECT_EQ(r.read_line(), "one");
    EXPECT_EQ(r.read_line(), "two, 2");
    EXPECT_FALSE(r.at_end());
    // With only the byte 0x1A left after the first line, the reader is at its end; above, text
    // still stood before that byte.
    TextReader s("a\r\n\x1a");
    s.read_line();
    EXPECT_TRUE(s.at_end());
}

}  // namespace
}  // namespace orbi
