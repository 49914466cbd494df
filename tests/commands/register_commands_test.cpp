// register export and import: the exchange text of the fixture register field
// by field, the way back to the same bytes in each form and encoding, refused
// records, duplicates, a dry run, a cut register, an import stopped by a
// file-size limit or by a signal leaving only whole records, and imports and
// form saves writing one register at the same time.
#include "commands/register_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch.h"
#include "entry/person_register.h"
#include "entry/register_records.h"
#include "register_fixture.h"
#include "support/command_outcome.h"
#include "support/other_writer.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using test::TempDir;

using Outcome = test::CommandOutcome;

Outcome run(const std::vector<std::string>& args) { return test::run_command(run_register, args); }

Outcome export_register(const TempDir& dir, const std::string& format = "aaf",
                        const std::string& encoding = "utf-8") {
    return run(
        {"register", "export", "--dir", dir.path().string(), "--format", format, "--encoding", encoding});
}

Outcome import_file(const TempDir& dir, const std::string& file, const std::string& encoding = "utf-8") {
    return run({"register", "import", "--dir", dir.path().string(), "--encoding", encoding, file});
}

const char* const FIXTURE_AAF =
    "#A93:Иванова,Anna,*,3.7.1988,7:15,Новосибирск,*\n"
    "#B93:2447345.469097,55n02,82e55,7he00,1\n"
    "#COM:заметка, с запятой\n"
    "#A93:Müller,Jürgen,*,12.4.1992,14:30,München,*\n"
    "#B93:2448725.062500,48n08:05,11e34:30,1he00,0\n"
    "#A93:Gardel,Carlos,*,11.12.1890,2:00,Buenos Aires,*\n"
    "#B93:2411712.745694,34s36,58w22,3w53:48,0\n"
    "#COM:tango\n"
    "#A93:Caesar,Gaius,*,13.7.-99,12:00,Roma,*\n"
    "#B93:1685091.965394,41n54,12e29,0e49:50,0\n";

TEST(RegisterExport, TheExchangeTextOfTheFixture) {
    // Names in UTF-8 (the umlaut bytes of a Latin name as ü); no kind and no
    // country ("*"); the date without leading zeros, the year before 0 with its
    // sign; the clock to the minute, its seconds in the Julian day; east and
    // north as e and n with the degrees and minutes; the zone east "he"
    // (with seconds: local mean time "e mm:ss"), west "hw"/"w"; summer time 1/0;
    // the notes as a comment.
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, FIXTURE_AAF);
    EXPECT_EQ(r.err, "");
}

TEST(RegisterExport, TheJulianDayIsTheChartsOwn) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir, "jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    size_t k = 0;
    const std::vector<test::Person> persons = test::fixture_persons();
    while (std::getline(lines, line)) {
        ASSERT_LT(k, persons.size());
        const test::Person& p = persons[k++];
        const nlohmann::json j = nlohmann::json::parse(line);
        EXPECT_EQ(j["date"], p.date);
        EXPECT_EQ(j["lon"], p.lon);
        std::ostringstream out, err;
        const std::vector<std::string> chart = {"chart",    "--date", p.date,   "--time", p.time,
                                                "--summer", p.summer, "--zone", p.zone,   "--lat",
                                                p.lat,      "--lon",  p.lon};
        ASSERT_EQ(run_batch(chart, out, err), 0) << err.str();
        EXPECT_DOUBLE_EQ(j["jd"].get<double>(), nlohmann::json::parse(out.str())["jd"].get<double>());
    }
    EXPECT_EQ(k, persons.size());
    EXPECT_EQ(nlohmann::json::parse(r.out.substr(0, r.out.find('\n')))["surname"], "Иванова");
}

TEST(RegisterExport, ImportIntoAnEmptyDirectoryGivesTheSameBytes) {
    struct Case {
        const char* format;
        const char* encoding;
        std::vector<size_t> persons;  // those the encoding can hold
    };
    const Case cases[] = {
        {"aaf", "utf-8", {0, 1, 2, 3}}, {"aaf", "cp866", {0, 1, 2, 3}}, {"jsonl", "utf-8", {0, 1, 2, 3}},
        {"aaf", "cp1251", {0, 2, 3}},   {"aaf", "latin1", {1, 2, 3}},
    };
    const std::vector<test::Person> all = test::fixture_persons();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.encoding);
        std::string bytes;
        for (size_t k : c.persons) bytes += test::person_bytes(all[k]);
        TempDir from, to;
        from.write("PERSON.TXT", bytes);
        const Outcome e = export_register(from, c.format, c.encoding);
        ASSERT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(e.err, "");
        from.write("export", e.out);
        const Outcome i = import_file(to, (from / "export").string(), c.encoding);
        EXPECT_EQ(i.status, 0) << i.err;
        EXPECT_EQ(i.out, "read " + std::to_string(c.persons.size()) + ", added " +
                             std::to_string(c.persons.size()) + ", skipped 0, refused 0\n");
        EXPECT_EQ(to.read("PERSON.TXT"), bytes);
    }
}

TEST(RegisterExport, CharactersAnEncodingLacksAreReportedAndGiveStatusTwo) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir, "aaf", "latin1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("characters the encoding lacks are written as ?"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("#A93:???????,Anna"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("record 1: the surname: 7 characters the encoding lacks"), std::string::npos)
        << r.err;
}

TEST(RegisterExport, APartialLastRecordIsLeftOutAndSaidSo) {
    TempDir dir;
    dir.write("PERSON.TXT",
              test::fixture_register() + test::person_bytes(test::fixture_persons()[0]).substr(0, 100));
    const Outcome r = export_register(dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, FIXTURE_AAF);
    EXPECT_NE(r.err.find("partial record after record 4"), std::string::npos) << r.err;
}

// The register itself, the place register or the configuration of the data
// directory as the output, under its own name, through a link or a second
// name, in either form: refused, and every one of them keeps its bytes.
TEST(RegisterExport, TheRegisterItselfIsRefusedAsTheOutput) {
    TempDir dir;
    const std::string places = "Berlin              |+1.0000|+52.3100|+013.2400|\r\n";
    const std::string config = "1\r\n", entered = "Anna\r\n";
    dir.write("PERSON.TXT", test::fixture_register());
    dir.write("ORT.TXT", places);
    dir.write("KONFIGP.DAT", config);
    dir.write("KONFIG.DAT", entered);
    std::filesystem::create_symlink("PERSON.TXT", dir / "link.aaf");
    std::filesystem::create_hard_link(dir / "PERSON.TXT", dir / "second.aaf");
    std::filesystem::create_symlink("ORT.TXT", dir / "places.aaf");
    std::filesystem::create_hard_link(dir / "ORT.TXT", dir / "places2.aaf");
    const std::string d = dir.path().string();
    const struct {
        std::string out, refusal;
    } cases[] = {
        {"PERSON.TXT", "is the register " + d + "/PERSON.TXT itself: not written"},
        {"link.aaf", "is the register " + d + "/PERSON.TXT itself"},
        {"second.aaf", "is the register " + d + "/PERSON.TXT itself"},
        {"ORT.TXT", "is the register " + d + "/ORT.TXT itself: not written"},
        {"places.aaf", "is the register " + d + "/ORT.TXT itself"},
        {"places2.aaf", "is the register " + d + "/ORT.TXT itself"},
        {"KONFIGP.DAT", "is the configuration " + d + "/KONFIGP.DAT itself"},
        {"KONFIG.DAT", "is the entered data " + d + "/KONFIG.DAT itself"},
    };
    for (const auto& c : cases)
        for (const char* format : {"aaf", "jsonl"}) {
            SCOPED_TRACE(c.out + " " + format);
            const Outcome r =
                run({"register", "export", "--dir", d, "--format", format, (dir / c.out).string()});
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
            EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register());
            EXPECT_EQ(dir.read("ORT.TXT"), places);
            EXPECT_EQ(dir.read("KONFIGP.DAT"), config);
            EXPECT_EQ(dir.read("KONFIG.DAT"), entered);
        }
    // Another file is written as before.
    const Outcome r = run({"register", "export", "--dir", d, (dir / "persons.aaf").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("persons.aaf"), FIXTURE_AAF);
}

// One of those files that the data directory does not hold yet is refused
// all the same, by its plain name or its path from elsewhere: the export
// would make it, and the next start would read it as the user's own.
TEST(RegisterExport, AnOwnFileNotYetMadeIsRefusedAsTheOutput) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const std::string d = dir.path().string();
    for (const std::string& out : {d + "/ORT.TXT", d + "/KONFIGP.DAT", d + "/./sub/../KONFIG.DAT"}) {
        SCOPED_TRACE(out);
        std::filesystem::create_directory(dir / "sub");
        const Outcome r = run({"register", "export", "--dir", d, out});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("itself: not written"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// No register is an error naming it, and no OUT is written; an empty
// register exports nothing with status 0.
TEST(RegisterExport, NoRegisterIsAnErrorAnEmptyOneIsNot) {
    TempDir dir;
    const std::string person = (dir / "PERSON.TXT").string(), out = (dir / "old.aaf").string();
    dir.write("old.aaf", "kept");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"register", "export", "--dir", dir.path().string()},
          {"register", "export", "--dir", dir.path().string(), "--format", "jsonl", out}}) {
        SCOPED_TRACE(args.back());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orbimeter register export: " + person +
                             " does not exist: there is no register to export\n");
        EXPECT_EQ(dir.read("old.aaf"), "kept");
        EXPECT_FALSE(dir.exists("PERSON.TXT"));
    }
    dir.write("PERSON.TXT", "");
    const Outcome empty = export_register(dir);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "");
}

TEST(RegisterImport, RefusedRecordsAreReportedAndTheGoodOnesWrittenWhole) {
    const std::string text =
        "#A93:Good,One,m,1.2.1950,10:00,Berlin,D\n"      // 1
        "#B93:*,52n31,13e24,1he00,0\n"                   // 2
        "#A93:NoDate,Two,f,*,10:00,Berlin,D\n"           // 3
        "#B93:*,52n31,13e24,1he00,0\n"                   // 4
        "#A93:Polar,Three,f,1.2.1950,10:00,Nowhere,*\n"  // 5
        "#B93:*,91n00,13e24,1he00,0\n"                   // 6
        "#A93:Øster,Four,m,1.2.1950,10:00,Oslo,N\n"      // 7
        "#B93:*,59n55,10e45,1he00,0\n"                   // 8
        "#A93:Stray,Five,m,1.2.1950,10:00,Berlin,D\n"    // 9
        "#B93:*,52n31,13e24,1he00,0\n"                   // 10
        "this line is not a chunk\n"                     // 11
        "#A93:Nowhere,Six,m,1.2.1950,10:00,Berlin,D\n"   // 12
        "#A93:Zone,Seven,m,1.2.1950,10:00,Berlin,D\n"    // 13
        "#B93:*,52n31,13e24,1hx00,0\n"                   // 14
        "#A93:Good,Eight,f,29.2.2000,23:59,Paris,F\n"    // 15
        "#B93:*,48n52,2e20,1he00,1\n"                    // 16
        "#LPOS:some positions\n"                         // 17: an unknown chunk
        "  with a continuation line\n";                  // 18
    TempDir dir;
    dir.write("in.aaf", text);
    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "read 8, added 2, skipped 0, refused 6\n");
    for (const char* report : {"line 3: refused: the date is missing",
                               "line 5: refused: the latitude \"91n00\" lies beyond 90 degrees",
                               "line 7: refused: a name holds a character the register cannot hold",
                               "line 9: refused: line 11 is not a chunk", "line 12: refused: no #B93 chunk",
                               "line 13: refused: \"1hx00\" is not a time zone"})
        EXPECT_NE(r.err.find(report), std::string::npos) << report << "\n" << r.err;
    const std::string want = test::person_bytes({"One", "Good", "01.02. 1950", "10.0000", "n", "Berlin",
                                                 "-01.0000", "+52.3100", "-013.2400", ""}) +
                             test::person_bytes({"Eight", "Good", "29.02. 2000", "23.5900", "j", "Paris",
                                                 "-01.0000", "+48.5200", "-002.2000", ""});
    EXPECT_EQ(dir.read("PERSON.TXT"), want);
}

TEST(RegisterImport, DuplicatesAreSkippedAndTheSamePersonWithOtherDataAdded) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    std::string text = FIXTURE_AAF;
    // Müller once more, an hour later.
    text += "#A93:Müller,Jürgen,*,12.4.1992,15:30,München,*\n#B93:*,48n08:05,11e34:30,1he00,0\n";
    dir.write("in.aaf", text);

    const Outcome dry =
        run({"register", "import", "--dry-run", "--dir", dir.path().string(), (dir / "in.aaf").string()});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "read 5, added 1, skipped 4, refused 0 (dry run: nothing written)\n");
    EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register());

    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "read 5, added 1, skipped 4, refused 0\n");
    EXPECT_NE(r.err.find("line 11: the same person stands as record 2 with other data"), std::string::npos)
        << r.err;
    test::Person later = test::fixture_persons()[1];
    later.time = "15.3000";
    EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register() + test::person_bytes(later));

    // A second run finds all five.
    EXPECT_EQ(import_file(dir, (dir / "in.aaf").string()).out, "read 5, added 0, skipped 5, refused 0\n");
}

TEST(RegisterImport, ADryRunIntoAnEmptyDirectoryCreatesNothing) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    const Outcome r =
        run({"register", "import", "--dry-run", "--dir", dir.path().string(), (dir / "in.aaf").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(dir.exists("PERSON.TXT"));
}

// An import of `input` into `dir` in a child process, a program of its own
// beside this one, that may write files of `limit` bytes at most.
struct ChildImport {
    pid_t pid = -1;
    int report = -1;  // the read end of its report
};

ChildImport start_import(const TempDir& dir, const std::string& input, rlim_t limit = RLIM_INFINITY) {
    ChildImport c;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return c;
    c.pid = fork();
    if (c.pid < 0) return c;
    if (c.pid == 0) {
        close(pipe_ends[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::ostringstream out, err;
        const std::vector<std::string> args = {"register", "import", "--dir", dir.path().string(), input};
        const int status = run_register(args, out, err);
        const std::string report = out.str() + err.str();
        const bool sent = write(pipe_ends[1], report.data(), report.size()) == ssize_t(report.size());
        _exit(sent ? status : 99);
    }
    close(pipe_ends[1]);
    c.report = pipe_ends[0];
    return c;
}

// Its exit status (-1 when a signal ended it) and its report (standard
// output, then standard error).
struct ImportEnd {
    int status = -1;
    std::string report;
};

ImportEnd finish_import(const ChildImport& c) {
    ImportEnd r;
    if (c.pid < 0) return r;
    char buffer[4096];
    for (ssize_t got; (got = read(c.report, buffer, sizeof buffer)) > 0;)
        r.report.append(buffer, size_t(got));
    close(c.report);
    int status = 0;
    if (waitpid(c.pid, &status, 0) == c.pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

ImportEnd import_under_file_size_limit(const TempDir& dir, rlim_t limit) {
    return finish_import(start_import(dir, (dir / "in.aaf").string(), limit));
}

TEST(RegisterImport, AFileSizeLimitLeavesOnlyWholeRecords) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    // Room for two records and part of a third.
    const ImportEnd r = import_under_file_size_limit(dir, 2 * 142 + 60);
    EXPECT_EQ(r.status, 1) << r.report;
    const std::vector<test::Person> p = test::fixture_persons();
    EXPECT_EQ(dir.read("PERSON.TXT"), test::person_bytes(p[0]) + test::person_bytes(p[1]));
}

// A register cut short (the tail of a write that was cut off) is cut back to
// its last whole record, with a word; the new records follow that one,
// numbered from after it. A dry run says so and cuts nothing.
TEST(RegisterImport, APartialLastRecordIsCutAwayAndTheNewOnesFollowTheLastWhole) {
    TempDir dir;
    const std::vector<test::Person> p = test::fixture_persons();
    const std::string cut = test::fixture_register() + test::person_bytes(p[1]).substr(0, 100);
    dir.write("PERSON.TXT", cut);
    dir.write("in.aaf",
              "#A93:New,One,*,1.2.1950,10:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n"
              "#A93:New,One,*,1.2.1950,11:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n");
    const Outcome dry =
        run({"register", "import", "--dry-run", "--dir", dir.path().string(), (dir / "in.aaf").string()});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(
        dry.err.find("PERSON.TXT ends in a partial record after record 4: an import cuts it away (dry run: "
                     "nothing cut)"),
        std::string::npos)
        << dry.err;
    EXPECT_EQ(dir.read("PERSON.TXT"), cut);

    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "read 2, added 2, skipped 0, refused 0\n");
    EXPECT_EQ(
        r.err,
        "orbimeter register import: PERSON.TXT ends in a partial record after record 4: cut away\n"
        "orbimeter register import: line 3: the same person stands as record 5 with other data: added as "
        "a record of its own\n");
    const std::string bytes = dir.read("PERSON.TXT");
    ASSERT_EQ(bytes.size(), 6u * 142);
    EXPECT_EQ(bytes.substr(0, 4 * 142), test::fixture_register());
    EXPECT_EQ(bytes.substr(4 * 142 + 21, 20), "New                 ");
    EXPECT_EQ(bytes.substr(5 * 142 + 54, 7), "11.0000");
}

// Many records are written at a time; a write that fails is found record by
// record all the same: the register holds the records before it, whole, and
// the report and the tally end at it.
TEST(RegisterImport, AFailedWriteFarIntoTheFileStopsAtItsRecord) {
    TempDir dir;
    std::string text;
    for (int n = 0; n < 700; ++n) {
        if (n == 300 || n == 600) text += "#A93:Refused" + std::to_string(n) + ",A,*,*,10:00,Berlin,*\n";
        text += "#A93:Person" + std::to_string(n) +
                ",Anna,*,1.1.1950,10:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n";
    }
    dir.write("in.aaf", text);
    // Room for 550 records and part of one more: Person550 stands on line 1102
    // (two lines a record, and Refused300 on line 601 before it).
    const ImportEnd r = import_under_file_size_limit(dir, 550 * 142 + 60);
    const std::string& report = r.report;
    EXPECT_EQ(r.status, 1) << report;
    EXPECT_EQ(report.rfind("read 552, added 550, skipped 0, refused 1\n", 0), 0u) << report;
    EXPECT_NE(report.find("line 601: refused"), std::string::npos) << report;
    EXPECT_NE(report.find("line 1102: "), std::string::npos) << report;
    EXPECT_NE(report.find("the record is not written, nor any after it"), std::string::npos) << report;
    EXPECT_EQ(report.find("line 1202"), std::string::npos) << report;
    const std::string bytes = dir.read("PERSON.TXT");
    ASSERT_EQ(bytes.size(), 550u * 142);
    EXPECT_EQ(bytes.substr(549 * 142 + 21, 20), "Person549           ");
}

TEST(RegisterImport, UsageAndFileErrors) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    const std::string d = dir.path().string(), f = (dir / "in.aaf").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"register", "import", "--dir", d, (dir / "missing").string()}, "cannot read"},
        {{"register", "import", "--dir", d, "--encoding", "ebcdic", f}, "--encoding"},
        {{"register", "import", "--dir", d}, "FILE"},
        {{"register", "export", "--dir", d, "--format", "csv"}, "--format"},
        {{"register", "export", "--dir", d, "--format", "jsonl", "--encoding", "cp866"}, "--encoding"},
        {{"register", "rename"}, "export or import"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(dir.exists("PERSON.TXT"));
    for (const char* what : {"export", "import"}) {
        const Outcome h = run({"register", what, "--help"});
        EXPECT_EQ(h.status, 0);
        EXPECT_NE(h.out.find(std::string("orbimeter register ") + what), std::string::npos) << h.out;
    }
}

// An import file of `count` persons A<first> ... (surname the letter and the
// number), and the records they become.
std::string persons_aaf(const std::string& letter, int first, int count) {
    std::string text;
    for (int n = first; n < first + count; ++n)
        text += "#A93:" + letter + std::to_string(n) +
                ",Anna,*,1.1.1950,10:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n";
    return text;
}

test::Person imported_person(const std::string& surname) {
    return {"Anna",   surname,    "01.01. 1950", "10.0000",   "n",
            "Berlin", "-01.0000", "+52.3100",    "-013.2400", ""};
}

std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> records;
    for (size_t at = 0; at < bytes.size(); at += 142) records.push_back(bytes.substr(at, 142));
    return records;
}

// Duplicates and the same persons again far apart in one input, so that the
// records compared with stand in the batch not yet written, in the register
// (or, in a dry run, set aside): found alike, with the record numbers they get.
TEST(RegisterImport, RecordsOfTheSameInputAreComparedWhereverTheyStand) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    std::string text = persons_aaf("D", 0, 1200);
    text += persons_aaf("D", 3, 1) + persons_aaf("D", 1190, 1);  // written, and waiting in the batch
    text += "#A93:D7,Anna,*,1.1.1950,11:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n";  // D7 an hour later
    dir.write("in.aaf", text);
    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry);
        std::vector<std::string> args = {"register", "import", "--dir", dir.path().string(),
                                         (dir / "in.aaf").string()};
        if (dry) args.insert(args.begin() + 2, "--dry-run");
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string("read 1203, added 1201, skipped 2, refused 0") +
                             (dry ? " (dry run: nothing written)\n" : "\n"));
        // D7 is record 4 + 8 of the register.
        EXPECT_EQ(
            r.err,
            "orbimeter register import: line 2405: the same person stands as record 12 with other data: "
            "added as a record of its own\n");
        EXPECT_EQ(dir.read("PERSON.TXT").size(), (dry ? 4u : 4u + 1201) * 142);
    }
}

// Writers that wait for each other as long as a loaded machine needs: an
// import holds the register's lock for its whole run, and two of them one
// after the other may take longer than the lock wait of a user's program.
struct PatientWriters {
    PatientWriters() { set_register_lock_wait(120); }
    ~PatientWriters() { set_register_lock_wait(REGISTER_LOCK_WAIT); }
};

// Two imports and the form's register step write one register at the same
// time, over and over: the register holds the old records, then every new one
// once and whole, and each import reports all of its own.
TEST(RegisterWriters, ImportsAndFormSavesTogetherKeepEveryRecordWhole) {
    constexpr int IMPORTED = 3000, SAVED = 8;
    const PatientWriters patient;
    for (int trial = 0; trial < 15; ++trial) {
        SCOPED_TRACE(trial);
        TempDir dir;
        dir.write("PERSON.TXT", test::fixture_register());
        dir.write("a.aaf", persons_aaf("A", 0, IMPORTED));
        dir.write("b.aaf", persons_aaf("B", 0, IMPORTED));
        const ChildImport a = start_import(dir, (dir / "a.aaf").string());
        const ChildImport b = start_import(dir, (dir / "b.aaf").string());
        test::TestSession form;
        DataDir data(dir.path());
        Session session{form.st, form.con, data};
        for (int k = 0; k < SAVED; ++k) {
            test::set_person(form.st, imported_person("F" + std::to_string(k)));
            form.form.start_choice = 'n';
            form.type({"j"});
            ASSERT_TRUE(test::completes([&] { store_person(session, form.form); }));
            EXPECT_EQ(form.row(25), "F" + std::to_string(k) + " Anna записан в регистр имен !");
        }
        for (const ChildImport& c : {a, b}) {
            const ImportEnd end = finish_import(c);
            EXPECT_EQ(end.status, 0) << end.report;
            EXPECT_EQ(end.report.rfind("read 3000, added 3000, skipped 0, refused 0\n", 0), 0u) << end.report;
        }
        std::vector<std::string> want = records_of(test::fixture_register());
        for (const char* letter : {"A", "B"})
            for (int n = 0; n < IMPORTED; ++n)
                want.push_back(test::person_bytes(imported_person(letter + std::to_string(n))));
        for (int k = 0; k < SAVED; ++k)
            want.push_back(test::person_bytes(imported_person("F" + std::to_string(k))));
        const std::string bytes = dir.read("PERSON.TXT");
        ASSERT_EQ(bytes.size(), want.size() * 142);
        ASSERT_EQ(bytes.substr(0, 4 * 142), test::fixture_register());
        std::vector<std::string> got = records_of(bytes);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        ASSERT_TRUE(got == want);
    }
}

// A signal to end arriving at any moment of an import: the import ends
// between two records with the summary of what it wrote and the status of
// that signal (130 for SIGINT, 143 for SIGTERM); the register holds exactly
// the records it reports, whole, in their order.
TEST(RegisterImport, ASignalToEndStopsBetweenRecordsWithTheSummary) {
    constexpr int IMPORTED = 12000;
    TempDir source;
    source.write("in.aaf", persons_aaf("S", 0, IMPORTED));
    int stopped = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const int signal = trial % 2 ? SIGINT : SIGTERM;
        TempDir dir;
        dir.write("PERSON.TXT", test::fixture_register());
        const ChildImport c = start_import(dir, (source / "in.aaf").string());
        usleep(useconds_t(1000 * (trial % 20) + 2000));
        kill(c.pid, signal);
        const ImportEnd end = finish_import(c);
        const std::string bytes = dir.read("PERSON.TXT");
        ASSERT_EQ(bytes.size() % 142, 0u) << end.report;
        ASSERT_EQ(bytes.substr(0, 4 * 142), test::fixture_register());
        const std::vector<std::string> records = records_of(bytes.substr(4 * 142));
        for (size_t n = 0; n < records.size(); ++n)
            ASSERT_EQ(records[n], test::person_bytes(imported_person("S" + std::to_string(n)))) << n;
        if (end.status == -1) {
            // Ended before the import began, or once it was done: on a loaded
            // machine the signal may come as late as that.
            EXPECT_TRUE(records.empty() || records.size() == size_t(IMPORTED)) << records.size();
            continue;
        }
        if (end.status == 0) {
            EXPECT_EQ(records.size(), size_t(IMPORTED));
            continue;
        }
        ++stopped;
        EXPECT_EQ(end.status, 128 + signal) << end.report;
        const std::string added = ", added " + std::to_string(records.size()) + ", skipped 0, refused 0\n";
        EXPECT_NE(end.report.find(added), std::string::npos) << end.report;
        EXPECT_NE(end.report.find(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM")),
                  std::string::npos)
            << end.report;
    }
    EXPECT_GT(stopped, 0);
}

// Another program holding the register's lock: the import waits a few
// seconds, then writes nothing and says so with status 1.
TEST(RegisterImport, ARegisterAnotherProgramWritesIsLeftAlone) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    dir.write("in.aaf", persons_aaf("L", 0, 3));
    const test::OtherWriter other(dir / "PERSON.TXT");
    ASSERT_TRUE(other.locked());
    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "orbimeter register import: PERSON.TXT is being written by another program (not free within 3 s): "
        "nothing written\n");
    EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register());
}

}  // namespace
}  // namespace orbi
