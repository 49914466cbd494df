/*
 * Checks how the two settings files, KONFIGP.DAT with the configuration and KONFIG.DAT with three
 * data sets, are created, read, checked and saved. Most tests write the files into a temporary
 * folder, start a ChartState from them with init_state, and compare both the state and the bytes
 * left on disk. Configuration entries count from 1 in the state but from 0 in the line vectors, so
 * entry e is lines[e - 1]. Further tests cover the copying of chart slots, the reading of colour
 * entries, and plot files made from entries that were out of range.
 */
#include "state/config_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "graphics/hpgl_plot.h"
#include "platform/cp866.h"
#include "state/colors.h"
#include "support/reference.h"
#include "support/temp_dir.h"

using namespace orbi;
using namespace orbi::test;

TEST(ConfigFiles, FirstStartCreatesBothFiles) {
    TempDir dir;
    DataDir data(dir.path());
    ChartState st;
    std::vector<std::string> created;
    std::string error;
    ASSERT_TRUE(init_state(st, data, created, error)) << error;
    EXPECT_EQ(created, (std::vector<std::string>{"KONFIGP.DAT", "KONFIG.DAT"}));
    EXPECT_EQ(dir.read("KONFIGP.DAT"), crlf_lines(REFERENCE_CONFIG_LINES));
    std::string empty_lines;
    // Three data sets of 11 fields give 33 lines, all blank on a first start.
    for (int i = 0; i < 33; ++i) empty_lines += "\r\n";
    EXPECT_EQ(dir.read("KONFIG.DAT"), empty_lines);
    for (int i = 1; i <= 35; ++i) EXPECT_EQ(st.config[size_t(i)], REFERENCE_CONFIG_LINES[size_t(i - 1)]) << i;
    // Index 0 has no line in the file; the entries begin at 1.
    EXPECT_TRUE(st.config[0].empty());
    EXPECT_EQ(st.printer, 1);
    EXPECT_EQ(st.card, 3);
    EXPECT_EQ(st.house_system, 1);
    EXPECT_EQ(st.version_text, "2.1");
    EXPECT_EQ(to_utf8(st.houses_suffix), "<--дома");
    // Twelve labels of three characters each, so the label of house h starts at 3 * (h - 1); the
    // blanks are part of the layout.
    EXPECT_EQ(st.house_labels, "AC  2  3 IC  5  6 DC  8  9 MC 11 12 ");
    EXPECT_EQ(st.wheel_last_body, 10);
    EXPECT_EQ(to_utf8(st.body_name[0]), "Солнце ");  // the name tables are loaded

    // A second start reads what the first one wrote and creates nothing.
    ChartState again;
    // Emptied so that names from the first start cannot pass for files created by the second.
    created.clear();
    ASSERT_TRUE(init_state(again, data, created, error)) << error;
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(again.config, st.config);
}

TEST(ConfigFiles, EntriesAreReadLineByLineAsItems) {
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    lines[0] = "  2";         // leading blanks dropped
    lines[1] = "4";           // a VGA card is driven as EGA
    lines[3] = "2.5";         // nearest integer, ties to even
    lines[4] = "j, comment";  // a comma ends the item; the next entry is still the next line
    std::string error;
    ChartState st;
    ASSERT_TRUE(parse_configuration(st, crlf_lines(lines), error)) << error;
    EXPECT_EQ(st.config[CFG_PRINTER], "2");
    // The entry text itself becomes "3", not just the card number derived from it; a later save
    // therefore sees a changed value.
    EXPECT_EQ(st.config[CFG_CARD], "3");
    EXPECT_EQ(st.card, 3);
    EXPECT_EQ(st.printer, 2);
    EXPECT_EQ(st.house_system, 2);
    EXPECT_EQ(st.config[CFG_UNUSED_5], "j");
    // The rest of the line after the comma is skipped; were it read as an item, " comment" would
    // land here and shift the entries that follow.
    EXPECT_EQ(st.config[CFG_PLOTTER], "3");
    EXPECT_EQ(st.config[CFG_CURSOR_FG], "31");

    // Numbers that do not read as numbers are 0, and stay 0.
    lines = REFERENCE_CONFIG_LINES;
    lines[0] = "x";
    lines[3] = "";
    // The same state is parsed again, so the 2 that printer and house_system hold from the first
    // parse must be overwritten with 0. Parsing alone accepts such entries; the replacement by
    // reference values is seen only in the tests that start through init_state.
    ASSERT_TRUE(parse_configuration(st, crlf_lines(lines), error));
    EXPECT_EQ(st.printer, 0);
    EXPECT_EQ(st.house_system, 0);

    // LF line ends and a missing last line end read the same.
    std::string lf;
    for (const auto& l : REFERENCE_CONFIG_LINES) lf += l + "\n";
    // Drops the final line feed, so the last entry is ended by the end of the text.
    lf.pop_back();
    ASSERT_TRUE(parse_configuration(st, lf, error)) << error;
    EXPECT_EQ(st.config[CFG_CURSOR_FG], "31");
}

// A start in `dir` that must fail; the message it gives.
std::string failed_start(const TempDir& dir) {
    DataDir data(dir.path());
    ChartState st;
    std::vector<std::string> created;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns a string.
    EXPECT_FALSE(init_state(st, data, created, error));
    return error;
}

TEST(ConfigFiles, ShortOrUnreadableFileStopsWithoutWriting) {
    {
        TempDir dir;
        std::vector<std::string> lines = numbered_data_lines();
        lines.pop_back();
        dir.write("KONFIG.DAT", crlf_lines(lines));
        const std::string error = failed_start(dir);
        EXPECT_NE(error.find("KONFIG.DAT"), std::string::npos) << error;
        EXPECT_NE(error.find("line 33"), std::string::npos) << error;
        EXPECT_FALSE(dir.exists("KONFIGP.DAT"));  // nothing written, not even the missing file
        EXPECT_EQ(dir.read("KONFIG.DAT"), crlf_lines(lines));
    }
    {
        TempDir dir;
        std::vector<std::string> lines(REFERENCE_CONFIG_LINES.begin(), REFERENCE_CONFIG_LINES.begin() + 20);
        dir.write("KONFIGP.DAT", crlf_lines(lines));
        const std::string error = failed_start(dir);
        EXPECT_NE(error.find("KONFIGP.DAT: line 21"), std::string::npos) << error;
        EXPECT_FALSE(dir.exists("KONFIG.DAT"));
    }
    {
        // A KONFIGP.DAT that exists but cannot be read (here: a directory).
        TempDir dir;
        // The name exists, so this must not be taken for a first start in which the file is merely
        // missing and gets created.
        std::filesystem::create_directory(dir.path() / "KONFIGP.DAT");
        const std::string error = failed_start(dir);
        EXPECT_NE(error.find("KONFIGP.DAT"), std::string::npos) << error;
        EXPECT_FALSE(dir.exists("KONFIG.DAT"));
    }
}

TEST(ConfigFiles, DataSetsInOrderOfSetAndField) {
    std::string error;
    ChartState st;
    ASSERT_TRUE(parse_data_sets(st, crlf_lines(numbered_data_lines()), error)) << error;
    // The line index is set * 11 + field: set 1 begins at f11, and field 10 of set 2 is 2 * 11 +
    // 10 = f32.
    EXPECT_EQ(st.data_text[0][0], "f0");
    EXPECT_EQ(st.data_text[0][10], "f10");
    EXPECT_EQ(st.data_text[1][0], "f11");
    EXPECT_EQ(st.data_text[2][10], "f32");
}

TEST(ConfigFiles, SaveKeepsUnchangedLinesByteForByte) {
    TempDir dir;
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    lines[1] = "4";
    // This line and the one with the comma read as shorter items than their text. A save has to
    // keep the full text as long as the item is unchanged, so neither the blank nor the words
    // after the comma may be lost.
    lines[4] = " j";
    lines[13] = "l,blank sheet";
    dir.write("KONFIGP.DAT", crlf_lines(lines) + "a line after the entries\r\n");
    dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    DataDir data(dir.path());
    ChartState st;
    std::vector<std::string> created;
    std::string error;
    ASSERT_TRUE(init_state(st, data, created, error)) << error;
    EXPECT_EQ(st.card, 3);

    ASSERT_TRUE(save_configuration(st, data, error)) << error;
    std::vector<std::string> want = lines;
    want[1] = "3";  // the changed value is what a save writes
    EXPECT_EQ(dir.read("KONFIGP.DAT"), crlf_lines(want) + "a line after the entries\r\n");

    // Set directly in the state, without another parse, so the change from 4 to 3 made on reading
    // does not apply and the save writes the text as it stands.
    st.config[CFG_CARD] = "4";  // chosen in the dialog: stays "4"
    st.config[CFG_SECOND_ORBS] = "30";
    ASSERT_TRUE(save_configuration(st, data, error)) << error;
    want[1] = "4";
    want[2] = "30";
    EXPECT_EQ(dir.read("KONFIGP.DAT"), crlf_lines(want) + "a line after the entries\r\n");
}

TEST(ConfigFiles, DataSetsSavedAndFullDiskKeepsOldFile) {
    TempDir dir;
    dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    DataDir data(dir.path());
    ChartState st;
    std::vector<std::string> created;
    std::string error;
    ASSERT_TRUE(init_state(st, data, created, error)) << error;
    // KONFIG.DAT was already there, so only the configuration file is new.
    EXPECT_EQ(created, std::vector<std::string>{"KONFIGP.DAT"});

    st.data_text[1][F_SURNAME] = to_cp866("Иванов");
    st.data_text[2][F_DATE] = "05.03. 2024";
    std::vector<std::string> want = numbered_data_lines();
    // Index 11 is set 1, field 0, and index 24 is set 2, field 2, by the same set * 11 + field
    // rule. The surname is CP866 in the state and in the file alike.
    want[11] = to_cp866("Иванов");
    want[24] = "05.03. 2024";
    // Applies to all three sets, edited or not: a numbered text such as "f5" would be saved as
    // "f".
    for (int d = 0; d < 3; ++d) want[size_t(d * 11 + F_SUMMER)].resize(1);  // cut to the field's width

    data.simulate_full_disk(true);
    EXPECT_FALSE(save_data_sets(st, data, error));
    EXPECT_FALSE(error.empty());
    // The old content must survive in full; a file cut short or emptied by the failed save would
    // lose the data sets.
    EXPECT_EQ(dir.read("KONFIG.DAT"), crlf_lines(numbered_data_lines()));

    data.simulate_full_disk(false);
    // Saves the same state again, which shows that the failed attempt left the edits in memory
    // intact.
    ASSERT_TRUE(save_data_sets(st, data, error)) << error;
    EXPECT_EQ(dir.read("KONFIG.DAT"), crlf_lines(want));
}

TEST(ConfigFiles, CopySlotCopiesTheWholeChart) {
    ChartState st;
    // Values differ from index to index where the type allows it, so a copy that mixes up bodies
    // or houses shows. Quarters are exact in a float, which lets the checks below compare for
    // equality.
    for (int b = 0; b < BODIES; ++b) {
        st.body_lon[b][0] = 10.5 * b;
        st.body_lat[b][0] = float(b) / 4;
        st.body_retro[b][0] = b % 2 ? "R" : " ";
        st.perigee_mark[b][0] = int16_t(b);
    }
    for (int h = 1; h <= 12; ++h) {
        st.house_cusp[h][0] = h * 0.5;
        st.sign_cusp[h][0] = (h - 1) * 30;
    }
    for (int k = 0; k < 8; ++k) {
        st.dyn_signs[k][0] = int16_t(k + 1);
        st.dyn_houses[k][0] = int16_t(k + 2);
    }
    st.sidereal_hours[0] = 8.25;
    st.delta_t[0] = 57.6;
    st.vertex[0] = 1.25;
    st.east_point[0] = 2.5;
    st.body_lon[3][1] = 99;  // slot 1 stays untouched

    // The destination comes first: slot 0 is copied into slot 2.
    copy_slot(st, 2, 0);
    for (int b = 0; b < BODIES; ++b) {
        EXPECT_EQ(st.body_lon[b][2], st.body_lon[b][0]);
        EXPECT_EQ(st.body_lat[b][2], st.body_lat[b][0]);
        EXPECT_EQ(st.body_retro[b][2], st.body_retro[b][0]);
        EXPECT_EQ(st.perigee_mark[b][2], st.perigee_mark[b][0]);
    }
    for (int h = 1; h <= 12; ++h) {
        EXPECT_EQ(st.house_cusp[h][2], st.house_cusp[h][0]);
        EXPECT_EQ(st.sign_cusp[h][2], st.sign_cusp[h][0]);
    }
    for (int k = 0; k < 8; ++k) {
        // Compared with the numbers themselves rather than slot 0, so a copy made in the wrong
        // direction cannot pass.
        EXPECT_EQ(st.dyn_signs[k][2], k + 1);
        EXPECT_EQ(st.dyn_houses[k][2], k + 2);
    }
    EXPECT_EQ(st.sidereal_hours[2], 8.25);
    EXPECT_EQ(st.delta_t[2], 57.6);
    EXPECT_EQ(st.vertex[2], 1.25);
    EXPECT_EQ(st.east_point[2], 2.5);
    EXPECT_EQ(st.body_lon[3][1], 99);
}

// Every screen (menus, form and registers) reads a colour entry the same way:
// the number taken to the nearest integer, 0 when it is no 16-bit number.
TEST(ScreenColours, EntriesTakeTheNearestColour) {
    struct Case {
        const char* entry;
        int color;
    };
    // 9.6 rounds up to 10, while 2.5 lies halfway and goes to the even 2. 99999 is a number but
    // exceeds 32767, so it counts as 0.
    const Case cases[] = {{"10", 10}, {"9.6", 10}, {"2.5", 2}, {"", 0}, {"x", 0}, {"99999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ChartState st;
        // Written straight into the state, so the range check of a start does not step in before
        // config_color reads the entry.
        st.config[CFG_KEY_FG] = c.entry;
        EXPECT_EQ(config_color(st, CFG_KEY_FG), c.color);
    }
}

// Numbers out of their range, as a fuzzed KONFIGP.DAT had them: each entry
// takes its reference value with a start-up notice; numbers in range stay.
TEST(ConfigFiles, NumericEntriesOutOfRangeTakeTheReferenceValue) {
    struct Case {
        int entry;
        const char* text;
        // True when the entry is in range: it stays and gives no notice.
        bool kept;
    };
    // The limits differ by entry: a negative plot offset is kept but a negative plot limit is not,
    // and 1.5 is a valid plot size while 3.5 is no valid character set. Text that is no number, as
    // in the card entry, is replaced too.
    const Case cases[] = {
        {CFG_PENS, "1e300", false},
        {CFG_PLOT_LIMIT_X, "1e300", false},
        {CFG_PLOT_LIMIT_Y, "-5", false},
        {CFG_PLOT_X_OFFSET, "1e300", false},
        {CFG_PLOT_SIZE, "1e300", false},
        {CFG_WHEEL_SCALE, "2e154", false},
        {CFG_WHEEL_SCALE, "-1", false},
        {CFG_WINDOW_WIDTH, "0", false},
        {CFG_PRINTER, "7", false},
        {CFG_CARD, "x", false},
        {CFG_PLOTTER_PORT, "12", false},
        {CFG_PAGE_BACKGROUND, "16", false},
        {CFG_SECOND_ORBS, "150", false},
        {CFG_PLOT_CHARSET, "3.5", false},
        {CFG_PENS, "8", true},
        {CFG_PLOT_X_OFFSET, "-3", true},
        {CFG_PLOT_SIZE, "1.5", true},
        {CFG_WHEEL_SCALE, ".8", true},
        {CFG_PLOT_LIMIT_X, " 11040", true},
        {CFG_SECOND_ORBS, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " = " + c.text);
        TempDir dir;
        DataDir data(dir.path());
        std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
        lines[size_t(c.entry - 1)] = c.text;
        dir.write("KONFIGP.DAT", crlf_lines(lines));
        ChartState st;
        std::vector<std::string> created, notices;
        std::string error;
        ASSERT_TRUE(init_state(st, data, created, notices, error)) << error;
        const std::string mark = "KONFIGP.DAT: строка " + std::to_string(c.entry) + " (";
        if (c.kept) {
            EXPECT_TRUE(notices.empty());
            // The expected text goes through the same item reader as the file, since " 11040" is
            // stored without its leading blank.
            EXPECT_EQ(st.config[size_t(c.entry)], TextReader(c.text).read_item());
        } else {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(to_utf8(notices[0]).substr(0, mark.size()), mark) << to_utf8(notices[0]);
            EXPECT_NE(
                to_utf8(notices[0]).find(", взято значение " + REFERENCE_CONFIG_LINES[size_t(c.entry - 1)]),
                std::string::npos);
            EXPECT_EQ(st.config[size_t(c.entry)], REFERENCE_CONFIG_LINES[size_t(c.entry - 1)]);
        }
        // The replacement lives in the state only; a start does not write it back.
        EXPECT_EQ(dir.read("KONFIGP.DAT"), crlf_lines(lines));  // the file stays as the user wrote it
    }
}

// The plotter entries of 1e300 reach the plot file as their reference values:
// every number of the set-up of each plotter type stays a plotter coordinate.
TEST(ConfigFiles, HugePlotterEntriesGiveAPlotOfPlotterCoordinates) {
    TempDir dir;
    DataDir data(dir.path());
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    for (int e :
         {CFG_PENS, CFG_PLOT_LIMIT_X, CFG_PLOT_LIMIT_Y, CFG_PLOT_X_OFFSET, CFG_PLOT_SIZE, CFG_WHEEL_SCALE})
        lines[size_t(e - 1)] = "1e300";
    dir.write("KONFIGP.DAT", crlf_lines(lines));
    ChartState st;
    std::vector<std::string> created, notices;
    std::string error;
    ASSERT_TRUE(init_state(st, data, created, notices, error)) << error;
    // One notice for each of the six entries changed above.
    EXPECT_EQ(notices.size(), 6u);
    for (const char* type : {"1", "2", "4", "5", "6", "8"}) {
        SCOPED_TRACE(type);
        // The type is switched in the state after the start, so every plotter gets the same
        // replaced values.
        st.config[CFG_PLOTTER] = type;
        gfx::PlotterConfig pc = gfx::plotter_config(st);
        gfx::Sheet sheet;
        ASSERT_TRUE(gfx::sheet_for(pc, sheet));
        for (bool tripel : {false, true}) {
            gfx::PlotFile plot(pc, sheet, tripel);
            plot.setup(1);
            plot.set_pen(14);
            plot.text_page();
            plot.finish();
            for (const char* digits = plot.text().c_str(); *digits; ++digits) {
                // Measures the digits that start at this position. The cast in the loop matters
                // because isdigit is undefined for negative char values.
                size_t run = 0;
                while (std::isdigit(uint8_t(digits[run]))) ++run;
                // A size of 1e300 written out would run to some 300 digits; six is the most
                // accepted here.
                ASSERT_LE(run, 6u) << plot.text();
                // Moves to the last digit, and the loop step then leaves the run. For "11040" run
                // is 5 and the pointer advances 4, then 1.
                if (run > 0) digits += run - 1;
            }
        }
    }
}
