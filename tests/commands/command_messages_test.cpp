// The program's command line as a user meets it: a word it does not know, the
// atlas switched off, the messages of the file converters, each beginning with
// its command's name, and "-" for standard output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using test::run_binary;
using test::TempDir;

const std::string CRLF = "\r\n";
const std::string ETX(1, '\x03');
const std::string SHEET = "IN;DT" + ETX + ";IP0,0,1000,1000;SC-10,10,-10,10;SP1;";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A command line the program refuses, and the one message it says for it.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

// Each command line in `dir`: status 1, that message alone on standard
// error, nothing on standard output.
void expect_refused(const TempDir& dir, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        std::string words;
        for (const std::string& a : c.args) words += a + " ";
        SCOPED_TRACE(words);
        const test::CommandOutcome r = run_binary(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
}

// An unknown command or option, in the first place or after the program's own
// options: one line naming the word, status 1, as every usage error.
TEST(CommandLine, AnUnknownWordIsOneLineNamingIt) {
    TempDir dir;
    const std::string see = " (orbimeter --help lists the commands and options)\n";
    const std::vector<Refusal> cases = {
        {{"foo"}, "orbimeter: unknown command \"foo\"" + see},
        {{"foo", "--help"}, "orbimeter: unknown command \"foo\"" + see},
        {{"--dir", ".", "foo", "bar"}, "orbimeter: unknown command \"foo\"" + see},
        {{"--bogus"}, "orbimeter: unknown option \"--bogus\"" + see},
        {{"--dir", ".", "--bogus", "x"}, "orbimeter: unknown option \"--bogus\"" + see},
        {{"exp\x1b[2Jort"}, "orbimeter: unknown command \"exp\\x1b[2Jort\"" + see},
        {{"--dir", "missing"}, "orbimeter: --dir: Directory does not exist: missing\n"},
        {{"--keys"}, "orbimeter: --keys: 1 required TEXT missing\n"},
    };
    expect_refused(dir, cases);
}

// A number option given anything but a whole number in its range: one line
// naming the command, the option, the word and what it takes, status 1. The
// limits themselves are taken (the command goes on to its next step).
TEST(CommandLine, ANumberOptionOutOfItsRangeIsOneLineSayingWhatItTakes) {
    TempDir dir;
    setenv("ORBIMETER_ATLAS", "none", 1);
    const std::string places = "\" is not a number of places 1-100000\n";
    const std::string threads = "\" is not a number of threads 1-256\n";
    const std::vector<Refusal> cases = {
        {{"atlas", "find", "Berlin", "--limit", "x"}, "orbimeter atlas find: --limit: \"x" + places},
        {{"atlas", "find", "Berlin", "--limit", "0"}, "orbimeter atlas find: --limit: \"0" + places},
        {{"atlas", "find", "--limit", "100001", "Berlin"},
         "orbimeter atlas find: --limit: \"100001" + places},
        {{"atlas", "find", "Berlin", "--limit", "1.5"}, "orbimeter atlas find: --limit: \"1.5" + places},
        {{"atlas", "find", "Berlin", "--limit", "99999999999"},
         "orbimeter atlas find: --limit: \"99999999999" + places},
        {{"atlas", "find", "Berlin", "--limit", "100000"},
         "orbimeter atlas find: the atlas is switched off by ORBIMETER_ATLAS=none\n"},
        {{"print2pdf", "--printer", "x", "job.prn"},
         "orbimeter print2pdf: --printer: \"x\" is not a printer type 1-4\n"},
        {{"print2pdf", "--printer", "5", "job.prn"},
         "orbimeter print2pdf: --printer: \"5\" is not a printer type 1-4\n"},
        {{"print2pdf", "--printer", "4", "job.prn"},
         "orbimeter print2pdf: cannot read ./job.prn: No such file or directory\n"},
        {{"charts", "--threads", "0"}, "orbimeter charts: --threads: \"0" + threads},
        {{"charts", "--threads", "-1"}, "orbimeter charts: --threads: \"-1" + threads},
        {{"transits", "--threads", "257"}, "orbimeter transits: --threads: \"257" + threads},
        {{"transits", "--threads", "two"}, "orbimeter transits: --threads: \"two" + threads},
        {{"charts", "--threads"}, "orbimeter charts: --threads: 1 required N missing\n"},
    };
    expect_refused(dir, cases);
}

// ORBIMETER_ATLAS=none switches the atlas off: the commands that search it say
// so, not that a file "none" cannot be opened.
TEST(Atlas, SwitchedOffSaysSo) {
    TempDir dir;
    setenv("ORBIMETER_ATLAS", "none", 1);
    const std::string off = "the atlas is switched off by ORBIMETER_ATLAS=none\n";
    const std::vector<Refusal> cases = {
        {{"atlas", "find", "Berlin"}, "orbimeter atlas find: " + off},
        {{"chart", "--place", "Berlin", "--date", "01.01.2000", "--time", "12.00"},
         "orbimeter chart: --place: " + off},
    };
    expect_refused(dir, cases);
}

// Every message of plot2svg and print2pdf, on success and on failure, begins
// with the command's name, as the other commands' do.
TEST(FileConverters, EveryMessageBeginsWithTheCommandsName) {
    TempDir dir;
    dir.write("NAVO.HP", SHEET + "PA0,0;CI5;SP0;DF;\r\n");
    dir.write("CUT.HP", SHEET + "PA0,0;LBcut");
    dir.write("job.prn", "one" + CRLF);
    dir.write("cut.prn", "before" + CRLF + "\x1bL\x20" + std::string(1, '\0') + "\x01\x02");
    TempDir unset, bad_entry;
    std::vector<std::string> config = test::REFERENCE_CONFIG_LINES;
    config[0] = "0";
    bad_entry.write("KONFIGP.DAT", test::crlf_lines(config));
    unset.write("KONFIGP.DAT", "1" + CRLF);
    // The user's own files are never taken for the picture or the PDF.
    dir.write("ORT.TXT", "places");
    dir.write("PERSON.TXT", "persons");
    std::filesystem::create_symlink("PERSON.TXT", dir / "persons.pdf");
    const std::string configuration = bad_entry.read("KONFIGP.DAT");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string part;  // of one of the lines
    } cases[] = {
        {{"plot2svg"}, 1, "the plot file is missing"},
        {{"plot2svg", "-"}, 1, "not from standard input"},
        {{"plot2svg", "NAVO.HP", "a.svg", "b.svg"}, 1, "one plot file"},
        {{"plot2svg", "NAVO.HP", "--bogus"}, 1, "unknown option \"--bogus\""},
        {{"plot2svg", "NAVO9.HP"}, 1, "cannot read"},
        {{"plot2svg", "NAVO.HP", "NAVO.HP"}, 1, "itself"},
        {{"plot2svg", "CUT.HP"}, 1, "the file may be cut short"},
        {{"print2pdf"}, 1, "STREAM is required"},
        {{"print2pdf", "missing.prn"}, 1, "missing.prn"},
        {{"print2pdf", "--printer", "1", "job.prn", "job.prn"}, 1, "itself"},
        {{"print2pdf", "--dir", unset.path().string(), "job.prn"}, 1, "KONFIGP.DAT"},
        {{"print2pdf", "--dir", bad_entry.path().string(), "job.prn"}, 0, "взято значение 1"},
        {{"print2pdf", "--printer", "1", "cut.prn"}, 0, "ends inside the bit image"},
        {{"print2pdf", "--printer", "1", "job.prn", "named.pdf"}, 0, "named.pdf: 1 page"},
        {{"plot2svg", "NAVO.HP", "ORT.TXT"}, 1, "ORT.TXT is the register ./ORT.TXT itself: not written"},
        {{"print2pdf", "--printer", "1", "job.prn", "persons.pdf"}, 1, "is the register ./PERSON.TXT itself"},
        {{"print2pdf", "--dir", bad_entry.path().string(), "job.prn", (bad_entry / "KONFIGP.DAT").string()},
         1,
         "is the configuration " + (bad_entry / "KONFIGP.DAT").string() + " itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args.back() : c.args[0]);
        const test::CommandOutcome r = run_binary(dir, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
        const std::vector<std::string> lines = lines_of(r.err);
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("orbimeter " + c.args[0] + ": ", 0), 0u) << line;
    }
    EXPECT_EQ(dir.read("ORT.TXT"), "places");
    EXPECT_EQ(dir.read("PERSON.TXT"), "persons");
    EXPECT_EQ(bad_entry.read("KONFIGP.DAT"), configuration);
}

// The bytes of `text` that would act on a terminal: controls other than the
// line end, DEL, and the C1 controls in UTF-8 (U+0080-U+009F).
std::string terminal_controls(const std::string& text) {
    std::string found;
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned char b = text[k];
        const bool c1 = b == 0xC2 && k + 1 < text.size() && (unsigned char)text[k + 1] >= 0x80 &&
                        (unsigned char)text[k + 1] <= 0x9F;
        if ((b < 0x20 && b != '\n') || b == 0x7F || c1)
            found += std::to_string(b) + " at " + std::to_string(k) + "; ";
    }
    return found;
}

// A file's name or an option's value with terminal controls in it stands in
// every message as escapes, the rest of the message as it is; a folder as the
// input is refused, not read as an empty one.
TEST(CommandLine, MessagesQuotingTheUsersWordsWriteTheirControlsAsEscapes) {
    TempDir dir;
    const std::string word =
                          "a\x1b[2Jb\x07"
                          "c\xc2\x9b\x7f",
                      shown = "a\\x1b[2Jb\\x07c\\x9b\\x7f";
    dir.write("job.prn", "one" + CRLF);
    dir.write(word + ".HP", SHEET + "PA0,0;LBcut");
    std::filesystem::create_directory(dir / "folder");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string part;
    } cases[] = {
        {{"--dir", word}, 1, "orbimeter: --dir: Directory does not exist: " + shown + "\n"},
        {{"--keys", word}, 1, "orbimeter: cannot read key script " + shown + ": No such file"},
        {{"chart", word}, 1, "orbimeter chart: The following argument was not expected: " + shown + "\n"},
        {{"transits", "--threads", word},
         1,
         "orbimeter transits: --threads: \"" + shown + "\" is not a number"},
        {{"atlas", "find", "--limit", word, "x"}, 1, "--limit: \"" + shown + "\" is not a number of places"},
        {{"atlas", "zone", "--tz", "Europe/Berlin", "--date", word, "--time", "12"},
         1,
         "--date: \"" + shown + "\" is not a date of the form DD.MM.sYYYY\n"},
        {{"atlas", "zone", "--tz", "Europe/Berlin", "--date", "01.01.2000", "--time", word},
         1,
         "--time: \"" + shown + "\" is not a clock time"},
        {{"sky", "--format", word}, 1, "orbimeter sky: --format: \"" + shown + "\" is not json or ics\n"},
        {{"charts", word}, 1, "orbimeter charts: cannot read " + shown + "\n"},
        {{"charts", "folder"}, 1, "orbimeter charts: cannot read folder: it is a folder\n"},
        {{"register", "import", word}, 1, "orbimeter register import: cannot read " + shown + "\n"},
        {{"register", "import", "--encoding", word, "-"},
         1,
         "--encoding: \"" + shown + "\" is not utf-8, cp1251, cp866 or latin1\n"},
        {{"register", "export", "--encoding", word}, 1, "--encoding: \"" + shown + "\" is not utf-8"},
        {{"register", "export", "--format", word}, 1, "--format: \"" + shown + "\" is not aaf or jsonl\n"},
        {{"register", "export", "--dir", word}, 1, "export: --dir: " + shown + " is not a directory\n"},
        {{"register", "import", "--dir", word, "-"}, 1, "import: --dir: " + shown + " is not a directory\n"},
        {{"print2pdf", "--paper", word, "job.prn"}, 1, "--paper: " + shown + " not in {fanfold,a4}\n"},
        {{"print2pdf", "--dir", word, "job.prn"}, 1, "--dir: Directory does not exist: " + shown + "\n"},
        {{"print2pdf", "--printer", "1", "job.prn", word + ".pdf"},
         0,
         "print2pdf: " + shown + ".pdf: 1 page"},
        {{"plot2svg", word + ".HP"}, 1, "plot2svg: " + shown + ".HP: the plot stops before the end"},
        {{"plot2svg", word + ".HP", word + ".HP"},
         1,
         "refused to write " + shown + ".HP: it is the plot file " + shown + ".HP itself\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const test::CommandOutcome r = run_binary(dir, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(terminal_controls(r.err), "");
        EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
    }
}

// The two runs may fall in different seconds: their PDFs differ only in the
// creation date the PDF library writes.
std::string without_creation_date(std::string pdf) {
    const std::string key = "/CreationDate (";
    const std::size_t at = pdf.find(key);
    if (at == std::string::npos) return pdf;
    const std::size_t end = pdf.find(')', at);
    return pdf.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// "-" as the PDF is standard output, as for every other command: the bytes of
// the file the command would write, no file named "-".
TEST(Print2Pdf, ADashIsStandardOutput) {
    TempDir dir;
    dir.write("job.prn", "one" + CRLF + "two" + CRLF);
    ASSERT_EQ(run_binary(dir, {"print2pdf", "--printer", "1", "job.prn"}).status, 0);
    const test::CommandOutcome r = run_binary(dir, {"print2pdf", "--printer", "1", "job.prn", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dir.exists("-"));
    EXPECT_EQ(r.out.substr(0, 5), "%PDF-");
    EXPECT_EQ(without_creation_date(r.out), without_creation_date(dir.read("job.pdf")));
    EXPECT_EQ(r.err.rfind("orbimeter print2pdf: standard output: 1 page", 0), 0u) << r.err;
}

}  // namespace
}  // namespace orbi
