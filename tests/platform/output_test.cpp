// Channels, the printer and plotter sinks, the shell replacements and the text viewer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/channel.h"
#include "platform/cp866.h"
#include "platform/headless.h"
#include "platform/pager.h"
#include "platform/printer.h"
#include "platform/shell_ops.h"
#include "support/keys.h"
#include "support/output_settings.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

namespace fs = std::filesystem;

// Drives the output paths against a temporary data folder and an in-memory console, then compares
// the bytes in the files and the rows on the screen. Text goes through Channels to a file, the
// screen or the printer sink, or straight to a sink by send_to_sink and hand_to_plotter; the
// viewer tests use consoles of their own, fed from a key queue. Settings are cleared around each
// test because the variables set with setenv belong to the whole process. Declaration order
// counts: con is built on keys, and dir on the folder of root.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override { test::clear_output_settings(); }
    void TearDown() override { test::clear_output_settings(); }
    test::TempDir root;
    ScriptKeys keys{""};
    Console con{keys};
    DataDir dir{root.path()};
};

TEST_F(OutputTest, PrinterBytesAppendToLpt1Prn) {
    Channels ch(con, dir);
    std::string err;
    // Both jobs open the printer in output mode, yet the second must land behind the first and not
    // replace it.
    for (int job = 0; job < 2; ++job) {
        ASSERT_TRUE(ch.open_channel(1, "LPT1:", ChannelMode::output, 0, err)) << err;
        // write_channel adds no line end, write_line adds CR LF; the expected bytes of one job
        // show both.
        ch.write_channel(1, "\x1b@");
        ch.write_line(1, "Радикс"_cp);
        ASSERT_TRUE(ch.close_channel(1, err)) << err;
    }
    const std::string one = "\x1b@" + "Радикс"_cp + "\r\n";
    EXPECT_EQ(root.read("LPT1.PRN"), one + one);
}

TEST_F(OutputTest, PrinterSettingNamesAFileOrAProgram) {
    const fs::path other = root / "other.prn";
    setenv("ORBIMETER_PRINTER", other.c_str(), 1);
    std::string err;
    ASSERT_TRUE(send_to_sink(printer_sink(dir), dir, "abc", err)) << err;
    EXPECT_EQ(root.read("other.prn"), "abc");
    EXPECT_FALSE(fs::exists(root / "LPT1.PRN"));

    const fs::path piped = root / "piped.prn";
    // A leading bar makes the setting a command line. It is split at blanks, and the two spaces
    // after tee must not yield an empty argument.
    setenv("ORBIMETER_PRINTER", ("|tee  " + piped.string()).c_str(), 1);
    EXPECT_EQ(printer_sink(dir).command, (std::vector<std::string>{"tee", piped.string()}));
    Channels ch(con, dir);
    ASSERT_TRUE(ch.open_channel(2, "lpt1:", ChannelMode::output, 0, err)) << err;
    ch.write_line(2, "line 1");
    ch.write_channel(2, std::string(5000, 'x'));
    ASSERT_TRUE(ch.close_channel(2, err)) << err;
    // The file is read right after the close, so the close has to wait until tee has ended.
    EXPECT_EQ(root.read("piped.prn"), "line 1\r\n" + std::string(5000, 'x'));
}

TEST_F(OutputTest, PrinterProgramFaultsAreMessages) {
    std::string err;
    setenv("ORBIMETER_PRINTER", "|/nonexistent/printer-program", 1);
    EXPECT_FALSE(send_to_sink(printer_sink(dir), dir, "abc", err));
    EXPECT_EQ(err, "Принтер /nonexistent/printer-program: программа не найдена"_cp);
    // This program starts but exits with 1, which must give another message than one that cannot
    // be found.
    setenv("ORBIMETER_PRINTER", "|false", 1);
    err.clear();
    EXPECT_FALSE(send_to_sink(printer_sink(dir), dir, "abc", err));
    EXPECT_EQ(err, "Принтер false: программа завершилась с кодом 1"_cp);
}

TEST_F(OutputTest, FullDiskFailsTheCloseAndKeepsTheOldFile) {
    std::string err;
    ASSERT_TRUE(dir.write_file("KONFIGP.DAT", "old\r\n", err));
    // Switched on only now, since the old file had to be written first. Opening still succeeds,
    // and the fault shows at the close.
    dir.simulate_full_disk(true);
    Channels ch(con, dir);
    ASSERT_TRUE(ch.open_channel(1, "KONFIGP.DAT", ChannelMode::output, 0, err));
    ch.write_line(1, "new");
    EXPECT_FALSE(ch.close_channel(1, err));
    EXPECT_NE(err.find("KONFIGP.DAT"), std::string::npos);
    EXPECT_EQ(root.read("KONFIGP.DAT"), "old\r\n");
    // The same channel number opens again, so a failed close must still free it.
    ASSERT_TRUE(ch.open_channel(1, "LPT1:", ChannelMode::output, 0, err));
    ch.write_line(1, "x");
    err.clear();
    EXPECT_FALSE(ch.close_channel(1, err));
    EXPECT_NE(err.find("LPT1.PRN"), std::string::npos) << err;
}

TEST_F(OutputTest, WidthBreaksLinesExceptAt255) {
    Channels ch(con, dir);
    std::string err;
    ASSERT_TRUE(ch.open_channel(2, "W.TXT", ChannelMode::output, 0, err));
    ch.set_width(2, 80);
    ch.write_channel(2, std::string(85, 'a'));
    // Columns count from 1: after 80 characters the line breaks, the other 5 start the next one,
    // and the next position is 6.
    EXPECT_EQ(ch.column(2), 6);
    ch.write_line(2, "b");
    // Width 255 means no limit, so the 300 characters stay on one line.
    ch.set_width(2, 255);
    ch.write_line(2, std::string(300, 'c'));
    ASSERT_TRUE(ch.close_channel(2, err)) << err;
    EXPECT_EQ(root.read("W.TXT"),
              std::string(80, 'a') + "\r\n" + "aaaaab\r\n" + std::string(300, 'c') + "\r\n");
}

TEST_F(OutputTest, ScreenChannelWritesThroughTheConsole) {
    Channels ch(con, dir);
    std::string err;
    ASSERT_TRUE(ch.open_channel(2, "SCRN:", ChannelMode::output, 0, err));
    con.locate(3, 1);
    ch.write_channel(2, "Планеты"_cp);
    EXPECT_EQ(ch.column(2), 8);
    ch.write_line(2, "!");
    ch.write_line(2, "next");
    // The text went in as CP866 bytes, and row_text gives it back as UTF-8, so the expected
    // literal has no _cp.
    EXPECT_EQ(con.row_text(3), "Планеты!");
    EXPECT_EQ(con.row_text(4), "next");
    EXPECT_FALSE(ch.open_channel(1, "SCRN:", ChannelMode::input, 0, err));
}

TEST_F(OutputTest, FilesReadWriteAppendAndRecords) {
    Channels ch(con, dir);
    std::string err;
    EXPECT_FALSE(ch.open_channel(1, "KONFIG.DAT", ChannelMode::input, 0, err));
    EXPECT_NE(err.find("KONFIG.DAT"), std::string::npos);
    ASSERT_TRUE(ch.open_channel(1, "KONFIG.DAT", ChannelMode::output, 0, err));
    ch.write_line(1, " 1, 2");
    ASSERT_TRUE(ch.close_channel(1, err));
    ASSERT_TRUE(ch.open_channel(1, "KONFIG.DAT", ChannelMode::append, 0, err));
    ch.write_line(1, "Berlin");
    ASSERT_TRUE(ch.close_channel(1, err));
    ASSERT_TRUE(ch.open_channel(1, "KONFIG.DAT", ChannelMode::input, 0, err));
    // Items end at a comma or at the line end, and leading blanks are dropped. The second read
    // also uses up the line end, so read_line below starts at the appended line.
    EXPECT_EQ(ch.read_item(1), "1");
    EXPECT_EQ(ch.read_item(1), "2");
    EXPECT_FALSE(ch.at_end(1));
    EXPECT_EQ(ch.read_line(1), "Berlin");
    EXPECT_TRUE(ch.at_end(1));
    ASSERT_TRUE(ch.close_channel(1, err));

    ASSERT_TRUE(ch.open_channel(2, "ORT.TXT", ChannelMode::random, 51, err));
    EXPECT_EQ(ch.channel_length(2), 0);
    ASSERT_TRUE(ch.put_record(2, 2, "Berlin", err));
    // Records count from 1: writing record 2 of 51 bytes stretches the empty file to 2 * 51 = 102.
    EXPECT_EQ(ch.channel_length(2), 102);
    // A short record is filled up with NUL bytes, so the expected text needs its length given to
    // keep the one after the name.
    EXPECT_EQ(ch.get_record(2, 2).substr(0, 7), std::string("Berlin\0", 7));
    // Reading past the end is no fault and gives a full record of NULs.
    EXPECT_EQ(ch.get_record(2, 5), std::string(51, '\0'));
    ASSERT_TRUE(ch.close_channel(2, err));
}

TEST_F(OutputTest, ShellReplacements) {
    const struct {
        const char* dos;
        const char* host;
    } names[] = {
        {"\\PINPLOT\\NAVO.HP", "PINPLOT/NAVO.HP"}, {"C:NAVO.HP", "NAVO.HP"}, {"NAVO3.HP", "NAVO3.HP"}};
    // The drive letter and the leading backslash fall away, which keeps the name relative to the
    // data folder.
    for (const auto& n : names) EXPECT_EQ(host_name(n.dos), n.host);

    std::string err;
    dir.write_file("NAVO.HP", "IN;SP1;\r\n", err);
    dir.write_file("NAVO3.HP", "old", err);
    EXPECT_FALSE(rename_file(dir, "NAVO.HP", "NAVO3.HP", err));  // the target is there
    EXPECT_NE(err.find("NAVO3.HP"), std::string::npos);
    EXPECT_TRUE(delete_if_exists(dir, "NAVO3.HP"));
    // The second call finds no file and still returns true: the result means that the name is
    // free, not that something was deleted.
    EXPECT_TRUE(delete_if_exists(dir, "NAVO3.HP"));
    ASSERT_TRUE(rename_file(dir, "NAVO.HP", "NAVO3.HP", err)) << err;
    EXPECT_EQ(plot_files(dir), std::vector<std::string>{"NAVO3.HP"});
    con.locate(3, 1);
    show_plot_files(con, dir);
    // The 9 is the size in bytes: 7 characters of plot commands and CR LF.
    EXPECT_EQ(con.row_text(3), "NAVO3.HP      9");

    setenv("ORBIMETER_PLOTTER", (root / "plotter.out").c_str(), 1);
    ASSERT_TRUE(hand_to_plotter(dir, "NAVO3.HP", err)) << err;
    EXPECT_EQ(root.read("plotter.out"), "IN;SP1;\r\n");
    // Without a plotter setting the plot falls back to the printer's sink.
    unsetenv("ORBIMETER_PLOTTER");
    ASSERT_TRUE(hand_to_plotter(dir, "NAVO3.HP", err)) << err;  // to the printer's file
    EXPECT_EQ(root.read("LPT1.PRN"), "IN;SP1;\r\n");
    EXPECT_FALSE(hand_to_plotter(dir, "NAVO9.HP", err));

    // Each call adds an entry and does not replace the one before.
    dir.set_printer_port("COM1:");
    dir.set_printer_port("");
    EXPECT_EQ(dir.printer_ports(), (std::vector<std::string>{"COM1:", ""}));
}

// Records row 1 and the start of row 25 each time the viewer asks for a key.
void watch(test::KeyQueue& keys, const Console& con, std::vector<std::string>& seen) {
    // The hook keeps references, so con and seen must outlive the last poll. The cut at 20
    // characters drops the total from the status line.
    keys.on_poll = [&con, &seen] { seen.push_back(con.row_text(1) + "|" + con.row_text(25).substr(0, 20)); };
}

TEST_F(OutputTest, ViewerPagesAndRestoresTheScreen) {
    std::string text, err;
    for (int i = 1; i <= 60; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(dir.write_file("SOMMER.TXT", text, err));
    test::KeyQueue keys;
    keys.push({KEY_PGDN, KEY_DOWN, KEY_UP, KEY_UP, KEY_END, KEY_PGDN, KEY_HOME, "x", "\x1b"});
    Console c(keys);
    std::vector<std::string> seen;
    watch(keys, c, seen);
    // Colour, cursor and text are set to something other than the start state, so a viewer that
    // merely cleared the screen would fail the comparison.
    c.color(3, 1);
    c.locate(12, 20);
    c.print("Форма"_cp);
    const ScreenImage before = c.save_screen();
    show_text_file(c, dir, "SOMMER.TXT");
    const std::vector<std::string> want = {
        "Zeile 1| SOMMER.TXT  1-24 / ",  "Zeile 25| SOMMER.TXT  25-48 /", "Zeile 26| SOMMER.TXT  26-49 /",
        "Zeile 25| SOMMER.TXT  25-48 /", "Zeile 24| SOMMER.TXT  24-47 /", "Zeile 37| SOMMER.TXT  37-60 /",
        "Zeile 37| SOMMER.TXT  37-60 /", "Zeile 1| SOMMER.TXT  1-24 / ",  "Zeile 1| SOMMER.TXT  1-24 / ",
    };
    EXPECT_EQ(seen, want);
    const ScreenImage after = c.save_screen();
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.row, before.row);
    EXPECT_EQ(after.col, before.col);
    EXPECT_EQ(after.fg, before.fg);
    EXPECT_EQ(after.cursor_visible, before.cursor_visible);
}

TEST_F(OutputTest, ViewerNoticeForAMissingFile) {
    test::KeyQueue keys;
    keys.push("\r");
    Console c(keys);
    std::vector<std::string> seen;
    watch(keys, c, seen);
    c.print("Форма"_cp);
    const ScreenImage before = c.save_screen();
    show_text_file(c, dir, "SOMMER.TXT");
    ASSERT_EQ(seen.size(), 1u);  // it waited for one key
    EXPECT_EQ(c.save_screen().cells, before.cells);
    // With no key to answer it, the wait throws before the screen is restored, which leaves the
    // notice there to be read.
    test::KeyQueue none;
    Console d(none);
    EXPECT_THROW(show_text_file(d, dir, "SOMMER.TXT"), KeysExhausted);
    EXPECT_EQ(d.text_at(11, 10, 34), "Файл SOMMER.TXT не найден или не ч");
}

}  // namespace
}  // namespace orbi
