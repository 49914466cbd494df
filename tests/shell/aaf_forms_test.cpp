// Exchange files as other programs write them, through register import,
// register export and charts: calendar letters, comments and free text before
// the first record, the whole name in the first-name field, upper-case
// letters, Greenwich as 00hW00, local true time; the lines reported are the
// file's. And data quoted in messages never reaches the terminal raw.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/charts_command.h"
#include "commands/register_commands.h"
#include "support/command_outcome.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using test::TempDir;

using Outcome = test::CommandOutcome;

Outcome import_file(const TempDir& dir, const std::string& file, const std::string& encoding = "utf-8") {
    return test::run_command(
        run_register, {"register", "import", "--dir", dir.path().string(), "--encoding", encoding, file});
}

Outcome export_register(const TempDir& dir) {
    return test::run_command(run_register, {"register", "export", "--dir", dir.path().string()});
}

Outcome charts_of(const std::string& file) {
    std::istringstream in;
    std::ostringstream out, err;
    const std::vector<std::string> args = {"charts", "--threads", "1", file};
    const int status = run_charts(args, in, out, err, false);
    return {status, out.str(), err.str()};
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Two blank lines and free text open the file; each record is one of the forms.
const char* const OTHER_WRITERS =
    "\n"                                                                   // 1
    "\n"                                                                   // 2
    "Exported birth data, 2024\n"                                          // 3
    "#: a comment line\n"                                                  // 4
    "#A93:Ivanova,Anna,f,14.3.1988g,7:15,Novosibirsk,RUS\n"                // 5
    "#B93:*,55n02,82e55,7he00,0\n"                                         // 6
    "#A93:Newton,Isaac,m,25.12.1642j,1:38,Woolsthorpe,GB\n"                // 7
    "#B93:*,52N48,000W38,00hW00,*\n"                                       // 8
    "#:Julian day first\n"                                                 // 9
    "#A93:*,Carl Friedrich Gauss,M,30.4.1777,23:59:59,Braunschweig,D\n"    // 10
    "#ZNAM:GMT\n"                                                          // 11
    "#B93:2370216.499988,52N16,010E31,00hW00,*\n"                          // 12
    "#A93:Goethe,Johann Wolfgang,M,28.8.1749,12:00,Frankfurt am Main,D\n"  // 13
    "#ZNAM:LTT\n"                                                          // 14
    "#B93:*,50N07,008E41,*,*\n"                                            // 15
    "#A93:Old,Style,*,1.5.1700J,12:00,London,GB\n"                         // 16
    "#B93:*,51N30,00W07,00HE00,0\n";                                       // 17

TEST(OtherWriters, ImportedExportedAndCharted) {
    TempDir dir;
    dir.write("in.aaf", OTHER_WRITERS);
    const Outcome in = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "read 5, added 5, skipped 0, refused 0\n");
    EXPECT_EQ(
        in.err,
        "orbimeter register import: line 7: the date 25.12.1642 of the Julian calendar is 04.01.1643 of the "
        "Gregorian\n"
        "orbimeter register import: line 10: no surname: the first name is kept as the surname\n"
        "orbimeter register import: line 13: the clock time 12:00:00 is local true time: local mean time "
        "12:00:52 (the equation of time -0.9 minutes)\n"
        "orbimeter register import: line 16: the date 01.05.1700 of the Julian calendar is 12.05.1700 of the "
        "Gregorian\n");

    // As we write them: Newton and the Julian date of 1700 in the Gregorian
    // calendar, Gauss under his whole name, Goethe's clock in local mean time
    // with the zone of Frankfurt's longitude, Greenwich as 0hw00.
    const Outcome out = export_register(dir);
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out,
              "#A93:Ivanova,Anna,*,14.3.1988,7:15,Novosibirsk,*\n"
              "#B93:2447234.510417,55n02,82e55,7he00,0\n"
              "#A93:Newton,Isaac,*,4.1.1643,1:38,Woolsthorpe,*\n"
              "#B93:2321156.568056,52n48,0w38,0hw00,0\n"
              "#A93:Carl Friedrich Gauss,,*,30.4.1777,23:59,Braunschweig,*\n"
              "#B93:2370216.499988,52n16,10e31,0hw00,0\n"
              "#A93:Goethe,Johann Wolfgang,*,28.8.1749,12:00,Frankfurt am Main,*\n"
              "#B93:2360108.976481,50n07,8e41,0e34:44,0\n"
              "#A93:Old,Style,*,12.5.1700,12:00,London,*\n"
              "#B93:2342104.000000,51n30,0w07,0hw00,0\n");

    // charts reads the same file: the same records, at the file's lines, at
    // the moments the register holds; the Sun where it stood (Newton's about
    // 13 degrees of Capricorn).
    const Outcome charted = charts_of((dir / "in.aaf").string());
    EXPECT_EQ(charted.status, 0) << charted.err;
    EXPECT_EQ(charted.err, "");
    const std::vector<nlohmann::json> lines = json_lines(charted.out);
    struct Want {
        int line;
        const char* surname;
        double jd, sun;
    };
    const Want want[] = {{5, "Ivanova", 2447234.510417, 353.64},
                         {7, "Newton", 2321156.568056, 283.25},
                         {10, "Carl Friedrich Gauss", 2370216.499988, 40.84},
                         {13, "Goethe", 2360108.976481, 155.09},
                         {16, "Old", 2342104.0, 51.45}};
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(want[k].surname);
        EXPECT_EQ(lines[k]["source"]["line"], want[k].line);
        EXPECT_EQ(lines[k]["source"]["surname"], want[k].surname);
        EXPECT_NEAR(lines[k]["jd"].get<double>(), want[k].jd, 1.0 / 86400);
        EXPECT_NEAR(lines[k]["bodies"][0]["lon"].get<double>(), want[k].sun, 0.01);
    }
}

TEST(OtherWriters, BothCommandsReadTheSameFilesAndReportTheFilesLines) {
    TempDir dir;
    // Blank lines on top: the lines reported are still the file's, in both forms.
    struct Case {
        const char* text;
        const char* report;
    };
    const Case cases[] = {
        {"\n \n\n#A93:A,B,*,31.2.2000,12:00,X,*\n#B93:*,52n31,13e24,1he00,0\n",
         "line 4: refused: \"31.2.2000\""},
        {"\r\n\r\n{\"surname\": 5}\n", "line 3: refused: \"surname\" is not a text"},
        {"\xEF\xBB\xBF{\"surname\": 5}\n",
         "line 1: refused: \"surname\" is not a text"},  // after a byte order mark
    };
    for (const Case& c : cases) {
        dir.write("in.txt", c.text);
        const Outcome r = import_file(dir, (dir / "in.txt").string());
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
        const Outcome charted = charts_of((dir / "in.txt").string());
        EXPECT_EQ(charted.status, 2) << charted.err;
        EXPECT_EQ(json_lines(charted.out).at(0)["source"]["line"], std::stoi(c.report + 5));
    }
    // Text with no record at all is no exchange file for charts.
    dir.write("words.txt", "plain words\n#: and a comment\n");
    const Outcome words = charts_of((dir / "words.txt").string());
    EXPECT_EQ(words.status, 1);
    EXPECT_NE(words.err.find("no record"), std::string::npos) << words.err;
}

// The code points of a UTF-8 text that would act on a terminal: C0 controls
// but the newline, DEL, C1 controls, and bytes of no character.
std::string acting_on_a_terminal(const std::string& text) {
    std::string found;
    for (size_t p = 0; p < text.size();) {
        const auto b = static_cast<unsigned char>(text[p]);
        size_t n = b < 0x80                 ? 1
                   : b >= 0xC2 && b <= 0xDF ? 2
                   : b >= 0xE0 && b <= 0xEF ? 3
                   : b >= 0xF0 && b <= 0xF4 ? 4
                                            : 0;
        for (size_t k = 1; k < n; ++k)
            if (p + k >= text.size() || (static_cast<unsigned char>(text[p + k]) & 0xC0) != 0x80) n = 0;
        const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(text[p + 1]) < 0xA0;
        if (n == 0 || c1 || (b < 0x20 && b != '\n') || b == 0x7F) found += text.substr(p, n == 0 ? 1 : n);
        p += n == 0 ? 1 : n;
    }
    return found;
}

TEST(QuotedData, EscapeSequencesOfAFileReachNoTerminal) {
    // The title (OSC), a clear and a colour in fields that are quoted in refusals.
    const std::string crafted =
        "#A93:Иванова,Анна,*,1.1.2000\x1b]0;owned\x07\x1b[2J,12:00,X,*\n"
        "#B93:*,52n31,13e24,1he00,0\n"
        "#A93:B,C,*,1.1.2000,12\xc2\x9b"
        "2J,X,*\n"
        "#B93:*,52n31,13e24,1he00,0\n"
        "#A93:D,E,*,1.1.2000,12:00,X,*\n"
        "#B93:\x9b"
        "31m,52n31\x1b[H,13e24,1he00,0\n"
        "#A93:F,G,*,1.1.2000,12:00,X,*\n"
        "#B93:*,52n31,13e24,1h\x1b"
        "c,\x7f\n"
        "#A93:Петров,Ф,*,14.3.1988г,12:00,X,*\n"
        "#B93:*,52n31,13e24,1he00,0\n";
    TempDir dir;
    dir.write("crafted.aaf", crafted);
    const Outcome in = import_file(dir, (dir / "crafted.aaf").string());
    EXPECT_EQ(in.out, "read 5, added 0, skipped 0, refused 5\n");
    EXPECT_EQ(acting_on_a_terminal(in.err), "");
    for (const char* shown : {"\"1.1.2000\\x1b]0;owned\\x07\\x1b[2J\"", "\"12\\x9b2J\"", "\"\\x9b31m\"",
                              "\"1h\\x1bc\"", "\"14.3.1988г\""})
        EXPECT_NE(in.err.find(shown), std::string::npos) << shown << "\n" << in.err;

    const Outcome charted = charts_of((dir / "crafted.aaf").string());
    EXPECT_EQ(charted.status, 2);
    EXPECT_EQ(acting_on_a_terminal(charted.err), "");
    for (const nlohmann::json& line : json_lines(charted.out))
        EXPECT_EQ(acting_on_a_terminal(line["error"].get<std::string>()), "") << line.dump();

    // A single-byte file: its letters are converted for the message, its
    // control bytes shown as escapes (0x9b is a letter in CP866, a control in Latin-1).
    struct Case {
        const char* encoding;
        std::string date;
        const char* shown;
    };
    const Case cases[] = {{"cp1251", "14.3.1988\xe3", "\"14.3.1988г\""},
                          {"cp866", "14.3.1988\xa3\x1b[2J", "\"14.3.1988г\\x1b[2J\""},
                          {"latin1",
                           "14.3.1988\x9b"
                           "2J",
                           "\"14.3.1988\\x9b2J\""}};
    for (const Case& c : cases) {
        dir.write("single.aaf", "#A93:A,B,*," + c.date + ",12:00,X,*\n#B93:*,52n31,13e24,1he00,0\n");
        const Outcome r = import_file(dir, (dir / "single.aaf").string(), c.encoding);
        EXPECT_EQ(acting_on_a_terminal(r.err), "") << c.encoding;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << c.encoding << "\n" << r.err;
    }
}

}  // namespace
}  // namespace orbi
