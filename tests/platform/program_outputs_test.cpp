// The files the program makes for itself: never written through a link, never
// over another job's pages, taken back when cut short; printers that do not
// take their job; signals in the middle of a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "paper/live_pages.h"
#include "platform/channel.h"
#include "platform/cp866.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "platform/shell_ops.h"
#include "state/chart_state.h"
#include "support/output_settings.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

namespace fs = std::filesystem;

int entries_in(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

class ProgramOutputsTest : public ::testing::Test {
protected:
    void SetUp() override { test::clear_output_settings(); }
    void TearDown() override { test::clear_output_settings(); }
    test::TempDir root, elsewhere;
    DataDir dir{root.path()};
    ScriptKeys keys{""};
    Console con{keys};
};

// A link of an output's name, to a file or dangling, is replaced by the
// output; the file it pointed to keeps its bytes and nothing appears elsewhere.
TEST_F(ProgramOutputsTest, OutputsReplaceALinkInsteadOfWritingThroughIt) {
    elsewhere.write("victim", "precious");
    fs::create_symlink(elsewhere / "victim", root / "NAVO.HP");
    fs::create_symlink(elsewhere / "created-there", root / "PAGE.png");
    std::string err;
    ASSERT_TRUE(dir.write_output("NAVO.HP", "plot", err)) << err;
    ASSERT_TRUE(dir.write_output("PAGE.png", "png", err)) << err;
    EXPECT_EQ(elsewhere.read("victim"), "precious");
    EXPECT_FALSE(elsewhere.exists("created-there"));
    for (const char* name : {"NAVO.HP", "PAGE.png"}) {
        EXPECT_FALSE(fs::is_symlink(root / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(root / name)) << name;
    }
    EXPECT_EQ(root.read("NAVO.HP"), "plot");
    EXPECT_EQ(entries_in(elsewhere.path()), 1);
}

// New files take a name only while it is free: a dangling link of that name
// is left alone and the pages go to the next number; after 999 comes 1000.
TEST_F(ProgramOutputsTest, PageFilesAreCreatedUnderAFreeNumberOnly) {
    ChartState st;
    paper::LivePages pages(st);
    EXPECT_EQ(pages.next_name(dir), "LPT1-001.pdf");

    root.write("LPT1-999.pdf", "old");
    EXPECT_EQ(pages.next_name(dir), "LPT1-1000.pdf");
    std::string name = pages.next_name(dir), err;
    ASSERT_TRUE(pages.write(dir, name, "job one\r\n", err)) << err;
    EXPECT_EQ(name, "LPT1-1000.pdf");
    EXPECT_EQ(pages.next_name(dir), "LPT1-1001.pdf");
    EXPECT_EQ(root.read("LPT1-999.pdf"), "old");

    // The name chosen when the job began was taken (by a dangling link) meanwhile.
    fs::create_symlink(elsewhere / "made-there.pdf", root / "LPT1-1001.pdf");
    name = "LPT1-1001.pdf";
    ASSERT_TRUE(pages.write(dir, name, "job two\r\n", err)) << err;
    EXPECT_EQ(name, "LPT1-1002.pdf");
    EXPECT_TRUE(fs::is_symlink(root / "LPT1-1001.pdf"));
    EXPECT_EQ(entries_in(elsewhere.path()), 0);
    EXPECT_EQ(root.read("LPT1-1002.pdf").substr(0, 5), "%PDF-");
}

TEST_F(ProgramOutputsTest, PinplotMustBeARealFolderOfTheDataDirectory) {
    std::string err;
    fs::create_directory_symlink(elsewhere.path(), root / "PINPLOT");
    EXPECT_FALSE(make_folder(dir, "PINPLOT", err));
    EXPECT_NE(err.find("link"), std::string::npos) << err;
    fs::remove(root / "PINPLOT");
    root.write("PINPLOT", "");
    EXPECT_FALSE(make_folder(dir, "PINPLOT", err));
    fs::remove(root / "PINPLOT");
    EXPECT_TRUE(make_folder(dir, "PINPLOT", err)) << err;
    EXPECT_TRUE(make_folder(dir, "PINPLOT", err)) << err;
    EXPECT_TRUE(real_folder(dir, "PINPLOT"));
}

// A file-size limit that cuts a print job: the job is taken out of LPT1.PRN
// again, which keeps the jobs before it byte for byte, and gets no pages.
TEST_F(ProgramOutputsTest, AJobCutByAFileSizeLimitIsTakenBackOutOfThePrinterFile) {
    const std::string before = "earlier job\r\n\f";
    root.write("LPT1.PRN", before);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataDir child(root.path());  // takes SIGXFSZ itself
        ChartState st;
        paper::LivePagesInstalled pages(st);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Channels ch(con, child);
        std::string e;
        bool ok = ch.open_channel(1, "LPT1:", ChannelMode::output, 0, e);
        for (int line = 0; line < 400; ++line) ch.write_line(1, "a line of the listing that fills the disk");
        ok = ok && !ch.close_channel(1, e);
        std::string paper;
        ok = ok && !print_job(child, std::string(10000, 'x'), paper, e) && paper.empty();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(root.read("LPT1.PRN"), before);
    EXPECT_FALSE(root.exists("LPT1-001.pdf"));
}

TEST_F(ProgramOutputsTest, AFullDiskTakesTheJobBackAsWell) {
    root.write("LPT1.PRN", "kept");
    Channels ch(con, dir);
    std::string err;
    ASSERT_TRUE(ch.open_channel(1, "LPT1:", ChannelMode::output, 0, err)) << err;
    ch.write_line(1, "first line reaches the file");
    dir.simulate_full_disk(true);
    ch.write_line(1, "second line finds the disk full");
    EXPECT_FALSE(ch.close_channel(1, err));
    EXPECT_EQ(root.read("LPT1.PRN"), "kept");
}

// A FIFO nobody reads as LPT1.PRN: no wait, "not ready", and the pages of
// the job are written all the same.
TEST_F(ProgramOutputsTest, AFifoWithoutReaderIsNotReadyAndThePagesAreKept) {
    ASSERT_EQ(::mkfifo((root / "LPT1.PRN").c_str(), 0644), 0);
    ChartState st;
    paper::LivePagesInstalled pages(st);
    Channels ch(con, dir);
    std::string err;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ch.open_channel(1, "LPT1:", ChannelMode::output, 0, err)) << err;
    ch.write_line(1, "listing");
    EXPECT_FALSE(ch.close_channel(1, err));
    EXPECT_NE(err.find("не готов, никто не читает"_cp), std::string::npos) << err;
    EXPECT_NE(err.find("LPT1-001.pdf"), std::string::npos) << err;
    EXPECT_TRUE(root.exists("LPT1-001.pdf"));

    std::string paper;
    EXPECT_FALSE(print_job(dir, "hardcopy", paper, err));
    EXPECT_NE(err.find("не готов, никто не читает"_cp), std::string::npos) << err;
    EXPECT_EQ(paper, "LPT1-002.pdf");
    // The same for a pipe that ORBIMETER_PRINTER names.
    ASSERT_EQ(::mkfifo((elsewhere / "printer").c_str(), 0644), 0);
    setenv("ORBIMETER_PRINTER", (elsewhere / "printer").c_str(), 1);
    EXPECT_FALSE(send_to_sink(printer_sink(dir), dir, "job", err));
    EXPECT_NE(err.find("не готов, никто не читает"_cp), std::string::npos) << err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Printer programs that never read or never end are given up after the time
// limit, and the program goes on.
TEST_F(ProgramOutputsTest, PrinterProgramsAreBoundedInTime) {
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    SinkTarget sleeper = parse_sink("|sleep 20", SinkTarget{});
    sleeper.time_limit_ms = 300;
    EXPECT_FALSE(send_to_sink(sleeper, dir, "small job", err));
    EXPECT_NE(err.find("программа не завершилась за 0 с и остановлена"_cp), std::string::npos) << err;
    // One bound for the whole job: a program that takes nothing is stopped when
    // the time is up, not given the time again to end.
    const auto big = std::chrono::steady_clock::now();
    EXPECT_FALSE(send_to_sink(sleeper, dir, std::string(1 << 20, 'x'), err));
    EXPECT_NE(err.find("не принял задание за 0 с"_cp), std::string::npos) << err;
    EXPECT_LT(std::chrono::steady_clock::now() - big, std::chrono::milliseconds(2 * 300 + 150));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST_F(ProgramOutputsTest, StaleTemporaryFilesOfTheProgramAreRemoved) {
    for (const char* name : {"PERSON.TXT.tmpAb12Cd", "NAVO.HP.tmpTRIPEL", "x.tmp123456"})
        root.write(name, "");
    for (const char* name : {"notes.tmp", "a.tmp12345", ".tmpabcdef", "b.tmpabc-ef"}) root.write(name, "");
    fs::create_symlink(elsewhere / "t", root / "c.tmpLINKED");
    EXPECT_EQ(dir.remove_stale_temporaries(), 3);
    EXPECT_FALSE(root.exists("PERSON.TXT.tmpAb12Cd"));
    EXPECT_TRUE(root.exists("notes.tmp"));
    EXPECT_TRUE(fs::is_symlink(root / "c.tmpLINKED"));
    EXPECT_EQ(entries_in(root.path()), 5);
}

// SIGTERM at any moment of a save: the file is old or new, never cut, and no
// temporary file stays.
TEST_F(ProgramOutputsTest, SigtermDuringASaveLeavesNoTemporaryFile) {
    const std::string old_text(200000, 'o'), new_text(300000, 'n');
    root.write("KONFIG.DAT", old_text);
    for (int run = 0; run < 40; ++run) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            DataDir child(root.path());
            std::string e;
            for (;;) {
                child.write_file("KONFIG.DAT", new_text, e);
                child.write_output("NAVO.HP", new_text, e);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 997 * run % 20000));
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (auto& e : fs::directory_iterator(root.path()))
            ASSERT_FALSE(DataDir::is_temporary_name(e.path().filename().string()))
                << e.path() << " after run " << run;
        const std::string now = root.read("KONFIG.DAT");
        ASSERT_TRUE(now == old_text || now == new_text) << "run " << run;
    }
}

}  // namespace
}  // namespace orbi
